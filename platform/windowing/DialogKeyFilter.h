#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "platform/windowing/DialogKeys.h"

class QKeyEvent;
class QMenuBar;

// Gives a window the dialog keys: Enter, Esc, mnemonics, arrows between
// buttons, and Alt+letter handed on to the menu of another window (the main
// window), as DialogKeys decides. Installed on the window and each of its
// focusable controls; owned by the window.
class DialogKeyFilter : public QObject {
    Q_OBJECT
public:
    // `menuWindow` names the window whose menu bar takes the Alt+letter keys
    // that no control here answers to; it may return null.
    using MenuWindow = std::function<QWidget*()>;

    static DialogKeyFilter* Install(QWidget& window, MenuWindow menuWindow = {});

    // The window's focusable controls, in tab order.
    std::vector<QWidget*> Controls() const;
    // Puts the window's focusable controls into the order of their "TabOrder"
    // property (controls without one keep their place after those with one).
    static void ApplyTabOrder(QWidget& window);

    // The key as the rule sees it; exposed for tests.
    static DialogKeys::Press ToPress(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogKeyFilter(QWidget& window, MenuWindow menuWindow);
    bool HandleKey(const QKeyEvent& event);
    bool HandToMenu(QChar letter);
    // After the menu handed on has closed: the keyboard is this window's.
    void ReturnFromMenu(QMenuBar* bar);
    void MoveFocus(const std::vector<QWidget*>& controls, std::optional<std::size_t> focused, bool forward);

    QWidget& window_;
    MenuWindow menuWindow_;
};
