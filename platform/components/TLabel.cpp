#include "platform/components/TLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/ReadError.h"

namespace {

// Height offered when wrapped text is measured: 1048576 pixels, so that the result depends on the
// text and the width, not on this limit.
constexpr int kUnbounded = 1 << 20;

Qt::Alignment HorizontalFlag(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taCenter:
            return Qt::AlignHCenter;
        case TAlignment::taRightJustify:
            return Qt::AlignRight;
        case TAlignment::taLeftJustify:
            break;
    }
    return Qt::AlignLeft;
}

// What is measured: an empty text, or one that draws nothing, counts as one blank.
QString Measured(const QString& drawn) {
    return drawn.isEmpty() ? QStringLiteral(" ") : drawn;
}

// Characters below U+0300 (Latin, no combining mark, nothing written right to
// left) are drawn one after the other, each in its own place.
bool DrawnInOrder(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

// What a change from one line to another repaints, from the baseline origin:
// the ink of both lines from the first character that differs to their ends,
// with a pixel to spare for antialiasing; empty when neither tail draws a
// pixel. None (a whole repaint) when the characters before it may not be
// drawn as they were (a kerned pair or a ligature across it, a script that is
// not drawn in order).
std::optional<QRect> ChangedTail(const QString& before, const QString& after, const QFontMetrics& metrics) {
    if (!DrawnInOrder(before) || !DrawnInOrder(after))
        return std::nullopt;
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    const auto same = static_cast<int>(differ.first - before.begin());
    const int x = metrics.horizontalAdvance(before.left(same));
    if (metrics.horizontalAdvance(before, same) != x || metrics.horizontalAdvance(after, same) != x)
        return std::nullopt;
    const QRect ink =
        metrics.tightBoundingRect(before.mid(same)) | metrics.tightBoundingRect(after.mid(same));
    if (ink.isEmpty())
        return QRect();
    return ink.translated(x, 0).adjusted(-1, -1, 1, 1);
}

}  // namespace

// The caption is still empty here, so an auto-sized label starts one blank wide and one line high.
TLabel::TLabel(QWidget* parent, bool autoSize) : QWidget(parent), autoSize_(autoSize) {
    setFocusPolicy(Qt::NoFocus);
    // Promises Qt that paintEvent fills every pixel, so the background is not erased first. The
    // attribute must stay the opposite of transparent_, or old pixels would show through.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    AdjustBounds();
}

// Walks the caption once, and a marked character is copied as it stands. With marks on, "&Save &&
// E&xit" becomes "Save & Exit" with underlined positions 0 and 8; the doubled mark adds a
// character but no position.
TLabel::DrawnText TLabel::Drawn(const QString& caption, bool showAccelChar) {
    DrawnText drawn;
    if (!showAccelChar) {
        drawn.text = caption;
        return drawn;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            drawn.text += caption[i];
            continue;
        }
        if (i + 1 >= caption.size())
            break;  // a trailing "&" draws nothing
        ++i;
        // The size before the append is the index the character is about to get in the drawn text,
        // not its index in the caption.
        if (caption[i] != '&')
            drawn.underlined.append(static_cast<int>(drawn.text.size()));
        drawn.text += caption[i];
    }
    return drawn;
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_)
        return;
    const auto before = ShownTextForReader();
    if (!isVisible()) {
        // A hidden label is painted whole when shown: nothing to compare, and
        // its font need not be loaded before then.
        caption_ = caption;
        drawnWidth_.reset();
        AdjustBounds();
        TellShownTextChanged(before);
        return;
    }
    const DrawnText drawnBefore = Drawn(caption_, showAccelChar_);
    const int leftBefore = TextLeft();
    const QSize sizeBefore = size();
    caption_ = caption;
    drawnWidth_.reset();
    AdjustBounds();
    RepaintChangedText(drawnBefore, leftBefore, sizeBefore);
    TellShownTextChanged(before);
}

void TLabel::RepaintChangedText(const DrawnText& before, int leftBefore, const QSize& sizeBefore) {
    const DrawnText drawn = Drawn(caption_, showAccelChar_);
    const int left = TextLeft();
    // Only a single line that keeps its place and has no underline is repainted
    // from its first change on; anything else is repainted whole.
    const bool inPlace = !wordWrap_ && size() == sizeBefore && layoutDirection() == Qt::LeftToRight &&
                         before.underlined.isEmpty() && drawn.underlined.isEmpty() && leftBefore == left;
    const QFontMetrics metrics(font());
    const std::optional<QRect> tail = inPlace ? ChangedTail(before.text, drawn.text, metrics) : std::nullopt;
    if (!tail) {
        update();
        return;
    }
    const QRect changed = tail->translated(left, metrics.ascent()) & rect();
    if (!changed.isEmpty())
        update(changed);
}

// Whoever changes the caption, the mark setting or the font must reset drawnWidth_ first, or the
// old width is returned.
int TLabel::DrawnWidth() const {
    if (!drawnWidth_)
        drawnWidth_ = QFontMetrics(font()).horizontalAdvance(Drawn(caption_, showAccelChar_).text);
    return *drawnWidth_;
}

// Can be negative when the text is wider than the label: 40 pixels of text in a width of 30 start
// at -5 when centred and at -10 when right-justified, and the overhang is clipped.
int TLabel::TextLeft() const {
    const int textWidth = DrawnWidth();
    if (alignment_ == TAlignment::taCenter)
        return (width() - textWidth) / 2;
    if (alignment_ == TAlignment::taRightJustify)
        return width() - textWidth;
    return 0;
}

std::optional<QString> TLabel::ShownTextForReader() const {
    // With no reader the accessibility layer is inactive and this costs one test.
    if (!QAccessible::isActive())
        return std::nullopt;
    return ShownText();
}

