#pragma once

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Outer top-left that centres a window of the given outer size on the screen:
// each half of the difference with the remainder dropped, raised to 0 when
// the window is larger than the screen.
ScreenPoint CentredOrigin(int screenWidth, int screenHeight, int outerWidth, int outerHeight);
