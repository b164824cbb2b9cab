/*
 * Decodes a PNG from the program's Qt resources into an ARGB32 image with libpng's simplified
 * interface. Every failure returns a null image, which the caller has to check for.
 */
#include "platform/components/PngResource.h"

#include <png.h>

#include <QResource>
#include <QtGlobal>
#include <cstddef>

QImage LoadPngResource(const QString& path) {
    const QResource resource(path);
    // For a compressed resource, data() gives the compressed bytes, which libpng cannot read as a
    // PNG.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, resource.data(), static_cast<std::size_t>(resource.size())))
        return {};
    // The byte order of ARGB32's 0xAARRGGBB words.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        // The finishing call releases libpng's state itself; this exit comes before it and must do
        // so here.
        png_image_free(&png);
        return {};
    }
    const auto stride = static_cast<png_int_32>(image.bytesPerLine());
    if (!png_image_finish_read(&png, nullptr, image.bits(), stride, nullptr))
        return {};
    return image;
}
