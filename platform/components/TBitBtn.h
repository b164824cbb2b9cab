#pragma once

#include <QPixmap>
#include <functional>

#include "platform/components/TButton.h"

class ComponentRegistry;

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp };

// A push button with an 18 x 18 picture left of its caption. The kind gives
// the caption, the Default and Cancel flags and the picture; a help-kind
// button asks for context help from itself instead of running a click handler.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    static constexpr int GlyphSize = 18;

    explicit TBitBtn(QWidget* parent = nullptr);

    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);
    // Pixels between the left edge and the picture; -1 centres picture and
    // caption together.
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    // Pixels between the picture and the caption; -1 centres the caption in
    // the space right of the picture.
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    // Layout scale for the picture and the spacings.
    void SetScale(double scale);
    void SetContextHelp(std::function<void(QObject*)> contextHelp) { contextHelp_ = std::move(contextHelp); }

    // The pictures are decoded when first needed (painting or placement),
    // not when the kind or the scale is set.
    const QPixmap& Glyph() const;
    const QPixmap& DisabledGlyph() const;
    QRect GlyphRect() const;
    QRect CaptionRect() const override;

    // Where picture and caption go on a face of the given size.
    struct Arrangement {
        QRect glyph;
        QRect caption;
    };
    static Arrangement Arrange(QSize face, QSize glyph, QSize caption, int margin, int spacing);

    static QString KindCaption(TBitBtnKind kind);

protected:
    void PaintFace(QPainter& painter, QPoint shift) override;
    void Pressed() override;

private:
    Arrangement Current() const;
    void DropGlyphs();
    void LoadGlyphs() const;

    TBitBtnKind kind_ = TBitBtnKind::bkCustom;
    int margin_ = -1;
    int spacing_ = 4;
    double scale_ = 1.0;
    mutable bool glyphsLoaded_ = false;
    mutable QPixmap glyph_;
    mutable QPixmap disabledGlyph_;
    std::function<void(QObject*)> contextHelp_;
};

// Adds the kind "TBitBtn" to the layout loader.
void RegisterTBitBtn(ComponentRegistry& registry);
