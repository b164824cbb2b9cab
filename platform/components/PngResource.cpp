#include "platform/components/PngResource.h"

#include <QImageReader>

QImage LoadPngResource(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}
