#pragma once

// Qt's own high-DPI scaling is turned off for the process, so that one layout
// pixel is one screen pixel at 96 dpi and the layout scaling rule alone decides
// sizes on other displays. Call before the QApplication is made.
void PrepareDisplayScaling();

// The logical dots per inch of the primary screen (96 when there is none).
int ScreenDpi();
