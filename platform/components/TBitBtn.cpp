/*
 * Adds a picture to the button face and lays it out beside the caption. Kind and scale changes
 * only empty the picture cache; the next paint or placement query goes through Current, which
 * loads the pictures, scales the distances and lets Arrange compute both rectangles. Painting and
 * the rectangle getters share that path, so the focus frame drawn by the base class follows the
 * caption. The factory sets the scale and help callback, then the kind, then the explicit
 * properties.
 */
#include "platform/components/TBitBtn.h"

#include <QPainter>
#include <cmath>
#include <memory>

#include "platform/components/PngResource.h"
#include "platform/layout/ComponentRegistry.h"

namespace {

const char* GlyphName(TBitBtnKind kind) {
    switch (kind) {
        case TBitBtnKind::bkOK:
            return "ok";
        case TBitBtnKind::bkCancel:
            return "cancel";
        case TBitBtnKind::bkHelp:
            return "help";
        case TBitBtnKind::bkCustom:
            return nullptr;
    }
    return nullptr;
}

// Names other than the three tested, "bkCustom" among them, give the custom kind.
TBitBtnKind ToKind(const QString& name) {
    if (name == "bkOK")
        return TBitBtnKind::bkOK;
    if (name == "bkCancel")
        return TBitBtnKind::bkCancel;
    if (name == "bkHelp")
        return TBitBtnKind::bkHelp;
    return TBitBtnKind::bkCustom;
}

// Left edge of a block of `width` centred in [from, to).
int Centred(int from, int to, int width) {
    // Centred(0, 75, 42) is 16, the odd pixel going to the right. A block wider than the space
    // gives a start left of `from`.
    return from + (to - from - width) / 2;
}

}  // namespace

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

QString TBitBtn::KindCaption(TBitBtnKind kind) {
    switch (kind) {
        case TBitBtnKind::bkOK:
            return QStringLiteral("OK");
        case TBitBtnKind::bkCancel:
            return QStringLiteral("Cancel");
        case TBitBtnKind::bkHelp:
            return QStringLiteral("&Help");
        case TBitBtnKind::bkCustom:
            return {};
    }
    return {};
}

// The custom kind leaves the caption and both flags as they are; the other kinds overwrite all
// three, so a caption set earlier is lost.
void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    if (kind == TBitBtnKind::bkCustom) {
        DropGlyphs();
        return;
    }
    SetCaption(KindCaption(kind));
    SetDefault(kind == TBitBtnKind::bkOK);
    SetCancel(kind == TBitBtnKind::bkCancel);
    DropGlyphs();
}

void TBitBtn::SetMargin(int margin) {
    margin_ = margin;
    update();
}

void TBitBtn::SetSpacing(int spacing) {
    spacing_ = spacing;
    update();
}

void TBitBtn::SetScale(double scale) {
    // Zero or a negative scale would give pictures without a size, so it counts as 1.
    scale_ = scale > 0 ? scale : 1.0;
    DropGlyphs();
}

const QPixmap& TBitBtn::Glyph() const {
    LoadGlyphs();
    return glyph_;
}

const QPixmap& TBitBtn::DisabledGlyph() const {
    LoadGlyphs();
    return disabledGlyph_;
}

void TBitBtn::DropGlyphs() {
    glyphsLoaded_ = false;
    glyph_ = {};
    disabledGlyph_ = {};
    update();
}

