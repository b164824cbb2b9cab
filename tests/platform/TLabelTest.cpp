/*
 * Checks how a label turns its caption into drawn text, how it sizes itself and how much of it is
 * repainted when the caption changes. Apart from the table test of the ampersand rule, each test
 * loads the clock form and uses its label or places another in its client area. Pixels are read in
 * two ways: Shown takes what the window has accumulated through its repaints, while Render draws
 * the label afresh into an image. Qt delivers repaints through the event loop, so events are
 * processed before paints are counted or the window is read.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "platform/components/TLabel.h"
#include "tests/support/FormLoading.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/doubles/FakeTimerService.h"

namespace {

// What the window shows of a widget once the pending repaints are done: its
// part of the window's backing store, as the repaints so far have left it.
QImage Shown(QWidget& widget) {
    // Carries out queued repaints first; without this the image could still show the previous
    // caption.
    QApplication::processEvents();
    QWidget* window = widget.window();
    // The label's rectangle in window coordinates, used to crop the grabbed window. It is applied
    // to image pixels directly, so it counts on a device pixel ratio of 1.
    const QRect area(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return window->screen()->grabWindow(window->winId()).toImage().copy(area);
}

// The order of the members matters: form is loaded with the registry and the timers, and label
// refers into form. Destruction runs the other way, so the form goes before the services it was
// given.
struct ClockWindow {
    FakeTimerService timers;
    ClockHandlers handlers;
    std::unique_ptr<FormWindow> form = LoadForm(ClockLayout(), handlers.registry, &timers);
    TLabel& label = form->Component<TLabel>("Label1");
};

QImage Render(TLabel& label) {
    QImage image(label.size(), QImage::Format_ARGB32);
    // Magenta marks the pixels that the label leaves unpainted.
    image.fill(Qt::magenta);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no background of its own
    return image;
}

TEST(TLabel, DrawnTextFollowsTheAmpersandRule) {
    struct Case {
        const char* caption;
        bool showAccelChar;
        const char* drawn;
        QVector<int> underlined;
    };
    // In "a&&&b" the first two ampersands give one literal "&", and the third underlines the "b",
    // which is at index 2 of "a&b". Indices count in the drawn text and not in the caption. A
    // single ampersand at the end vanishes, and with showAccelChar off nothing is interpreted.
    const Case cases[] = {
        {"12:34:56", true, "12:34:56", {}}, {"a&bc", true, "abc", {1}},  {"&&x", true, "&x", {}},
        {"a&&&b", true, "a&b", {2}},        {"&", true, "", {}},         {"x&", true, "x", {}},
        {"&a&b", true, "ab", {0, 1}},       {"a&bc", false, "a&bc", {}},
    };
    for (const Case& c : cases) {
        const TLabel::DrawnText drawn = TLabel::Drawn(c.caption, c.showAccelChar);
        EXPECT_EQ(drawn.text, c.drawn) << c.caption;
        EXPECT_EQ(drawn.underlined, c.underlined) << c.caption;
    }
}

TEST(TLabel, AutoSizeKeepsLeftAndTopAsTheTextWidensAndNarrows) {
    ClockWindow window;
    EXPECT_EQ(window.label.font().family(), "Liberation Serif");
    EXPECT_TRUE(window.label.font().bold());
    EXPECT_EQ(window.label.font().pixelSize(), 29);
    const QFontMetrics metrics(window.label.font());
    // "1:02:03" comes back after a longer text to test narrowing as well as widening. "" and "&"
    // both draw nothing, while "W&W" is measured as "WW".
    for (const char* text : {"1:02:03", "12:02:03 PM", "1:02:03", "9:59:59 AM", "", "&", "&&", "W&W"}) {
        window.label.SetCaption(text);
        const QString drawn = TLabel::Drawn(text, true).text;
        EXPECT_EQ(window.label.pos(), QPoint(32, 8)) << text;
        // A label with nothing to draw takes the width of one space, so it never shrinks to zero.
        EXPECT_EQ(window.label.width(), metrics.horizontalAdvance(drawn.isEmpty() ? QString(" ") : drawn))
            << text;
        EXPECT_EQ(window.label.height(), metrics.height()) << text;
    }
}

TEST(TLabel, SameTextChangesAndRepaintsNothing) {
    ClockWindow window;
    window.form->show();
    window.label.SetCaption("10:11:12");
    // Lets the first showing and its paint pass before the counter is attached, so that only later
    // paints are counted.
    QApplication::processEvents();
    PaintCounter paints(&window.label);
    const QRect before = window.label.geometry();
    window.label.SetCaption("10:11:12");
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(window.label.geometry(), before);
    window.label.SetCaption("10:11:13");
    QApplication::processEvents();
    // At least one, since Qt may split a repaint or deliver more than one.
    EXPECT_GE(paints.count, 1) << "a new text is repainted";
}

TEST(TLabel, NewTextRepaintsTheChangedGlyphsOnlyAndLooksAsAWholeRepaint) {
    ClockWindow window;
    // A left-aligned italic label of fixed size: its glyphs overhang their
    // neighbours, pairs are kerned, a change may move the glyphs after it or
    // those before it (a mark, a script written right to left).
    TLabel italic(window.form->ClientArea());
    QFont italicFont = window.label.font();
    italicFont.setItalic(true);
    italic.SetLabelFont(italicFont);
    // Turned off before the geometry is set, so that captions do not resize the label away from
    // 180 by 40.
    italic.SetAutoSize(false);
    italic.setGeometry(0, 0, 180, 40);
    window.form->show();
    struct Case {
        const char* name;
        TLabel* label;
        const char* from;
        const char* to;
        double widestShare;   // of the label's width that may be repainted
        double tallestShare;  // of its height
    };
    // The shares are upper limits: for a label 100 pixels wide, 0.2 allows a painted area of at
    // most 20. With 1.0 the whole label may be painted, and the case rests on the pixel
    // comparison.
    const Case cases[] = {
        {"last digit", &window.label, "12:34:56", "12:34:57", 0.2, 0.7},
        {"minute and seconds", &window.label, "12:34:59", "12:35:00", 0.6, 0.7},
        {"digit before a designator", &window.label, "12:34:56 PM", "12:34:57 PM", 0.5, 0.8},
        {"designator", &window.label, "11:59:59 AM", "12:00:00 PM", 1.0, 1.0},
        {"wider text: the label grows", &window.label, "9:59:59", "10:00:00", 1.0, 1.0},
        {"overhanging neighbours", &italic, "fff", "fjf", 1.0, 1.0},
        {"kerned pair", &italic, "AVA", "AWA", 1.0, 1.0},
        {"glyphs after a change move", &italic, "Wolf 1", "Wolff 1", 1.0, 1.0},
        {"shorter", &italic, "12:00:00", "12:00", 1.0, 1.0},
        {"combining mark", &italic, "12:00 e", "12:00 e\u0301", 1.0, 1.0},
        {"right to left", &italic, "12 \u05d0\u05d1\u05d2", "12 \u05d0\u05d1\u05d3", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        // The two labels overlap: only the one under test is shown.
        italic.setVisible(c.label == &italic);
        window.label.setVisible(c.label == &window.label);
        // Brings the old caption fully onto the window before counting starts, so that the counter
        // sees nothing but the change.
        c.label->SetCaption(c.from);
        c.label->repaint();
        Shown(*c.label);
        PaintCounter paints(c.label);
        c.label->SetCaption(c.to);
        const QImage changed = Shown(*c.label);
        EXPECT_GE(paints.count, 1) << c.name;
        // Compared with the label's size after the change, and taken over the bounding box of
        // everything painted, so two small areas far apart count as one wide one.
        EXPECT_LE(paints.painted.boundingRect().width(), c.widestShare * c.label->width()) << c.name;
        EXPECT_LE(paints.painted.boundingRect().height(), c.tallestShare * c.label->height()) << c.name;
        // A forced repaint of the whole label gives the reference image. Remains of old glyphs, or
        // new ones clipped by a partial repaint, would differ from it.
        c.label->repaint();
        EXPECT_EQ(changed, Shown(*c.label)) << c.name << ": the pixels differ from a whole repaint";
    }
}

TEST(TLabel, AmpersandIsNotDrawnAndUnderlinesTheNextCharacter) {
    ClockWindow window;
    TLabel plain(window.form->ClientArea());
    plain.setFont(window.label.font());
    plain.SetShowAccelChar(false);
    struct Case {
        const char* withMnemonic;
        const char* plainText;
        bool underlined;
    };
    // "1&0:00" draws "10:00" with a line under the 0, whereas "1&&0" draws a literal ampersand and
    // no line.
    const Case cases[] = {{"1&0:00", "10:00", true}, {"1&&0", "1&0", false}};
    for (const Case& c : cases) {
        window.label.SetCaption(c.withMnemonic);
        plain.SetCaption(c.plainText);
        // Rows are compared one by one below, which makes sense only for images of equal size.
        ASSERT_EQ(window.label.size(), plain.size()) << c.withMnemonic;
        const QImage drawn = Render(window.label);
        const QImage reference = Render(plain);
        // The text starts at the top of the label, so the font's ascent is the row of the
        // baseline: glyph differences would show above it, the underline below.
        const int baseline = QFontMetrics(window.label.font()).ascent();
        int differingRowsAbove = 0;
        int differingRowsBelow = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            // ARGB32 uses four bytes for each pixel, so a row has no padding bytes that could
            // differ by chance.
            const bool same = memcmp(drawn.constScanLine(y), reference.constScanLine(y),
                                     static_cast<size_t>(drawn.bytesPerLine())) == 0;
            if (!same)
                ++(y < baseline ? differingRowsAbove : differingRowsBelow);
        }
        EXPECT_EQ(differingRowsAbove, 0) << c.withMnemonic << ": the glyphs are the plain text's";
        EXPECT_EQ(differingRowsBelow > 0, c.underlined) << c.withMnemonic;
    }
}

TEST(TLabel, OpaqueLabelPaintsTheButtonFace) {
    ClockWindow window;
    window.label.SetCaption("1");
    const QImage image = Render(window.label);
    // The corner pixel lies outside the glyph and so shows the background alone. Once the label is
    // transparent, the magenta fill remains there.
    EXPECT_EQ(image.pixelColor(0, 0), QApplication::palette().color(QPalette::Button));
    window.label.SetTransparent(true);
    EXPECT_EQ(Render(window.label).pixelColor(0, 0), QColor(Qt::magenta));
}

TEST(TLabel, TextWiderThanTheClientAreaIsCutOffAndTheWindowDoesNotGrow) {
    ClockWindow window;
    window.form->show();
    window.label.SetCaption("1:02:03");
    QApplication::processEvents();
    const QSize formSize = window.form->size();
    window.label.SetCaption("12:34:56 in the afternoon");
    QApplication::processEvents();
    // Makes sure that the text really is too wide; otherwise the checks below would prove nothing.
    ASSERT_GT(window.label.width(), 183);
    EXPECT_EQ(window.form->size(), formSize);
    EXPECT_EQ(window.form->ClientArea()->size(), QSize(215, 49));
    // 183 is the client width of 215 less the label's left edge at 32: the parent clips the rest.
    EXPECT_EQ(window.label.visibleRegion().boundingRect().width(), 183);
}

TEST(TLabel, WordWrapKeepsTheWidthAndGrowsDown) {
    ClockWindow window;
    TLabel label(window.form->ClientArea());
    label.SetWordWrap(true);
    // Width and wrapping are set before the caption, so the text is broken at 60 pixels and the
    // height of 10 has to grow.
    label.setGeometry(10, 10, 60, 10);
    label.SetCaption("one two three four five six");
    EXPECT_EQ(label.width(), 60);
    EXPECT_EQ(label.pos(), QPoint(10, 10));
    // A lower bound, since the exact number of lines depends on the font.
    EXPECT_GE(label.height(), 3 * QFontMetrics(label.font()).height());
}

}  // namespace
