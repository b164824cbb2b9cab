#pragma once

#include <QAccessibleWidget>

class TButton;

// A push button named by its caption as shown; its Press action clicks it and
// has the caption's mnemonic as key binding (Alt+letter); the Default button
// has the default state.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(TButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // "Alt+A" for the caption "Clear &All"; empty without a mnemonic.
    static QString KeyBinding(const QString& caption);

private:
    TButton* Button() const;
};
