#include "TImage.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <memory>

#include "ComponentReader.h"
#include "ComponentRegistry.h"
#include "PngResource.h"

namespace {

// The pictures a layout can name, and the resource that holds each.
const QHash<QString, QString>& PictureResources() {
    static const QHash<QString, QString> resources = {
        {"MAINICON", ":/icon/mainicon-32.png"},
    };
    return resources;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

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
        image->setObjectName(reader.Name());
        const int left = reader.ScaledInt("Left").value_or(0);
        const int top = reader.ScaledInt("Top").value_or(0);
        const int width = reader.ScaledInt("Width").value_or(105);
        const int height = reader.ScaledInt("Height").value_or(105);
        if (width < 0 || height < 0)
            reader.Fail(width < 0 ? "Width" : "Height", kInvalidPropertyValue);
        image->setGeometry(left, top, width, height);
        if (auto stretch = reader.Bool("Stretch"))
            image->SetStretch(*stretch);
        if (auto picture = reader.String("Picture"); picture && !image->SetPicture(*picture))
            reader.Fail("Picture", kInvalidPropertyValue);
        reader.Finish();
        return image.release();
    });
}
