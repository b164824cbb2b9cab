// The resources' pictures decoded without Qt's image reader: the same pixels
// as Qt's own PNG reader gives (palette with transparency, RGBA), nothing
// for a missing resource or one that is no PNG.
#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "platform/components/PngResource.h"

namespace {

QImage ReadWithQt(const QString& path) {
    QImageReader reader(path, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(PngResource, DecodesThePicturesAsQtsOwnReaderDoes) {
    const char* const pictures[] = {
        ":/icon/mainicon-16.png",   ":/icon/mainicon-32.png", ":/glyphs/ok.png",
        ":/glyphs/ok_disabled.png", ":/glyphs/cancel.png",    ":/glyphs/help_disabled.png",
    };
    for (const char* path : pictures) {
        const QImage decoded = LoadPngResource(QString::fromLatin1(path));
        const QImage expected = ReadWithQt(QString::fromLatin1(path));
        ASSERT_FALSE(expected.isNull()) << path;
        EXPECT_EQ(decoded.format(), QImage::Format_ARGB32) << path;
        EXPECT_EQ(decoded.size(), expected.size()) << path;
        EXPECT_TRUE(decoded == expected) << path << ": the pixels differ";
    }
}

TEST(PngResource, AMissingResourceOrOneThatIsNoPngGivesNoPicture) {
    EXPECT_TRUE(LoadPngResource(QStringLiteral(":/glyphs/none.png")).isNull());
    EXPECT_TRUE(LoadPngResource(QStringLiteral(":/layouts/Form1.json")).isNull());
    EXPECT_TRUE(LoadPngResource(QStringLiteral(":/icon/mainicon.ico")).isNull());
}
