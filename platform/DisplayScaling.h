#pragma once

#include <string>

// Qt's own high-DPI scaling is turned off for the process, so that one layout
// pixel is one screen pixel at 96 dpi and the layout scaling rule alone decides
// sizes on other displays: the font resolution (Xft.dpi, QT_FONT_DPI) is what
// scales the windows. A scale factor the user set (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS) would enlarge them a second time and is removed;
// the returned line says so (empty when none was set), for the program to
// print. Call before the QApplication is made.
std::string PrepareDisplayScaling();

// The logical dots per inch of the primary screen (96 when there is none).
int ScreenDpi();
