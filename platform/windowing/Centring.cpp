/*
 * Splits the leftover screen space evenly on each axis and keeps the result on the screen.
 */
#include "platform/windowing/Centring.h"

#include <algorithm>

ScreenPoint CentredOrigin(int screenWidth, int screenHeight, int outerWidth, int outerHeight) {
    // For example, a 1001 wide screen and a 400 wide window give 601 / 2 = 300.
    return {std::max(0, (screenWidth - outerWidth) / 2), std::max(0, (screenHeight - outerHeight) / 2)};
}
