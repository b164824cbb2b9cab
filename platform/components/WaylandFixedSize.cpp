#include "platform/components/WaylandFixedSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void WaylandFixedSize::Attach(QWidget& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    if (window.findChild<WaylandFixedSize*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new WaylandFixedSize(window);
}

WaylandFixedSize::WaylandFixedSize(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    Watch();
}

// The native window exists once the widget has been shown (or earlier).
void WaylandFixedSize::Watch() {
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == handle_)
        return;
    handle_ = handle;
    handle->installEventFilter(this);
}

bool WaylandFixedSize::StateReported() {
    const Qt::WindowStates states = handle_->windowStates();
    const bool fixed = window_.minimumSize() == window_.maximumSize();
    switch (rule_.Reported(states & Qt::WindowMaximized, states & Qt::WindowFullScreen, fixed)) {
        case FixedSizeStates::Answer::AskFullScreen:
            handle_->setWindowStates((states & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
            break;
        case FixedSizeStates::Answer::Release:
            // The updates held were dropped: the whole window is painted again,
            // which also lets the widget ask for updates again.
            QMetaObject::invokeMethod(
                &window_, [this] { window_.repaint(); }, Qt::QueuedConnection);
            break;
        case FixedSizeStates::Answer::None:
            break;
    }
    // The widget never sees a sized state: its own answer to one (a form takes
    // full-screen back) would reach the compositor amid the program's and undo
    // the size weston configures for full-screen.
    return fixed && (states & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

// After the frame an expose or update paints (the widget paints it as it
// handles the event), the window asks to leave full-screen.
void WaylandFixedSize::Exposed() {
    if (!rule_.Framed())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!handle_)
                return;
            const Qt::WindowStates states = handle_->windowStates();
            // The window may have asked already, before its frame: the toolkit
            // sends nothing for a state it holds, so the request is made anew.
            handle_->setWindowStates(states | Qt::WindowFullScreen);
            handle_->setWindowStates(states & ~Qt::WindowFullScreen);
        },
        Qt::QueuedConnection);
}

bool WaylandFixedSize::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_) {
        if (e->type() == QEvent::Show || e->type() == QEvent::WinIdChange)
            Watch();
        if (e->type() != QEvent::UpdateRequest)
            return false;
        if (rule_.Holding())
            return true;
        Exposed();
        return false;
    }
    if (watched != handle_)
        return false;
    switch (e->type()) {
        case QEvent::WindowStateChange:
            return e->spontaneous() && StateReported();
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            if (rule_.Holding())
                return true;
            Exposed();
            return false;
        default:
            return false;
    }
}
