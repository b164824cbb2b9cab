#pragma once

#include <QObject>
#include <functional>

class HelpRequests;

// F1 for the whole program, as an application-wide event filter: every
// key-down of F1 (auto-repeats too) with no Shift, Ctrl or Alt held goes to
// the control with the keyboard focus (or the active window when no control
// has it); the context found from there is requested, and the key is used up
// only when the engine accepted. Nothing is requested while a menu is open or
// the menu bar has the keyboard, while the program is minimised, or in a
// window that is not one of the program's forms (the help engine's own window,
// message boxes).
class F1Handling : public QObject {
    Q_OBJECT
public:
    // isMinimised tells whether the program is minimised; requests must
    // outlive the filter.
    F1Handling(std::function<bool()> isMinimised, const HelpRequests& requests, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> isMinimised_;
    const HelpRequests& requests_;
};
