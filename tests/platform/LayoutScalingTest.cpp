/*
 * Checks that fonts and forms grow with the screen's dpi, from single fonts up to whole layouts.
 * LoadClock loads the clock form at a given dpi and returns its measurements as plain values,
 * which table rows compare with sizes worked out by hand. The last two tests belong together: one
 * checks the dpi of the running process, and the other starts this same program again with a
 * different dpi and runs only that check, because Qt reads these settings at startup.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenuBar>
#include <QProcess>
#include <climits>
#include <cmath>

#include "platform/DisplayScaling.h"
#include "platform/Fonts.h"
#include "platform/components/TLabel.h"
#include "tests/support/FormLoading.h"
#include "tests/support/QtRequirements.h"
#include "tests/support/doubles/FakeTimerService.h"

namespace {

TEST(Fonts, StandInFacesAndTheSystemFontHeight) {
    WEKKARY_SKIP_IF_MISSING(
        requirements::MissingFonts({"Liberation Sans", "Liberation Serif"}, "fonts-liberation"));
    EXPECT_EQ(StandInFace("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(StandInFace("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(StandInFace("System"), "Liberation Sans");
    EXPECT_EQ(StandInFace("Some Face"), "Some Face");
    struct Case {
        double factor;
        int lineHeight;
    };
    for (const Case& c : {Case{1.0, 16}, Case{1.5, 24}, Case{2.0, 32}}) {
        const QFont system = MakeFont({"System", -13}, c.factor);
        EXPECT_EQ(QFontInfo(system).family(), "Liberation Sans") << c.factor;
        // Hinted line heights move in uneven steps: the nearest is within a pixel.
        EXPECT_NEAR(QFontMetrics(system).height(), c.lineHeight, c.factor == 1.0 ? 0 : 1) << c.factor;
        // TextHeight is exact where the drawn font is hinted to whole pixels, so it is compared
        // without a tolerance; below, 13 times 1.5 stays 19.5.
        EXPECT_DOUBLE_EQ(TextHeight({"System", -13}, c.factor), 16 * c.factor);
    }
    const QFont serif = MakeFont({"Times New Roman", -29, true}, 1.0);
    EXPECT_EQ(QFontInfo(serif).family(), "Liberation Serif");
    // A negative height gives the pixel size directly, so -29 at factor 1 is 29 pixels.
    EXPECT_EQ(serif.pixelSize(), 29);
    EXPECT_TRUE(serif.bold());
    EXPECT_DOUBLE_EQ(TextHeight({"MS Sans Serif", -11}, 1.0), 13.0);
    EXPECT_DOUBLE_EQ(TextHeight({"MS Sans Serif", -11}, 1.5), 19.5);
}

// The size search against counting every size up from 1, over faces, styles
// and heights from tiny to large, where hinted line heights step unevenly.
TEST(Fonts, PixelSizeForLineHeightIsTheNearestCountedUpFromOne) {
    // The plain reference search. A size replaces the best only when strictly nearer, so the
    // smaller size wins a tie, and the INT_MAX start means size 1 is always taken first.
    auto counted = [](QFont font, int height) {
        int best = 1;
        int bestError = INT_MAX;
        for (int size = 1; size <= 4 * height + 4; ++size) {
            font.setPixelSize(size);
            const int line = QFontMetrics(font).height();
            if (std::abs(line - height) < bestError) {
                best = size;
                bestError = std::abs(line - height);
            }
            // Stops after comparing the first size that overshoots, since that one may still be
            // nearest: for a target of 20, a line of 21 beats one of 18.
            if (line > height)
                break;
        }
        return best;
    };
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"}) {
        for (const bool bold : {false, true}) {
            QFont font(family);
            font.setBold(bold);
            for (int height = 1; height <= 64; ++height)
                EXPECT_EQ(PixelSizeForLineHeight(font, height), counted(font, height))
                    << family << (bold ? " bold " : " ") << height;
        }
    }
}

// What one loaded form measured, kept by value so that it outlives the form.
struct Scaled {
    double scale;
    QSize client;
    QPoint labelPos;
    int labelPixelSize;
};

Scaled LoadClock(int dpi, const QString& rootExtra = {}) {
    FakeTimerService timers;
    ClockHandlers handlers;
    QByteArray text = ClockLayout(rootExtra);
    // The clock layout already carries a TextHeight of 16, so it is taken out when the case brings
    // its own; otherwise the key would appear twice.
    if (rootExtra.startsWith("\"TextHeight\""))
        text.replace("\"TextHeight\": 16, ", "");
    // The timers and handlers are declared before the form, so they are still alive when it is
    // destroyed at the return.
    auto form = LoadForm(text, handlers.registry, &timers, dpi);
    auto& label = form->Component<TLabel>("Label1");
    return {form->LayoutScale(), form->ClientArea()->size(), label.pos(), label.font().pixelSize()};
}

TEST(LayoutScaling, ClockWindowScalesByTextHeightOverDesignHeight) {
    struct Case {
        const char* why;
        int dpi;
        QString rootExtra;
        Scaled expected;
    };
    // The scale is the font's text height over the design height, and results are rounded to the
    // nearest pixel. At 144 dpi that is 24 / 16 = 1.5, so a width of 215 gives 322.5 and becomes
    // 323. With a design height of 20 it is 16 / 20 = 0.8, so 49 gives 39.2 and becomes 39.
    const Case cases[] = {
        {"reference display: nothing changes", 96, "", {1.0, {215, 49}, {32, 8}, 29}},
        {"144 dpi: everything 1.5 times", 144, "", {1.5, {323, 74}, {48, 12}, 44}},
        {"120 dpi", 120, "", {1.25, {269, 61}, {40, 10}, 36}},
        {"design height other than the font's", 96, R"("TextHeight": 20)", {0.8, {172, 39}, {26, 6}, 23}},
        {"scaling turned off", 144, R"("Scaled": false)", {1.0, {215, 49}, {32, 8}, 29}},
    };
    for (const Case& c : cases) {
        const Scaled got = LoadClock(c.dpi, c.rootExtra);
        EXPECT_DOUBLE_EQ(got.scale, c.expected.scale) << c.why;
        EXPECT_EQ(got.client, c.expected.client) << c.why;
        EXPECT_EQ(got.labelPos, c.expected.labelPos) << c.why;
        EXPECT_EQ(got.labelPixelSize, c.expected.labelPixelSize) << c.why;
    }
}

TEST(LayoutScaling, FormFontGrowsWithDpiAndTheLabelKeepsItsOwnFont) {
    for (int dpi : {96, 144}) {
        FakeTimerService timers;
        ClockHandlers handlers;
        auto form = LoadForm(ClockLayout(), handlers.registry, &timers, dpi);
        // The target is 16 at 96 dpi and 24 at 144. Hinting may miss the larger one by a pixel, so
        // only the reference size has to be exact.
        EXPECT_NEAR(QFontMetrics(form->font()).height(), static_cast<int>(16 * dpi / 96), dpi == 96 ? 0 : 1)
            << dpi;
        EXPECT_EQ(form->MenuBar()->font(), form->font()) << dpi;
        auto& label = form->Component<TLabel>("Label1");
        // Set before measuring, because the label's width must follow its new text in its own
        // scaled font.
        label.SetCaption("12:34:56");
        EXPECT_EQ(label.font().family(), "Liberation Serif") << dpi;
        EXPECT_EQ(label.width(), QFontMetrics(label.font()).horizontalAdvance("12:34:56")) << dpi;
    }
}

TEST(LayoutScaling, DialogInSansSerifIsUnchangedAtReferenceAndHalfAgainAt144) {
    const QByteArray dialog = R"({"kind": "TBtnRightDlg", "name": "BtnRightDlg", "properties": {
        "Caption": "Please Set Alarm Times....", "BorderStyle": "bsDialog", "ClientWidth": 388,
        "ClientHeight": 163, "Font": {"Name": "MS Sans Serif", "Height": -11}, "TextHeight": 13},
        "children": [{"kind": "TLabel", "name": "Label1", "properties": {"Left": 10, "Top": 7, "Caption": "&1:"}}]})";
    struct Case {
        int dpi;
        QSize client;
        QPoint labelPos;
    };
    // Halves round up: 163 times 1.5 is 244.5 and becomes 245, and a top of 7 gives 10.5 and
    // becomes 11.
    for (const Case& c : {Case{96, {388, 163}, {10, 7}}, Case{144, {582, 245}, {15, 11}}}) {
        FakeTimerService timers;
        HandlerRegistry none;
        auto form = LoadForm(dialog, none, &timers, c.dpi);
        EXPECT_EQ(form->ClientArea()->size(), c.client) << c.dpi;
        EXPECT_EQ(form->Component<TLabel>("Label1").pos(), c.labelPos) << c.dpi;
        // At 144 dpi 11 becomes 16.5, which lround takes to 17.
        EXPECT_EQ(form->font().pixelSize(), static_cast<int>(std::lround(11 * c.dpi / 96.0))) << c.dpi;
    }
}

// Run by itself with QT_FONT_DPI and Qt's scaling turned off, it checks that the
// screen reports that dpi and that one layout pixel stays one device pixel.
TEST(DisplayScaling, ScreenDpiIsTheLogicalDpiWithoutQtScaling) {
    // In an ordinary run the variable is unset and the screen must report 96; the child run
    // started below sets it to 144.
    const int expected = qEnvironmentVariableIsSet("WEKKARY_EXPECT_DPI")
                             ? qEnvironmentVariableIntValue("WEKKARY_EXPECT_DPI")
                             : 96;
    EXPECT_EQ(ScreenDpi(), expected);
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), 1.0);
    if (expected == 96)
        return;
    FakeTimerService timers;
    ClockHandlers handlers;
    // With a dpi of 0 the form must come out at the screen's own resolution, so at 144 its client
    // area is 323 by 74.
    auto form = LoadForm(ClockLayout(), handlers.registry, &timers, 0);
    EXPECT_EQ(form->ClientArea()->size(), QSize(static_cast<int>(std::lround(215 * expected / 96.0)),
                                                static_cast<int>(std::lround(49 * expected / 96.0))));
}

TEST(DisplayScaling, PreparedProcessAt144DpiScalesTheLayoutItself) {
    // Keeps a child run from starting a further child.
    if (qEnvironmentVariableIsSet("WEKKARY_EXPECT_DPI"))
        GTEST_SKIP() << "inside the child run";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_FONT_DPI", "144");
    env.insert("QT_ENABLE_HIGHDPI_SCALING", "0");
    env.insert("WEKKARY_EXPECT_DPI", "144");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DisplayScaling.ScreenDpiIsTheLogicalDpiWithoutQtScaling"});
    // Allows the child 60 seconds; its exit code means nothing until it has finished.
    ASSERT_TRUE(child.waitForFinished(60000));
    // Google Test exits with 0 only when the selected tests pass, and the child's output is added
    // to show which check failed.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

}  // namespace