// Compares shown texts, not captions: going from "&Save" to "Save" with marks on sends no event.
void TLabel::TellShownTextChanged(const std::optional<QString>& before) {
    if (!before || ShownText() == *before)
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TLabel::SetLabelFont(const QFont& font) {
    setFont(font);  // the FontChange event adjusts the bounds
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_)
        return;
    // Both caches stay valid, as neither the width nor the glyphs of the line depend on where it
    // starts.
    alignment_ = alignment;
    update();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == wordWrap_)
        return;
    wordWrap_ = wordWrap;
    AdjustBounds();
    update();
}

void TLabel::SetShowAccelChar(bool show) {
    if (show == showAccelChar_)
        return;
    const auto before = ShownTextForReader();
    showAccelChar_ = show;
    drawnWidth_.reset();
    AdjustBounds();
    update();
    TellShownTextChanged(before);
}

void TLabel::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        drawnWidth_.reset();
        AdjustBounds();
        update();
    }
}

void TLabel::AdjustBounds() {
    if (!autoSize_)
        return;
    const QFontMetrics metrics(font());
    const QString drawn = Drawn(caption_, showAccelChar_).text;
    if (wordWrap_) {
        // Wrapped text keeps the label's width and takes only its height from the text. A width of
        // zero is measured as one pixel.
        const QRect bounds = metrics.boundingRect(
            QRect(0, 0, std::max(1, width()), kUnbounded),
            static_cast<int>(Qt::TextWordWrap | HorizontalFlag(alignment_)), Measured(drawn));
        resize(width(), bounds.height());
        return;
    }
    // The blank is measured apart from DrawnWidth, whose cache must hold the true width of the
    // drawn text, zero when it is empty.
    resize(drawn.isEmpty() ? metrics.horizontalAdvance(Measured(drawn)) : DrawnWidth(), metrics.height());
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const DrawnText drawn = Drawn(caption_, showAccelChar_);
    if (wordWrap_) {
        // Wrapped text leaves the mnemonic to Qt's own drawing, which follows the same rule.
        const int flags = static_cast<int>(Qt::TextWordWrap | HorizontalFlag(alignment_) | Qt::AlignTop) |
                          (showAccelChar_ ? Qt::TextShowMnemonic : 0);
        // Qt reads the marks itself when TextShowMnemonic is set, so it needs the raw caption; the
        // drawn text has already lost them.
        painter.drawText(rect(), flags, showAccelChar_ ? caption_ : drawn.text);
        return;
    }
    const QFontMetrics metrics(font());
    const int x = TextLeft();
    const int baseline = metrics.ascent();
    painter.drawText(QPoint(x, baseline), drawn.text);
    for (int index : drawn.underlined) {
        // The underline starts after the advance of all the text before the character, and is at
        // least one pixel thick.
        const int left = x + metrics.horizontalAdvance(drawn.text.left(index));
        const int charWidth = metrics.horizontalAdvance(drawn.text.mid(index, 1));
        const int y = baseline + metrics.underlinePos();
        painter.fillRect(QRect(left, y, charWidth, std::max(1, metrics.lineWidth())), painter.pen().color());
    }
}

void RegisterTLabel(ComponentRegistry& registry) {
    registry.Add("TLabel", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        // The unique_ptr deletes the half-built label if a read throws. With auto size off,
        // AdjustBounds returns at once in the setters below, so the bounds read next survive them.
        auto label = std::make_unique<TLabel>(context.parent, false);
        label->setGeometry(reader.Bounds({65, 17}));
        if (auto alignment = reader.Enum("Alignment", {"taLeftJustify", "taCenter", "taRightJustify"}))
            label->SetAlignment(*alignment == "taCenter"         ? TAlignment::taCenter
                                : *alignment == "taRightJustify" ? TAlignment::taRightJustify
                                                                 : TAlignment::taLeftJustify);
        if (auto wordWrap = reader.Bool("WordWrap"))
            label->SetWordWrap(*wordWrap);
        if (auto show = reader.Bool("ShowAccelChar"))
            label->SetShowAccelChar(*show);
        if (auto transparent = reader.Bool("Transparent"))
            label->SetTransparent(*transparent);
        QPalette palette = label->palette();
        if (auto color = reader.Color("Color")) {
            palette.setColor(QPalette::Window, *color);
            label->setPalette(palette);
        }
        QColor fontColor;
        if (auto font = reader.Font("Font", &fontColor)) {
            label->SetLabelFont(*font);
            if (fontColor.isValid()) {
                // Fetched again so that the text colour is added to the label's current palette,
                // including a background colour set above.
                palette = label->palette();
                palette.setColor(QPalette::WindowText, fontColor);
                label->setPalette(palette);
            }
        }
        if (auto caption = reader.String("Caption"))
            label->SetCaption(*caption);
        if (auto visible = reader.Bool("Visible"))
            label->setVisible(*visible);
        // The callback keeps a plain pointer, so the label must still exist when it runs. A
        // missing form, an unknown name and the label's own name all fail alike.
        if (auto focusControl = reader.String("FocusControl"))
            AfterBuild(context, [label = label.get(), name = *focusControl, form = context.form] {
                auto* control = form ? form->findChild<QWidget*>(name) : nullptr;
                if (!control || control == label)
                    FailReading(label->objectName(), "FocusControl", "Component " + name + " not found");
                label->SetFocusControl(control);
            });
        // A missing AutoSize counts as true. Turning it on here measures once, with font, caption
        // and wrapping in place.
        label->SetAutoSize(reader.Bool("AutoSize").value_or(true));
        return label.release();
    });
}
