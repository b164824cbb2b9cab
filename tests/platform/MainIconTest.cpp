// The program icon as built into the executable and as installed for the icon
// theme: exactly a 32x32 and a 16x16 image, 16 colours each from the classic
// palette, the .ico and the PNGs showing the same pixels.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/SourceTree.h"

namespace {

// The order has no meaning here, because entries are only searched for and not indexed.
const QRgb kClassicPalette[16] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};

// Alpha is ignored, so a fully transparent pixel would pass as black. The callers therefore hand
// over opaque colours only.
bool InClassicPalette(QRgb colour) {
    for (QRgb entry : kClassicPalette)
        if (qRed(entry) == qRed(colour) && qGreen(entry) == qGreen(colour) && qBlue(entry) == qBlue(colour))
            return true;
    return false;
}

// A file that cannot be opened and an empty one both give an empty array, which the caller's
// isEmpty check catches together.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Works at any alignment but checks no range, so two bytes must exist from the given offset on;
// U32 needs four.
std::uint16_t U16(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(data.constData() + at);
}
std::uint32_t U32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(data.constData() + at);
}

// Width and height are already translated, with a stored 0 turned into 256. The offset counts from
// the start of the file.
struct IcoEntry {
    int width = 0;
    int height = 0;
    int colourCount = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// The directory of a Windows icon file; nullopt when the header is malformed.
std::optional<std::vector<IcoEntry>> ReadIcoDirectory(const QByteArray& data) {
    // The size is tested first, because the two reads after it need the six header bytes to be
    // there.
    if (data.size() < 6 || U16(data, 0) != 0 || U16(data, 2) != 1)
        return std::nullopt;
    const int count = U16(data, 4);
    // Covers the whole directory at once, so the loop can read its 16-byte entries without further
    // checks. Two images need 6 + 32 = 38 bytes.
    if (data.size() < 6 + 16 * count)
        return std::nullopt;
    std::vector<IcoEntry> entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * i;
        IcoEntry entry;
        // One byte cannot hold 256, so the format writes 0 for it. The cast is needed where char
        // is signed, since 128 would otherwise come out as -128.
        entry.width = static_cast<unsigned char>(data[at]) == 0 ? 256 : static_cast<unsigned char>(data[at]);
        entry.height =
            static_cast<unsigned char>(data[at + 1]) == 0 ? 256 : static_cast<unsigned char>(data[at + 1]);
        entry.colourCount = static_cast<unsigned char>(data[at + 2]);
        entry.size = U32(data, at + 8);
        entry.offset = U32(data, at + 12);
        // Adding in qsizetype keeps two large 32-bit values from wrapping to a small sum on a
        // 64-bit platform. An image that ends exactly at the end of the file is accepted.
        if (entry.offset + qsizetype(entry.size) > data.size())
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

// Decodes a 4-bit icon image (header, palette, colour rows, mask rows, both
// bottom-up) into ARGB with the masked pixels transparent. Fails the test and
// returns a null image on anything other than that format.
QImage DecodeIcoImage(const QByteArray& data, const IcoEntry& entry, QSet<QRgb>* paletteUsed) {
    const qsizetype base = entry.offset;
    EXPECT_EQ(U32(data, base), 40u) << "BITMAPINFOHEADER size";
    const int width = static_cast<int>(U32(data, base + 4));
    // Counts the colour and the mask bitmap together, so a 16x16 icon has 32 here.
    const int height = static_cast<int>(U32(data, base + 8));
    const int bitCount = U16(data, base + 14);
    const std::uint32_t coloursUsed = U32(data, base + 32);
    EXPECT_EQ(width, entry.width);
    EXPECT_EQ(height, 2 * entry.height) << "colour and mask halves";
    EXPECT_EQ(bitCount, 4) << "16 colours";
    // Zero means the full palette, which is 16 entries at 4 bits per pixel.
    EXPECT_TRUE(coloursUsed == 0 || coloursUsed <= 16);
    // The EXPECTs above record the failure but carry on. The offsets computed below hold for this
    // layout only, so decoding stops here.
    if (width != entry.width || height != 2 * entry.height || bitCount != 4)
        return {};
    // Serves as width and height from here on, so the image is taken to be square.
    const int n = width;
    const qsizetype paletteAt = base + 40;
    // Rows are padded to whole 4-byte units. At 4 bits per pixel, 16 pixels give 95 / 32 = 2 units
    // or 8 bytes, and 32 pixels give 16 bytes.
    const qsizetype colourRow = ((4 * n + 31) / 32) * 4;
    // The mask has one bit per pixel and the same padding, so both 16 and 32 pixels take 4 bytes a
    // row.
    const qsizetype maskRow = ((n + 31) / 32) * 4;
    const qsizetype colourAt = paletteAt + 16 * 4;
    const qsizetype maskAt = colourAt + colourRow * n;
    // For 32x32 that is 40 header, 64 palette, 512 colour and 128 mask bytes, 744 in all; for
    // 16x16 it is 296.
    EXPECT_EQ(maskAt + maskRow * n - base, qsizetype(entry.size)) << "image size in the directory";
    // The mask comes last, so its end inside the data means that every read in the loops is inside
    // as well.
    if (maskAt + maskRow * n > data.size())
        return {};

    QImage image(n, n, QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y) {
        // The last stored row is the top of the picture, so y = 0 reads row n - 1.
        const int row = n - 1 - y;
        for (int x = 0; x < n; ++x) {
            const auto colourByte = static_cast<unsigned char>(data[colourAt + row * colourRow + x / 2]);
            // Two pixels share a byte with the left one in the high half: 0x9F gives index 9, then
            // 15.
            const int index = x % 2 == 0 ? colourByte >> 4 : colourByte & 0x0F;
            const auto maskByte = static_cast<unsigned char>(data[maskAt + row * maskRow + x / 8]);
            // The highest bit is the leftmost pixel. For x = 10 this tests 0x20 in the second byte
            // of the row.
            const bool transparent = (maskByte & (0x80 >> (x % 8))) != 0;
            const qsizetype entryAt = paletteAt + 4 * index;
            // Palette entries are stored as blue, green, red and a spare byte, hence the falling
            // offsets.
            const QRgb colour = qRgb(static_cast<unsigned char>(data[entryAt + 2]),
                                     static_cast<unsigned char>(data[entryAt + 1]),
                                     static_cast<unsigned char>(data[entryAt]));
            // A colour that lies only under masked pixels is never seen, so it does not count as
            // used.
            if (!transparent)
                paletteUsed->insert(colour);
            image.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : colour);
        }
    }
    return image;
}

// The first number counts distinct colours, the other two count pixels. Partly transparent pixels
// appear only in partialAlpha and are not tested against the palette.
struct ColourCheck {
    int opaqueColours = 0;
    int foreignColours = 0;  // opaque pixels outside the classic palette
    int partialAlpha = 0;    // pixels neither opaque nor fully transparent
};

ColourCheck CheckColours(const QImage& source) {
    // One common format, so palette images and true-colour ones can be compared by pixel value and
    // alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    ColourCheck check;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            if (qAlpha(pixel) != 255) {
                ++check.partialAlpha;
                continue;
            }
            colours.insert(pixel);
            if (!InClassicPalette(pixel))
                ++check.foreignColours;
        }
    }
    check.opaqueColours = static_cast<int>(colours.size());
    return check;
}

