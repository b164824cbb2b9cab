#pragma once

#include <QImage>
#include <QString>

// Decodes a PNG picture from the program's resources with libpng (which QtGui
// loads anyway), without Qt's image reader: that looks through the
// image-format plugins first, reading each one's description and, asked for
// what they can read, loading every one of them and their libraries. A null
// image if the resource is missing, compressed or no PNG.
QImage LoadPngResource(const QString& path);
