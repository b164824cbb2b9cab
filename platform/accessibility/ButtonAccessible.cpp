/*
 * Presents a TButton to assistive technology. Its name and key binding are worked out from the
 * caption at each query, so nothing is cached here, and state and presses go to the live button.
 * Whatever is not particular to a button falls through to QAccessibleWidget.
 */
#include "platform/accessibility/ButtonAccessible.h"

#include <QKeySequence>

#include "platform/components/TButton.h"

ButtonAccessible::ButtonAccessible(TButton* button) : QAccessibleWidget(button, QAccessible::PushButton) {}

TButton* ButtonAccessible::Button() const {
    // The constructor takes only a TButton, so the cast needs no check.
    return static_cast<TButton*>(widget());
}

QString ButtonAccessible::KeyBinding(const QString& caption) {
    const QChar mnemonic = TButton::MnemonicOf(caption);
    if (mnemonic.isNull())
        return {};
    // Qt's letter keys have the codes of the capitals: a mnemonic 'p' becomes 'P', 0x50, which is
    // Qt::Key_P.
    const QKeySequence keys(
        QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(mnemonic.toUpper().unicode())));
    return keys.toString(QKeySequence::NativeText);
}

QString ButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            // A name set on the widget itself wins over the caption.
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return TButton::ShownText(Button()->Caption());
        case QAccessible::Accelerator:
            return KeyBinding(Button()->Caption());
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Button()->isDown())
        state.pressed = true;
    // The default button is the one drawn as the default: it follows the focus.
    if (Button()->DrawnAsDefault())
        state.defaultButton = true;
    return state;
}

QStringList ButtonAccessible::actionNames() const {
    QStringList names;
    // A disabled button offers no press; doAction checks again, as the button may be disabled
    // between the two calls.
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!widget()->isEnabled())
        return;
    // Shown pressed for a moment, then clicked, as a press by mouse.
    Button()->animateClick();
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName != pressAction())
        return QAccessibleWidget::keyBindingsForAction(actionName);
    const QString binding = KeyBinding(Button()->Caption());
    // Without a mnemonic the list is empty, rather than holding an empty string.
    return binding.isEmpty() ? QStringList() : QStringList{binding};
}
