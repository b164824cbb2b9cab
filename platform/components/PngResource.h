#pragma once

#include <QImage>
#include <QString>

// Decodes a PNG picture from the program's resources with the PNG reader
// built into QtGui, without consulting the image-format plugins (asking them
// loads every one of them and their libraries). A null image if the resource
// is missing or is no PNG.
QImage LoadPngResource(const QString& path);