void TBitBtn::LoadGlyphs() const {
    if (glyphsLoaded_)
        return;
    // Set before the loading, so that a kind without a picture or a resource that fails to decode
    // is not tried again at each paint. DropGlyphs clears it.
    glyphsLoaded_ = true;
    const char* name = GlyphName(kind_);
    if (!name)
        return;
    // Rounded to whole pixels: a scale of 1.25 gives 22.5 and so 23.
    const int size = static_cast<int>(std::lround(GlyphSize * scale_));
    auto load = [size](const QString& path) {
        QPixmap picture = QPixmap::fromImage(LoadPngResource(path));
        if (!picture.isNull() && picture.width() != size)
            picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture;
    };
    glyph_ = load(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
    disabledGlyph_ = load(QStringLiteral(":/glyphs/%1_disabled.png").arg(QLatin1String(name)));
}

// Pure arithmetic on sizes, with no widget state. A face of 75 x 25, a picture of 18 x 18, a
// caption of 20 x 13, margin -1 and spacing 4 make a block of 42: the picture goes to (16, 3) and
// the caption to (38, 6). With margin 4 and spacing -1 the picture starts at 4, and the caption is
// centred between 22 and 75, again at 38.
TBitBtn::Arrangement TBitBtn::Arrange(QSize face, QSize glyph, QSize caption, int margin, int spacing) {
    const bool hasGlyph = !glyph.isEmpty();
    const bool hasCaption = !caption.isEmpty();
    if (!hasGlyph)
        glyph = QSize(0, 0);
    // With one part missing there is nothing to separate, and a leftover gap would push the other
    // part off centre. A negative spacing stays, as it selects a mode.
    if (!hasGlyph || !hasCaption)
        spacing = spacing < 0 ? spacing : 0;

    int glyphLeft = margin;
    if (margin < 0) {
        const int gap = spacing < 0 ? 0 : spacing;
        glyphLeft = Centred(0, face.width(), glyph.width() + gap + caption.width());
    }
    const int glyphRight = glyphLeft + glyph.width();
    const int captionLeft =
        spacing < 0 ? Centred(glyphRight, face.width(), caption.width()) : glyphRight + spacing;

    Arrangement result;
    result.glyph = QRect(QPoint(glyphLeft, (face.height() - glyph.height()) / 2), glyph);
    result.caption = QRect(QPoint(captionLeft, (face.height() - caption.height()) / 2), caption);
    return result;
}

TBitBtn::Arrangement TBitBtn::Current() const {
    // Negative values select centring and are no lengths, so they pass unscaled; at scale 1.5 a
    // spacing of 4 becomes 6.
    const int margin = margin_ < 0 ? margin_ : static_cast<int>(std::lround(margin_ * scale_));
    const int spacing = spacing_ < 0 ? spacing_ : static_cast<int>(std::lround(spacing_ * scale_));
    const QPixmap& glyph = Glyph();
    return Arrange(size(), glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize(), CaptionSize(),
                   margin, spacing);
}

QRect TBitBtn::GlyphRect() const {
    return Current().glyph;
}

QRect TBitBtn::CaptionRect() const {
    return Current().caption;
}

void TBitBtn::PaintFace(QPainter& painter, QPoint shift) {
    const Arrangement at = Current();
    // A disabled button falls back to the normal picture when its disabled one could not be
    // loaded.
    const QPixmap& picture = isEnabled() || DisabledGlyph().isNull() ? Glyph() : DisabledGlyph();
    if (!picture.isNull())
        painter.drawPixmap(at.glyph.topLeft() + shift, picture);
    PaintCaption(painter, at.caption.translated(shift));
}

// The help kind does not reach the click handler, even when one is set; without a help callback
// its press does nothing.
void TBitBtn::Pressed() {
    if (kind_ != TBitBtnKind::bkHelp) {
        TButton::Pressed();
        return;
    }
    if (contextHelp_)
        contextHelp_(this);
}

void RegisterTBitBtn(ComponentRegistry& registry) {
    registry.Add("TBitBtn", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto button = std::make_unique<TBitBtn>(context.parent);
        button->SetScale(context.scale);
        button->SetContextHelp(context.contextHelp);
        // The kind comes first: it sets the caption and the flags, which
        // explicit properties may then override.
        if (auto kind = reader.Enum("Kind", {"bkCustom", "bkOK", "bkCancel", "bkHelp"}))
            button->SetKind(ToKind(*kind));
        ReadButtonProperties(*button, reader);
        if (auto margin = reader.Int("Margin"))
            button->SetMargin(*margin);
        if (auto spacing = reader.Int("Spacing"))
            button->SetSpacing(*spacing);
        return button.release();
    });
}
