#include "platform/components/QuietFocus.h"

#include <QAccessible>
#include <QWidget>

void ClearFocusQuietly(QWidget& widget) {
    if (!QAccessible::isActive()) {
        widget.clearFocus();
        return;
    }
    // The updates sent while the focus is cleared are dropped: the one that
    // names the widget as focused, and nothing else a reader needs.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    widget.clearFocus();
    QAccessible::installUpdateHandler(previous);
}
