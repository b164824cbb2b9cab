/*
 * Replaces a window's WM_ICON_NAME property with the name converted to Latin-1 and flushes it to
 * the server at once.
 */
#include "platform/windowing/X11IconName.h"

#include <xcb/xcb.h>

#include <QWidget>

#include "platform/X11Connection.h"

void SetX11IconName(QWidget& window, const QString& name) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    const QByteArray text = name.toLatin1();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Format 8 makes the length a count of bytes.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(text.size()), text.constData());
    xcb_flush(c);
}
