/*
 * Paints a panel from its edge inward: the outer ring, the inner ring, then the face colour over
 * what is left. One rectangle is passed through these steps by reference and shrinks with each
 * ring, so their order decides where each lands. The setters ask for a repaint only when a value
 * really changes. The loader checks the layout's values before handing them to the setters.
 */
#include "platform/components/TPanel.h"

#include <QPainter>
#include <memory>

#include "platform/Colors.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

namespace {

// The grey is used only when the colour name yields nothing; the two functions below work the same
// way.
QColor ButtonFace() {
    return ColorByName("clBtnFace").value_or(QColor(0xC0, 0xC0, 0xC0));
}
QColor ButtonShadow() {
    return ColorByName("clBtnShadow").value_or(QColor(0x80, 0x80, 0x80));
}
QColor ButtonHighlight() {
    return ColorByName("clBtnHighlight").value_or(QColor(0xFF, 0xFF, 0xFF));
}

// One ring of `width` pixels just inside `rect`, which shrinks by the ring.
// The top row and left column take `topLeft`; the right column and the bottom
// row take `bottomRight`, including the top-right and bottom-left corners.
void DrawFrame(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Stops early when the rectangle is used up: a 5 by 5 one shrinks to 3 by 3, then 1 by 1, then
    // nothing, so a width of 10 draws three rings.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        // One pixel short, because the top-right corner belongs to the right column; the left
        // column below likewise leaves out the bottom-left corner.
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

// Lowered and raised differ only in which colour goes to the top left, as if lit from there. With
// bvNone the rectangle is untouched, so the next ring starts at the same edge.
void DrawBevel(QPainter& painter, QRect& rect, TPanelBevel bevel, int width) {
    if (bevel == TPanelBevel::bvNone)
        return;
    if (bevel == TPanelBevel::bvLowered) {
        DrawFrame(painter, rect, ButtonShadow(), ButtonHighlight(), width);
        return;
    }
    DrawFrame(painter, rect, ButtonHighlight(), ButtonShadow(), width);
}

// A name other than the two tested here gives bvNone.
TPanelBevel ToBevel(const QString& name) {
    if (name == "bvLowered")
        return TPanelBevel::bvLowered;
    if (name == "bvRaised")
        return TPanelBevel::bvRaised;
    return TPanelBevel::bvNone;
}

const std::initializer_list<const char*> kBevelNames = {"bvNone", "bvLowered", "bvRaised"};

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
    if (bevel == bevelOuter_)
        return;
    bevelOuter_ = bevel;
    update();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
    if (bevel == bevelInner_)
        return;
    bevelInner_ = bevel;
    update();
}

void TPanel::SetBevelWidth(int width) {
    // A width below 1 is dropped silently and the earlier one stays, which is why the loader tests
    // the range itself and reports the failure.
    if (width < 1 || width == bevelWidth_)
        return;
    bevelWidth_ = width;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A local copy that the bevels shrink. With the default single raised ring of one pixel, a
    // panel of 185 by 41 leaves 183 by 39 for the face.
    QRect rect = this->rect();
    DrawBevel(painter, rect, bevelOuter_, bevelWidth_);
    DrawBevel(painter, rect, bevelInner_, bevelWidth_);
    // In a small panel the rings may have used up the whole area.
    if (rect.width() > 0 && rect.height() > 0)
        painter.fillRect(rect, ButtonFace());
}

void RegisterTPanel(ComponentRegistry& registry) {
    registry.Add("TPanel", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto panel = std::make_unique<TPanel>(context.parent);
        panel->setGeometry(reader.Bounds({185, 41}));
        if (auto outer = reader.Enum("BevelOuter", kBevelNames))
            panel->SetBevelOuter(ToBevel(*outer));
        if (auto inner = reader.Enum("BevelInner", kBevelNames))
            panel->SetBevelInner(ToBevel(*inner));
        if (auto bevelWidth = reader.Int("BevelWidth")) {
            if (*bevelWidth < 1)
                reader.Fail("BevelWidth", kInvalidPropertyValue);
            panel->SetBevelWidth(*bevelWidth);
        }
        // Kept for the tab order among the panel's siblings; the panel itself is never a tab stop.
        if (auto tabOrder = reader.Int("TabOrder"))
            panel->setProperty("TabOrder", *tabOrder);
        // TabStop set to false is accepted, as it matches how the panel behaves; only true is
        // refused.
        if (auto tabStop = reader.Bool("TabStop"); tabStop && *tabStop)
            reader.Fail("TabStop", kInvalidPropertyValue);
        return panel.release();
    });
}
