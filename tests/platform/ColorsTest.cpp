/*
 * Checks how a colour name becomes an optional QColor, with nullopt for text that is not accepted.
 * System names are compared with the application's active palette, read at run time, so those rows
 * hold under any theme.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QPalette>

#include "platform/Colors.h"

namespace {

TEST(Colors, NamesGiveSystemFixedAndLiteralColours) {
    const QPalette palette = QApplication::palette();
    struct Case {
        const char* name;
        std::optional<QColor> expected;
    };
    // The hex form needs all eight digits: $000000FF is red, but the six-digit $0000FF gives
    // nullopt.
    const Case cases[] = {
        {"clBtnFace", palette.color(QPalette::Active, QPalette::Button)},
        {"clWindowText", palette.color(QPalette::Active, QPalette::WindowText)},
        {"clWindow", palette.color(QPalette::Active, QPalette::Base)},
        {"clBlack", QColor(0, 0, 0)},
        {"clMaroon", QColor(0x80, 0, 0)},
        {"clNavy", QColor(0, 0, 0x80)},
        {"$000000FF", QColor(0xFF, 0, 0)},  // BGR order: the low byte is red
        {"$00FF0000", QColor(0, 0, 0xFF)},
        {"$01000000", std::nullopt},  // a palette-index colour, not supported
        {"$0000FF", std::nullopt},
        {"$00GG0000", std::nullopt},
        {"clbtnface", std::nullopt},  // names are exact
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorByName(c.name), c.expected) << c.name;
}

}  // namespace
