/*
 * Resizes a widget's native X window with a direct xcb request, not through QWidget::resize.
 */
#include "app/X11WindowSize.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>

bool ResizeX11Window(QWidget& window, QSize size) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Checked before winId() below, which would itself create a missing native window.
    if (!x11 || !x11->connection() || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const std::array<std::uint32_t, 2> values{static_cast<std::uint32_t>(size.width()),
                                              static_cast<std::uint32_t>(size.height())};
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    // Sends the queued request now; true means sent, not that the size has changed.
    xcb_flush(x11->connection());
    return true;
}
