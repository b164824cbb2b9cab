// The panel's two bevel rings, pixel by pixel, and its layout properties.
#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/Colors.h"
#include "platform/Errors.h"
#include "platform/components/TPanel.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"
#include "tests/support/ComponentHost.h"

namespace {

// Render fills the image with magenta first, because a new QImage holds undefined pixels: a spot
// the widget leaves unpainted shows as magenta, not as a random value.
struct Host : ComponentHost {
    QImage Render(QWidget& target) const {
        QImage image(target.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        target.render(&image);
        return image;
    }
};

// Loaded both at normal scale and at 1.5, so a change to the numbers here means working out the
// expectations of both tests again.
const QByteArray kPanel1 = R"({"kind": "TPanel", "name": "Panel1", "properties": {
    "Left": 8, "Top": 8, "Width": 281, "Height": 161,
    "BevelInner": "bvRaised", "BevelOuter": "bvLowered", "BevelWidth": 1, "TabOrder": 0}})";

// Each call builds a fresh host, so one bad layout cannot affect the next. A load that succeeds
// gives "no error", which then fails the comparison with readable text; an exception other than
// EReadError passes through to the test.
std::string LoadError(const QByteArray& childJson) {
    Host host;
    try {
        host.Load(childJson);
    } catch (const EReadError& error) {
        return error.Message();
    }
    return "no error";
}

TEST(TPanelTest, LoweredOuterAndRaisedInnerRingsOfOnePixel) {
    Host host;
    host.Load(kPanel1);
    auto* panel = host.widget->findChild<TPanel*>("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);

    const QRgb shadow = ColorByName("clBtnShadow")->rgb();
    const QRgb highlight = ColorByName("clBtnHighlight")->rgb();
    const QRgb face = ColorByName("clBtnFace")->rgb();
    // The three colours must differ from one another, or a pixel check could pass with the wrong
    // edge drawn.
    ASSERT_NE(shadow, highlight);
    ASSERT_NE(face, highlight);
    ASSERT_NE(face, shadow);

    const QImage image = host.Render(*panel);
    struct Row {
        const char* why;
        QPoint at;
        QRgb expected;
    };
    const int r = 280, b = 160;  // last column and row
    // The right and bottom edges win the corners they share with the top and left edges. So (279,
    // 0) is still shadow while (280, 0) is highlight. One pixel further in, the raised ring
    // follows the same rule with the colours swapped, which makes (279, 1) shadow.
    const Row rows[] = {
        {"outer top-left corner", {0, 0}, shadow},
        {"outer top row", {140, 0}, shadow},
        {"outer top row, last but one", {r - 1, 0}, shadow},
        {"outer top-right corner belongs to the right edge", {r, 0}, highlight},
        {"outer left column", {0, 80}, shadow},
        {"outer bottom-left corner belongs to the bottom edge", {0, b}, highlight},
        {"outer bottom row", {140, b}, highlight},
        {"outer right column", {r, 80}, highlight},
        {"outer bottom-right corner", {r, b}, highlight},
        {"inner top-left corner", {1, 1}, highlight},
        {"inner top row", {140, 1}, highlight},
        {"inner left column", {1, 80}, highlight},
        {"inner top-right corner", {r - 1, 1}, shadow},
        {"inner right column", {r - 1, 80}, shadow},
        {"inner bottom-left corner", {1, b - 1}, shadow},
        {"inner bottom row", {140, b - 1}, shadow},
        {"face just inside the rings", {2, 2}, face},
        {"face in the middle", {140, 80}, face},
        {"face at the far inner corner", {r - 2, b - 2}, face},
    };
    for (const Row& row : rows) EXPECT_EQ(image.pixel(row.at), row.expected) << row.why;
}

TEST(TPanelTest, NoBevelFillsTheWholePanelWithTheFace) {
    Host host;
    host.Load(R"({"kind": "TPanel", "name": "Plain", "properties": {
        "Width": 20, "Height": 10, "BevelOuter": "bvNone"}})");
    auto* panel = host.widget->findChild<TPanel*>("Plain");
    ASSERT_NE(panel, nullptr);
    const QImage image = host.Render(*panel);
    const QRgb face = ColorByName("clBtnFace")->rgb();
    // The four corners of a 20 by 10 panel and a point inside; a ring of even one pixel would
    // cover the corners. BevelInner is not given, so its default must draw nothing either.
    for (QPoint at : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9), QPoint(10, 5)})
        EXPECT_EQ(image.pixel(at), face) << at.x() << "," << at.y();
}

TEST(TPanelTest, NestedControlsArePlacedOnThePanel) {
    Host host;
    host.Load(
        R"({"kind": "TPanel", "name": "Panel1", "properties": {"Left": 8, "Top": 8, "Width": 281, "Height": 161},
        "children": [{"kind": "TPanel", "name": "Inside", "properties": {"Left": 8, "Top": 16, "Width": 33, "Height": 33}}]})");
    auto* outer = host.widget->findChild<TPanel*>("Panel1");
    auto* inner = host.widget->findChild<TPanel*>("Inside");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parentWidget(), outer);
    // A child's position counts from the panel's own corner, with nothing added for the bevels: 8
    // + 8 = 16 across and 8 + 16 = 24 down.
    EXPECT_EQ(inner->mapTo(host.widget.get(), QPoint(0, 0)), QPoint(16, 24));
}

TEST(TPanelTest, ScaledLayoutScalesThePanelButNotItsRings) {
    Host host;
    // Must be set before Load, which hands the context to the layout builder.
    host.context.scale = 1.5;
    host.Load(kPanel1);
    auto* panel = host.widget->findChild<TPanel*>("Panel1");
    ASSERT_NE(panel, nullptr);
    // 8 * 1.5 = 12, while 281 * 1.5 = 421.5 and 161 * 1.5 = 241.5 are expected to round up to 422
    // and 242.
    EXPECT_EQ(panel->geometry(), QRect(12, 12, 422, 242));
    const QImage image = host.Render(*panel);
    // Two rings of one pixel cover columns and rows 0 and 1, so (2, 2) is the first face pixel;
    // rings of two pixels would reach 3 and cover it.
    EXPECT_EQ(image.pixel(2, 2), ColorByName("clBtnFace")->rgb()) << "rings stay one pixel each";
}

TEST(TPanelTest, BadPropertiesAreReadErrors) {
    struct Row {
        const char* why;
        QByteArray properties;
        std::string message;
    };
    const Row rows[] = {
        {"unknown bevel cut", R"({"BevelOuter": "bvDeep"})",
         "Error reading P.BevelOuter: Invalid property value"},
        {"bevel of the wrong type", R"({"BevelInner": 1})",
         "Error reading P.BevelInner: Invalid property value"},
        {"bevel width below one", R"({"BevelWidth": 0})",
         "Error reading P.BevelWidth: Invalid property value"},
        {"a caption is not drawn, so not accepted", R"({"Caption": "Panel1"})",
         "Error reading P.Caption: Property does not exist"},
        {"never a tab stop", R"({"TabStop": true})", "Error reading P.TabStop: Invalid property value"},
        {"negative size", R"({"Width": -1})", "Error reading P.Width: Invalid property value"},
    };
    // Each row supplies a whole properties object for a panel named P, the name that the expected
    // messages carry.
    for (const Row& row : rows)
        EXPECT_EQ(LoadError(R"({"kind": "TPanel", "name": "P", "properties": )" + row.properties + "}"),
                  row.message)
            << row.why;
}

}  // namespace