// Same pixels, with every transparent pixel counted equal whatever its colour.
bool SamePixels(const QImage& a, const QImage& b) {
    // Also keeps the loop below from reading outside the second image.
    if (a.size() != b.size())
        return false;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            if (qAlpha(p) == 0 && qAlpha(q) == 0)
                continue;
            if (p != q)
                return false;
        }
    }
    return true;
}

// A missing resource gives a null image of size 0x0, which SamePixels reports as different from
// any real picture.
QImage ResourceImage(int size) {
    return QImage(QString(":/icon/mainicon-%1.png").arg(size));
}

TEST(MainIconTest, IcoHoldsExactlyTheTwoSixteenColourImagesOfThePngs) {
    const QByteArray ico = ReadAll(":/icon/mainicon.ico");
    ASSERT_FALSE(ico.isEmpty()) << "the .ico is built into the resources";
    const auto entries = ReadIcoDirectory(ico);
    ASSERT_TRUE(entries.has_value()) << "malformed icon directory";
    // Guards the index into expectedSizes as well as the number of images.
    ASSERT_EQ(entries->size(), 2u);

    // The order counts: the 32 pixel image must come first in the directory.
    const int expectedSizes[] = {32, 16};
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const IcoEntry& entry = (*entries)[i];
        SCOPED_TRACE(entry.width);
        EXPECT_EQ(entry.width, expectedSizes[i]);
        EXPECT_EQ(entry.height, expectedSizes[i]);
        EXPECT_EQ(entry.colourCount, 16);
        QSet<QRgb> used;
        const QImage decoded = DecodeIcoImage(ico, entry, &used);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_LE(used.size(), 16);
        for (QRgb colour : used) EXPECT_TRUE(InClassicPalette(colour)) << std::hex << colour;
        EXPECT_TRUE(SamePixels(decoded, ResourceImage(entry.width))) << "the .ico and the PNG differ";
    }
}

