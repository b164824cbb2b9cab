#pragma once

#include <QFont>
#include <QString>

// A font as a layout names it: the original face name, the height (negative:
// character height in pixels, positive: cell height in pixels) and the style.
struct LayoutFont {
    QString name = "System";
    int height = -13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The faces that answer for the ones the layouts name, on this system:
// "Times New Roman" -> Liberation Serif, "MS Sans Serif" and "Arial" ->
// Liberation Sans, "Courier New" -> Liberation Mono, "System" -> Liberation
// Sans at the size whose text height is 16 pixels at 96 dpi. Other names are
// passed to Qt as they are.
QString StandInFace(const QString& name);

// The pixel size at which `font` has the line height nearest to `height`
// (the smaller size on a tie).
int PixelSizeForLineHeight(const QFont& font, int height);

// The font to draw with, at `factor` times its design size (dpi / 96 for a
// form's font, the layout scale for a control's own font).
QFont MakeFont(const LayoutFont& wanted, double factor);

// The text height (of "0": ascent plus descent) the font has at `factor`
// times its design size, as a real number so that ratios of it are exact:
// "System" 16, "MS Sans Serif" 13 for height -11 (in proportion for other
// heights), other faces their stand-in's line height, each times `factor`.
// This is the height the layout scaling rule compares with the design height.
double TextHeight(const LayoutFont& wanted, double factor);

// Makes the system font's stand-in at the screen's scale the application font:
// menus, message boxes and every window without a font of its own use it, as
// the clock window's menu bar does, and a text field, which lays its empty
// text out in the application font before it takes its window's, needs no
// other face. Needs the application object.
void UseSystemFontForTheApplication();
