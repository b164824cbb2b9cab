#pragma once

#include <QMenuBar>
#include <QPointer>

class ComponentRegistry;
class QKeyEvent;

// The menu bar of a form. Its items are TMenuItem children, nested under it in
// the layout; the form installs the menu its "Menu" property names.
//
// The bar holds the keyboard only while it is in use: a menu pulled down or an
// item highlighted from the keyboard (Alt, Alt+letter); a click elsewhere in
// the window ends keyboard mode. When that use ends, the
// keyboard goes back to the control that had it before, or to the window
// itself when none had it (Qt leaves it on the bar then, where plain letters
// act as mnemonics and F1 looks like a key pressed in a menu).
//
// Its mnemonics are matched without regard to case: Alt+Shift+F pulls down
// "&File" as Alt+F does (Qt's own shortcuts for them are Alt+letter only).
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget* parent = nullptr);

    // The bar has the keyboard of its window but no item is highlighted and
    // no menu is pulled down.
    bool HoldsIdleFocus() const;
    // Gives the keyboard back when the bar holds it idle; nothing otherwise.
    void GiveBackKeyboard();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void GiveBackKeyboardLater();
    void RestoreFocus();
    bool ClickEndsKeyboardMode(QObject* clicked) const;
    bool PullDownForShiftedMnemonic(const QKeyEvent& key);

    QPointer<QWidget> focusBefore_;
    bool checkPending_ = false;
};

// Adds the kind "TMainMenu" to the layout loader.
void RegisterTMainMenu(ComponentRegistry& registry);
