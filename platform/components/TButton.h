#pragma once

#include <QPushButton>
#include <QString>

#include "platform/layout/ComponentReader.h"

class ComponentRegistry;

// A push button with a caption of its own drawing: an "&" marks the next
// letter as the mnemonic, drawn underlined ("&&" draws one "&"). Default and
// Cancel say which button Enter and Esc press (see DialogKeyFilter). The
// button is drawn as the default one while it has the focus, or, when it is
// the Default button, while the focus is on a control that is not a button.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    void SetOnClick(Handler handler) { onClick_ = std::move(handler); }

    // The letter after a single "&" in the caption, folded to lower case, or a
    // null character when there is none.
    QChar Mnemonic() const { return MnemonicOf(caption_); }
    static QChar MnemonicOf(const QString& caption);
    // The caption as shown, without the mnemonic marks.
    static QString ShownText(const QString& caption);

    bool DrawnAsDefault() const;
    // Where the caption is drawn, in widget coordinates, with the button up.
    virtual QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws what lies on the face: here the caption; `shift` is the offset of
    // a pressed button.
    virtual void PaintFace(QPainter& painter, QPoint shift);
    void PaintCaption(QPainter& painter, const QRect& rect);
    // What a press does: runs the click handler.
    virtual void Pressed();
    QSize CaptionSize() const;

private:
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
    Handler onClick_;
};

// Reads the properties a button and a bitmap button share: place, size,
// Caption, Default, Cancel, Font, Enabled, Visible, TabOrder, TabStop,
// HelpContext, OnClick.
void ReadButtonProperties(TButton& button, ComponentReader& reader);

// Adds the kind "TButton" to the layout loader.
void RegisterTButton(ComponentRegistry& registry);
