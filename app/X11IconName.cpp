/*
 * Sets the icon name property directly through xcb on Qt's own connection.
 */
#include "app/X11IconName.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

void SetX11IconName(QWidget& window, const QString& name) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    // Characters outside Latin-1 are lost here; the property's length is counted in these 8-bit
    // units.
    const QByteArray text = name.toLatin1();
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING,
                        8, static_cast<std::uint32_t>(text.size()), text.constData());
    // xcb buffers requests, so this sends the change now.
    xcb_flush(x11->connection());
}
