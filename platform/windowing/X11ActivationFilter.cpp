/*
 * Stops activation requests among the native events before Qt acts on them, for as long as the
 * filter object lives.
 */
#include "platform/windowing/X11ActivationFilter.h"

#include <QCoreApplication>

#include "platform/windowing/X11WindowReport.h"

X11ActivationFilter::X11ActivationFilter() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ActivationFilter::~X11ActivationFilter() {
    // The application object may already be gone when the filter is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ActivationFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The type is tested first, so message is examined only when it is an xcb event.
    return eventType == "xcb_generic_event_t" && IsX11ActivationRequest(message);
}
