/*
 * Shows a named picture from the program's resources and registers the kind with the layout
 * loader. SetPicture turns the name into a resource path and empties the cache; Picture decodes on
 * the first request after that, and painting draws what it returns.
 */
#include "platform/components/TImage.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <memory>

#include "platform/components/PngResource.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

namespace {

// The pictures a layout can name, and the resource that holds each.
const QHash<QString, QString>& PictureResources() {
    // Built on the first call and shared by later ones, so iterators from separate calls can be
    // compared.
    static const QHash<QString, QString> resources = {
        {"MAINICON", ":/icon/mainicon-32.png"},
    };
    return resources;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

// Name and file are both checked before a field changes, so a failed call leaves the present
// picture in place.
bool TImage::SetPicture(const QString& name) {
    auto it = PictureResources().constFind(name);
    if (it == PictureResources().constEnd())
        return false;
    if (!QFile::exists(it.value()))
        return false;
    pictureName_ = name;
    picturePath_ = it.value();
    pictureLoaded_ = false;
    picture_ = {};
    update();
    return true;
}

const QPixmap& TImage::Picture() const {
    if (!pictureLoaded_ && !picturePath_.isEmpty())
        picture_ = QPixmap::fromImage(LoadPngResource(picturePath_));
    // Set even when decoding failed or no picture is named, so a paint does not try again;
    // SetPicture resets it.
    pictureLoaded_ = true;
    return picture_;
}

void TImage::paintEvent(QPaintEvent*) {
    const QPixmap& picture = Picture();
    if (picture.isNull())
        return;
    // An icon keeps its own size whatever the control's size and Stretch say.
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, kSystemIconSize, kSystemIconSize), picture);
}

void RegisterTImage(ComponentRegistry& registry) {
    registry.Add("TImage", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto image = std::make_unique<TImage>(context.parent);
        image->setGeometry(reader.Bounds({105, 105}));
        if (auto stretch = reader.Bool("Stretch"))
            image->SetStretch(*stretch);
        // A layout without a picture is accepted; a name that SetPicture refuses is reported
        // against the property.
        if (auto picture = reader.String("Picture"); picture && !image->SetPicture(*picture))
            reader.Fail("Picture", kInvalidPropertyValue);
        return image.release();
    });
}
