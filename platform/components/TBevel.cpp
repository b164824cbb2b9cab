/*
 * Paints an etched box or frame from one-pixel filled strips and gives the layout loader a factory
 * for it. The setters store a value and schedule a repaint; painting then takes the colour pair
 * from the style and the geometry from the shape. Both colours are looked up anew at each paint,
 * with fixed greys as fallback.
 */
#include "platform/components/TBevel.h"

#include <QPainter>
#include <memory>

#include "platform/Colors.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

namespace {

// One-pixel outline of `rect` (inclusive edges), top and left in `topLeft`,
// bottom and right in `bottomRight`.
void Outline(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    // For an empty rectangle right() lies left of left(), so without this test a strip would be
    // drawn outside it.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    // Drawn after the top and left strips, so the top-right and bottom-left corner pixels end in
    // `bottomRight`.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

}  // namespace

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor TBevel::ShadowColor() {
    return ColorByName("clBtnShadow").value_or(QColor(0x80, 0x80, 0x80));
}

QColor TBevel::HighlightColor() {
    return ColorByName("clBtnHighlight").value_or(QColor(0xFF, 0xFF, 0xFF));
}

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style) {
    style_ = style;
    update();
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool lowered = style_ == TBevelStyle::bsLowered;
    const QColor first = lowered ? ShadowColor() : HighlightColor();
    const QColor second = lowered ? HighlightColor() : ShadowColor();
    if (shape_ == TBevelShape::bsBox) {
        Outline(painter, rect(), first, second);
        return;
    }
    // The second line first, so the first one lies over it where they cross.
    const QRect line(0, 0, width() - 1, height() - 1);
    // The outline is one pixel smaller than the widget to leave room for its shifted copy: at
    // width 50 it covers columns 0 to 48 and the copy 1 to 49.
    Outline(painter, line.translated(1, 1), second, second);
    Outline(painter, line, first, first);
}

void RegisterTBevel(ComponentRegistry& registry) {
    registry.Add("TBevel", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto bevel = std::make_unique<TBevel>(context.parent);
        bevel->setGeometry(reader.Bounds({50, 50}));
        if (auto shape = reader.Enum("Shape", {"bsBox", "bsFrame"}))
            bevel->SetShape(*shape == "bsFrame" ? TBevelShape::bsFrame : TBevelShape::bsBox);
        if (auto style = reader.Enum("Style", {"bsLowered", "bsRaised"}))
            bevel->SetStyle(*style == "bsRaised" ? TBevelStyle::bsRaised : TBevelStyle::bsLowered);
        // Until here the unique_ptr would delete the bevel if a reader call threw.
        return bevel.release();
    });
}
