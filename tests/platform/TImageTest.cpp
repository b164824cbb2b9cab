// The image control shows the program icon at 32 x 32 from its top-left
// corner, whatever its own size, Stretch and the layout scale.
#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/Colors.h"
#include "platform/Errors.h"
#include "platform/components/TImage.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"
#include "tests/support/ComponentHost.h"

namespace {

constexpr QRgb kBackground = 0xFFFF00FF;  // magenta: where nothing was drawn

using Host = ComponentHost;

// DrawChildren without DrawWindowBackground keeps Qt from filling the target's background, so
// pixels that no paint code touches stay magenta and can be told from drawn ones.
QImage Render(QWidget& target) {
    QImage image(target.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    target.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The icon as it looks over the magenta background.
QImage IconOverBackground() {
    QImage icon(":/icon/mainicon-32.png");
    QImage expected(icon.size(), QImage::Format_RGB32);
    expected.fill(kBackground);
    // Copies only pixels of full opacity and leaves the rest magenta. That equals a real blend as
    // long as the icon's pixels are either fully opaque or fully transparent.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255)
                expected.setPixel(x, y, icon.pixel(x, y));
    return expected;
}

// Count of pixels in the 32 x 32 square at the origin that differ from the icon.
int IconMismatches(const QImage& rendered, const QImage& icon) {
    // The loops stop at the edge of the rendered image, so a smaller control is compared only over
    // the part it has. The icon passed in must cover at least that part, as the 16 x 16 copy below
    // does.
    int mismatches = 0;
    for (int y = 0; y < 32 && y < rendered.height(); ++y)
        for (int x = 0; x < 32 && x < rendered.width(); ++x)
            mismatches += rendered.pixel(x, y) != icon.pixel(x, y);
    return mismatches;
}

// Pixels outside the 32 x 32 square that are not background.
int DrawnOutsideTheIcon(const QImage& rendered) {
    // In a 33 x 33 control this looks at 1089 - 1024 = 65 pixels, the last row and column, which
    // is where a stretched icon would spill over.
    int drawn = 0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            if ((x >= 32 || y >= 32) && rendered.pixel(x, y) != kBackground)
                ++drawn;
    return drawn;
}

TEST(TImageTest, IconIsDrawnUnscaledAtTheTopLeftCorner) {
    struct Row {
        const char* why;
        const char* properties;
        double scale;
        QSize size;
    };
    // Only the control's size follows the layout scale: 33 x 1.5 is 49.5, rounded to 50, while the
    // icon must still match pixel for pixel at 32 x 32.
    const Row rows[] = {
        {"the About box's image area, stretch on",
         R"("Width": 33, "Height": 33, "Stretch": true)",
         1.0,
         {33, 33}},
        {"stretch off", R"("Width": 33, "Height": 33, "Stretch": false)", 1.0, {33, 33}},
        {"a much larger area is not filled", R"("Width": 80, "Height": 64, "Stretch": true)", 1.0, {80, 64}},
        {"a larger layout scale leaves the icon at 32",
         R"("Width": 33, "Height": 33, "Stretch": true)",
         1.5,
         {50, 50}},
    };
    const QImage icon = IconOverBackground();
    // An icon that failed to load would have size 0 x 0 and make the pixel comparisons
    // meaningless, so the test stops here first.
    ASSERT_EQ(icon.size(), QSize(32, 32));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Host host;
        // Must be set before Load, since the control gets its scaled size while the layout is
        // loaded.
        host.context.scale = row.scale;
        // The row's properties are spliced between "Top" and "Picture", so they must be a
        // non-empty JSON fragment without outer braces or a trailing comma.
        host.Load(
            QByteArray(R"({"kind": "TImage", "name": "ProgramIcon", "properties": {"Left": 8, "Top": 16, )") +
            row.properties + R"(, "Picture": "MAINICON"}})");
        auto* image = host.widget->findChild<TImage*>("ProgramIcon");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), row.size);
        const QImage rendered = Render(*image);
        EXPECT_EQ(IconMismatches(rendered, icon), 0);
        EXPECT_EQ(DrawnOutsideTheIcon(rendered), 0);
    }
}

TEST(TImageTest, SmallerAreaShowsTheIconCutNotShrunk) {
    Host host;
    host.Load(
        R"({"kind": "TImage", "name": "Small", "properties": {"Width": 16, "Height": 16, "Stretch": true,
        "Picture": "MAINICON"}})");
    auto* image = host.widget->findChild<TImage*>("Small");
    ASSERT_NE(image, nullptr);
    // The expected image is the icon's top-left quarter. An icon shrunk to 16 x 16 would also fill
    // the control but differ in its pixels.
    EXPECT_EQ(IconMismatches(Render(*image), IconOverBackground().copy(0, 0, 16, 16)), 0);
}

TEST(TImageTest, TransparentPixelsShowTheParent) {
    Host host;
    host.Load(
        R"({"kind": "TPanel", "name": "Panel1", "properties": {"Width": 60, "Height": 60, "BevelOuter": "bvNone"},
        "children": [{"kind": "TImage", "name": "ProgramIcon", "properties": {"Width": 33, "Height": 33,
        "Picture": "MAINICON"}}]})");
    auto* panel = host.widget->findChild<QWidget*>("Panel1");
    ASSERT_NE(panel, nullptr);
    // The panel is rendered, not the image, so that what lies beneath the transparent pixels is
    // the parent's own painting. Its bevel is off, which leaves no edge line at pixel (0, 0).
    const QImage rendered = Render(*panel);
    const QRgb face = ColorByName("clBtnFace")->rgb();
    EXPECT_EQ(rendered.pixel(0, 0), face) << "the icon's transparent corner";
    // The control covers 0 to 32 in both directions and the icon 0 to 31, so (32, 32) is the one
    // corner pixel that belongs to the control but not to the icon.
    EXPECT_EQ(rendered.pixel(32, 32), face) << "outside the icon, inside the image area";
    const QImage icon(":/icon/mainicon-32.png");
    EXPECT_EQ(rendered.pixel(15, 15), icon.pixel(15, 15)) << "the icon's opaque middle";
}

// Each row gives one bad property to a control named "I", and the message must name both the
// component and the property. The lower-case picture name shows that lookup does not ignore case.
TEST(TImageTest, BadPicturesAreReadErrors) {
    struct Row {
        const char* why;
        const char* properties;
        std::string message;
    };
    const Row rows[] = {
        {"a picture the program does not have", R"("Picture": "OTHERICON")",
         "Error reading I.Picture: Invalid property value"},
        {"names are exact", R"("Picture": "mainicon")", "Error reading I.Picture: Invalid property value"},
        {"stretch of the wrong type", R"("Stretch": "yes")",
         "Error reading I.Stretch: Invalid property value"},
    };
    for (const Row& row : rows) {
        Host host;
        // Stays in place when nothing is thrown, so a value accepted by mistake shows up as a
        // readable mismatch. Other exception types are not caught here and fail the test by
        // themselves.
        std::string message = "no error";
        try {
            host.Load(QByteArray(R"({"kind": "TImage", "name": "I", "properties": {)") + row.properties +
                      "}}");
        } catch (const EReadError& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, row.message) << row.why;
    }
}

}  // namespace
