/*
 * Clears Qt's scaling variables from the environment and reads the primary screen's resolution,
 * with 96 in place of a missing or non-positive one.
 */
#include "platform/DisplayScaling.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

std::string PrepareDisplayScaling() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    std::string ignored;
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        // A variable set to an empty text is removed as well but not reported; two set ones are
        // joined by " and ".
        if (!qEnvironmentVariableIsEmpty(name))
            ignored += (ignored.empty() ? "" : " and ") + std::string(name);
        qunsetenv(name);
    }
    if (ignored.empty())
        return {};
    return "wekkary: " + ignored +
           " ignored; the font resolution (Xft.dpi or QT_FONT_DPI) scales the windows";
}

int ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    return dpi > 0 ? dpi : 96;
}
