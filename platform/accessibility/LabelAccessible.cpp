/*
 * Presents a TLabel as read-only static text and ties it to the control it names. The relation is
 * the counterpart of the one EditAccessible reports from the field's side; both rest on the
 * label's FocusControl.
 */
#include "platform/accessibility/LabelAccessible.h"

#include "platform/components/TLabel.h"

LabelAccessible::LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

TLabel* LabelAccessible::Label() const {
    return static_cast<TLabel*>(widget());
}

QString LabelAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    // A name set explicitly on the widget takes precedence over the shown text.
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    return Label()->ShownText();
}

QAccessible::State LabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LabelAccessible::relations(
    QAccessible::Relation match) const {
    auto found = QAccessibleWidget::relations(match);
    if (!(match & QAccessible::Labelled))
        return found;
    // A label without a focus control is plain text and adds no relation.
    QWidget* control = Label()->FocusControl();
    if (!control)
        return found;
    if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(control))
        found.append({labelled, QAccessible::Labelled});
    return found;
}
