#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class ComponentRegistry;

// A picture on a form. The only picture this program has is the application
// icon "MAINICON"; an icon is always drawn at the system icon size of 32 x 32
// with its top-left corner at the control's top-left corner, never scaled, so
// Stretch is kept but changes nothing on screen. The control draws no
// background: its parent shows through around the icon and through its
// transparent pixels. It never takes the keyboard focus.
class TImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSystemIconSize = 32;

    explicit TImage(QWidget* parent = nullptr);

    // Names the picture to show; returns false for a name this program does
    // not have. The picture is decoded when first drawn or asked for.
    bool SetPicture(const QString& name);
    const QString& PictureName() const { return pictureName_; }
    const QPixmap& Picture() const;
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch) { stretch_ = stretch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString pictureName_;
    QString picturePath_;
    mutable bool pictureLoaded_ = false;
    mutable QPixmap picture_;
    bool stretch_ = false;
};

// Adds the kind "TImage" to the layout loader.
void RegisterTImage(ComponentRegistry& registry);
