#pragma once

#include <QSize>

class QWidget;

// Asks the X server for a new size of the window's native X11 window, and
// nothing else (no position, no size hints): Qt's own resize of an iconic
// window gets it shown normal again under openbox. Qt learns the size from
// the server's answer. Returns false on other window systems.
bool ResizeX11Window(QWidget& window, QSize size);
