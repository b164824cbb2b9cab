#include "platform/windowing/X11WindowClass.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

X11WindowClass::X11WindowClass(const QByteArray& instance, const QByteArray& windowClass)
    : value_(instance + '\0' + windowClass + '\0') {
    QCoreApplication::instance()->installEventFilter(this);
}

X11WindowClass::~X11WindowClass() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool X11WindowClass::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window is mapped.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget->winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value_.size()),
                        value_.constData());
    xcb_flush(x11->connection());
    return false;
}
