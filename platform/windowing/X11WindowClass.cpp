/*
 * Filters the application's events for the showing of top-level widgets and writes WM_CLASS on
 * each one's X window from a value built once in the constructor.
 */
#include "platform/windowing/X11WindowClass.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/X11Connection.h"

// Both NULs are part of the value and counted in its size: "ab" and "Cd" give six bytes.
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
    // Child widgets get show events too; winId() on one would force a native window on it.
    if (!widget->isWindow())
        return false;
    xcb_connection_t* c = X11Connection();
    if (!c)
        return false;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget->winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value_.size()),
                        value_.constData());
    xcb_flush(c);
    return false;
}
