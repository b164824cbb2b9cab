#include "app/ProcessEnd.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int EndOfProgram(int code) {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return code;
    // The compositor drops the program's windows when the connection closes.
    std::fflush(nullptr);
    std::_Exit(code);
}
