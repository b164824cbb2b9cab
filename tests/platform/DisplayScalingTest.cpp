#include <gtest/gtest.h>

#include <QByteArray>
#include <string>

#include "platform/DisplayScaling.h"

namespace {

// Sets the variables for one case and puts back what was there.
class ScaleEnvironment {
public:
    ScaleEnvironment(const char* factor, const char* screenFactors)
        : factor_(qgetenv("QT_SCALE_FACTOR")),
          screens_(qgetenv("QT_SCREEN_SCALE_FACTORS")),
          highDpi_(qgetenv("QT_ENABLE_HIGHDPI_SCALING")) {
        Set("QT_SCALE_FACTOR", factor);
        Set("QT_SCREEN_SCALE_FACTORS", screenFactors);
    }
    ~ScaleEnvironment() {
        Set("QT_SCALE_FACTOR", factor_.isNull() ? nullptr : factor_.constData());
        Set("QT_SCREEN_SCALE_FACTORS", screens_.isNull() ? nullptr : screens_.constData());
        Set("QT_ENABLE_HIGHDPI_SCALING", highDpi_.isNull() ? nullptr : highDpi_.constData());
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    QByteArray factor_, screens_, highDpi_;
};

}  // namespace

// Qt's scaling is off and a scale factor the user set is removed and named in
// one line, so that it is not ignored without a word.
TEST(DisplayScaling, UserScaleFactorsAreRemovedAndNamed) {
    const std::string tail = " ignored; the font resolution (Xft.dpi or QT_FONT_DPI) scales the windows";
    struct Case {
        const char* name;
        const char* factor;
        const char* screens;
        std::string note;
    };
    const Case cases[] = {
        {"none set", nullptr, nullptr, ""},
        {"set empty", "", "", ""},
        {"QT_SCALE_FACTOR", "2", nullptr, "wekkary: QT_SCALE_FACTOR" + tail},
        {"both", "1.5", "DP-1=2", "wekkary: QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS" + tail},
    };
    for (const Case& c : cases) {
        ScaleEnvironment env(c.factor, c.screens);
        EXPECT_EQ(PrepareDisplayScaling(), c.note) << c.name;
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) << c.name;
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) << c.name;
        EXPECT_EQ(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), "0") << c.name;
    }
}
