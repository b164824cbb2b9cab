#pragma once

#include <QString>

class QWidget;

// Writes the ICCCM icon name (WM_ICON_NAME, Latin-1) of the window's native
// X11 window, creating the native window if needed. Qt writes only
// _NET_WM_ICON_NAME (from windowIconText); window managers and pagers that
// read the older property would show an empty icon name. Does nothing on
// other window systems.
void SetX11IconName(QWidget& window, const QString& name);
