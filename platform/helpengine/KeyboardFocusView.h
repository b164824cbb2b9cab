#pragma once

#include <QAbstractItemView>
#include <QModelIndex>

// An item view that tells a screen reader of its new current item only while
// it has the keyboard focus. Qt 6.4's list and tree views report every new
// current item as focused, also while the view is hidden (the index page
// behind the contents) or while another control has the keyboard (the filter
// line that moves the keyword list's current item), and a reader then
// announces an item the user cannot reach.
template <class View>
class KeyboardFocusView : public View {
public:
    using View::View;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (this->hasFocus()) {
            View::currentChanged(current, previous);
            return;
        }
        // What the view itself does on a new current item, without the report.
        QAbstractItemView::currentChanged(current, previous);  // NOLINT(bugprone-parent-virtual-call)
    }
};
