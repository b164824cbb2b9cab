#include <gtest/gtest.h>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyleOption>

#include "platform/components/ToolkitStyle.h"

namespace {

// The menu bar's extension arrows and the clear button, read when first drawn,
// look as the base style draws them in either direction; other icons are the
// base style's own.
TEST(ToolkitStyle, DeferredIconsLookAsTheBaseStyleDrawsThem) {
    ToolkitStyle style;
    const QStyle* base = style.baseStyle();
    ASSERT_NE(base, nullptr);
    struct Case {
        const char* name;
        QStyle::StandardPixmap icon;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {"horizontal, left to right", QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
        {"horizontal, right to left", QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
        {"vertical", QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight},
        {"clear button", QStyle::SP_LineEditClearButton, Qt::LeftToRight},
        {"another icon", QStyle::SP_DialogOkButton, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        QStyleOption option;
        option.direction = c.direction;
        const QIcon shown = style.standardIcon(c.icon, &option);
        const QIcon own = base->standardIcon(c.icon, &option);
        ASSERT_FALSE(shown.isNull()) << c.name;
        EXPECT_EQ(shown.availableSizes(), own.availableSizes()) << c.name;
        for (const QSize size : {QSize(16, 10), QSize(16, 16), QSize(32, 20)})
            EXPECT_EQ(shown.pixmap(size).toImage(), own.pixmap(size).toImage()) << c.name;
    }
}

}  // namespace
