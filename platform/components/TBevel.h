#pragma once

#include <QWidget>

class ComponentRegistry;

enum class TBevelShape { bsBox, bsFrame };
enum class TBevelStyle { bsLowered, bsRaised };

// An etched line drawn on the surface: a box (shadow at the top and left,
// highlight at the bottom and right, or the other way when raised) or a frame
// (a rectangle in one colour with a rectangle in the other one pixel below and
// right of it). It takes no input and never the focus.
class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);

    TBevelShape Shape() const { return shape_; }
    TBevelStyle Style() const { return style_; }
    void SetShape(TBevelShape shape);
    void SetStyle(TBevelStyle style);

    // The button-shadow and button-highlight colours of the palette.
    static QColor ShadowColor();
    static QColor HighlightColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

// Adds the kind "TBevel" to the layout loader.
void RegisterTBevel(ComponentRegistry& registry);
