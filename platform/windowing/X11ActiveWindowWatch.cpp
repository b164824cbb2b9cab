/*
 * Watches the xcb events on their way to Qt and turns two kinds of property change into callbacks:
 * the active window on the root goes to activeNamed_, the main window's WM_STATE to mainReported_.
 * Once the main window is destroyed, neither is called.
 */
#include "platform/windowing/X11ActiveWindowWatch.h"

#include <QCoreApplication>

#include "platform/windowing/X11WindowReport.h"

X11ActiveWindowWatch::X11ActiveWindowWatch(QWidget& main, ActiveNamed activeNamed, MainReported mainReported)
    : main_(&main), activeNamed_(std::move(activeNamed)), mainReported_(std::move(mainReported)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ActiveWindowWatch::~X11ActiveWindowWatch() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ActiveWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !main_)
        return false;
    if (const auto active = X11ActiveWindowChange(message)) {
        activeNamed_(*active);
        return false;
    }
    // internalWinId() gives 0 rather than creating a native window.
    const WId id = main_->internalWinId();
    if (id != 0 && IsX11WmStateChange(message, static_cast<unsigned long>(id))) {
        const auto report = ReadX11WindowReport(*main_);
        // A report that cannot be read counts as not iconic.
        mainReported_(report && report->wmState == SystemWindowReport::WmState::Iconic);
    }
    return false;  // Qt handles the event as usual
}
