/*
 * Lays out one line of text and records each glyph with its font, position and ink box, so that
 * two lines can be compared to find the area to repaint. The constructor fills the list, and
 * ChangedBox compares two such lists through Contains.
 */
#include "platform/components/LineInk.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTextLine>

LineInk::LineInk(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // Glyph positions are given from the line's top; drawText's origin is the baseline.
    const QPointF baseline(0, line.ascent());
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont runFont = run.rawFont();
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QPointF position = positions[i] - baseline;
            glyphs_.append(
                {runFont, indexes[i], position, runFont.boundingRect(indexes[i]).translated(position)});
        }
    }
}

bool LineInk::Contains(const QVector<Glyph>& glyphs, const Glyph& glyph) {
    // Positions must match exactly, so a glyph that merely moved counts as changed.
    for (const Glyph& g : glyphs)
        if (g.index == glyph.index && g.position == glyph.position && g.font == glyph.font)
            return true;
    return false;
}

QRect LineInk::ChangedBox(const LineInk& other) const {
    QRectF box;
    // Both directions are needed: glyphs found only in this line and those found only in the other
    // line both belong to the changed area. From "12:09" to "12:10" with digits of equal width,
    // the box covers the last two.
    for (const Glyph& g : glyphs_)
        if (!Contains(other.glyphs_, g))
            box |= g.ink;
    for (const Glyph& g : other.glyphs_)
        if (!Contains(glyphs_, g))
            box |= g.ink;
    if (box.isNull())
        return {};
    return box.toAlignedRect().adjusted(-1, -1, 1, 1);
}
