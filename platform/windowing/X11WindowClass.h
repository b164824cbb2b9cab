#pragma once

#include <QByteArray>
#include <QObject>

// Gives every top-level window of the process the X window class given
// (WM_CLASS: instance, then class), written as each window is shown, before
// the window manager reads it. Qt takes the class from the application name,
// which is also the name a screen reader gives the application; this sets the
// class alone. Installed on the application; does nothing off X.
class X11WindowClass : public QObject {
public:
    X11WindowClass(const QByteArray& instance, const QByteArray& windowClass);
    ~X11WindowClass() override;
    X11WindowClass(const X11WindowClass&) = delete;
    X11WindowClass& operator=(const X11WindowClass&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QByteArray value_;  // instance NUL class NUL, as ICCCM has it
};
