#pragma once

#include <QAccessibleWidget>

class FormWindow;

// A form window reads as a frame (a window of its own) or, with a dialog's
// border, as a dialog; its name is its caption.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow* form);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    FormWindow* Form() const;
};
