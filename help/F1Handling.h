#pragma once

#include <QObject>

class TApplication;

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
    explicit F1Handling(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Puts help in place for the program: the F1 filter on the Qt application
// (one, living as long as it) and the application's context-help hook, which
// the help-kind bitmap button calls.
void InstallHelp(TApplication& application);
