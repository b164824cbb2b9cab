#include "app/ApplicationIcon.h"

#include <QPixmap>

#include "platform/components/PngResource.h"

// Read with the built-in PNG reader: QIcon::addFile would ask every
// image-format plugin first, loading them all.
QIcon LoadApplicationIcon() {
    QIcon icon;
    for (const char* path : {":/icon/mainicon-32.png", ":/icon/mainicon-16.png"}) {
        if (const QImage image = LoadPngResource(QString::fromLatin1(path)); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
