#pragma once

#include <QFontDatabase>
#include <QString>
#include <initializer_list>
#include <string>

#include "tests/support/Requirements.h"

namespace requirements {

// Empty when every font family is installed, else the first one that is not.
inline std::string MissingFonts(std::initializer_list<const char*> families, const std::string& package) {
    for (const char* family : families) {
        if (!QFontDatabase::hasFamily(QString::fromUtf8(family)))
            return std::string("the font ") + family + " is not installed (package " + package + ")";
    }
    return {};
}

}  // namespace requirements
