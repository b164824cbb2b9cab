#pragma once

#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

class QFont;
class QPaintDevice;

// One line of text as QPainter::drawText lays it out from a baseline origin:
// each glyph, where it lands and the box its pixels may cover. Comparing the
// ink of two texts gives the box a change from one to the other repaints, so
// that a clock whose seconds change redraws the last digits only.
class LineInk {
public:
    LineInk() = default;
    LineInk(const QString& text, const QFont& font, QPaintDevice* device);

    // The box, in pixels from the baseline origin, that covers every glyph of
    // either line not drawn identically (same glyph of the same font at the same
    // place) in the other, with a pixel to spare for antialiasing. Empty when
    // both lines draw the same pixels.
    QRect ChangedBox(const LineInk& other) const;

private:
    struct Glyph {
        QRawFont font;
        quint32 index = 0;
        QPointF position;
        QRectF ink;
    };
    static bool Contains(const QVector<Glyph>& glyphs, const Glyph& glyph);

    QVector<Glyph> glyphs_;
};