TEST(MainIconTest, PngsAreRoundFacesInTheClassicPalette) {
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        const QImage image = ResourceImage(size).convertToFormat(QImage::Format_ARGB32);
        // Converting a null image gives a null image again, so one check after the conversion is
        // enough.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        const ColourCheck check = CheckColours(image);
        // A picture filled with a single colour would meet the other limits but fails here.
        EXPECT_GE(check.opaqueColours, 2);
        EXPECT_LE(check.opaqueColours, 16);
        EXPECT_EQ(check.foreignColours, 0);
        EXPECT_EQ(check.partialAlpha, 0);
        // Round: the corners are transparent, the middle is not.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

// The theme's sizes are whole-factor enlargements of one of the two faces,
// pixel for pixel (no smoothing, so no new colours).
// The theme's 16 and 32 px images are the 16-colour faces themselves.
TEST(MainIconTest, SmallThemeIconsAreTheSixteenColourFaces) {
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        // Read from the source tree, while ResourceImage reads what was built in, so changing one
        // of the two without the other fails the comparison.
        const QString path = SourcePath(QString("resources/hicolor/%1x%1/wekkary.png").arg(size));
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        const ColourCheck check = CheckColours(image);
        EXPECT_LE(check.opaqueColours, 16);
        EXPECT_EQ(check.foreignColours, 0);
        EXPECT_EQ(check.partialAlpha, 0);
        EXPECT_TRUE(SamePixels(image, ResourceImage(size)));
    }
}

// The larger ones are rendered from the scalable drawing: smooth edges (not
// pixel repetition of a small face), the same picture as the 32 px face (a
// red hub at the centre, white face, dark bezel, clear corners).
TEST(MainIconTest, LargeThemeIconsAreSmoothRenderingsOfTheSameFace) {
    // Only the drawing's presence is checked; it is not rendered here.
    ASSERT_TRUE(QFile::exists(SourcePath("resources/hicolor/scalable/wekkary.svg")));
    for (int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString path = SourcePath(QString("resources/hicolor/%1x%1/wekkary.png").arg(size));
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(size, size));
        // A face enlarged by repeating pixels has no partial alpha at all. The limit grows with
        // the image: more than 48 such pixels at size 48, more than 256 at size 256.
        EXPECT_GT(CheckColours(image).partialAlpha, size) << "edges are not smoothed";
        // Takes coordinates on the 32 pixel face and scales them, cutting off the fraction. The
        // hub at 15.5 becomes pixel 23 at size 48 and 124 at size 256.
        const auto at = [&](double x, double y) {
            return image.pixel(int(x * size / 32), int(y * size / 32));
        };
        EXPECT_EQ(qAlpha(at(0.2, 0.2)), 0) << "corner";
        const QRgb hub = at(15.5, 15.5);
        // Hub and bezel are held to ranges, so small differences in rendering pass. The face point
        // must be exactly opaque white.
        EXPECT_GT(qRed(hub), 200);
        EXPECT_LT(qGreen(hub), 60);
        EXPECT_EQ(at(12.0, 22.0), qRgb(255, 255, 255)) << "face";
        const QRgb bezel = at(27.5, 20.0);
        EXPECT_LT(qRed(bezel), 40);
        EXPECT_GT(qBlue(bezel), 100);
    }
}

}  // namespace
