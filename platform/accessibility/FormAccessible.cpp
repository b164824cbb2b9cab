/*
 * Answers a form's role and state from the window at each query, so a border style that arrives
 * with the layout, after construction, still decides between dialog and window.
 */
#include "platform/accessibility/FormAccessible.h"

#include "platform/components/FormWindow.h"

FormAccessible::FormAccessible(FormWindow* form) : QAccessibleWidget(form, QAccessible::Window) {}

FormWindow* FormAccessible::Form() const {
    return static_cast<FormWindow*>(widget());
}

QAccessible::Role FormAccessible::role() const {
    return Form()->BorderStyle() == TBorderStyle::bsDialog ? QAccessible::Dialog : QAccessible::Window;
}

QAccessible::State FormAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Form()->isActiveWindow())
        state.active = true;
    return state;
}
