#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/DisplayScaling.h"

namespace {

constexpr int kSystemTextHeight = 16;                // "System" at 96 dpi
constexpr double kSansSerifLineRatio = 13.0 / 11.0;  // "MS Sans Serif": text height per character height
constexpr double kTypicalLineRatio = 1.15;           // line height per pixel size of common sans faces

bool IsSystem(const QString& name) {
    return name.compare("System", Qt::CaseInsensitive) == 0;
}
bool IsSansSerif(const QString& name) {
    return name.compare("MS Sans Serif", Qt::CaseInsensitive) == 0;
}

QFont Face(const LayoutFont& wanted) {
    QFont font(StandInFace(wanted.name));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

int LineHeight(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

}  // namespace

// Each size asked for makes a font engine (a fontconfig match and a FreeType
// face), so the sizes are searched from an estimate instead of counted up
// from 1; line heights never fall as the size grows, which makes the result
// the same as the count.
int PixelSizeForLineHeight(const QFont& font, int height) {
    static QHash<QString, int> cache;
    const QString key = font.key() + "/" + QString::number(height);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    const int limit = 4 * height + 4;
    QHash<int, int> known;
    auto line = [&](int size) {
        auto it = known.constFind(size);
        if (it == known.constEnd())
            it = known.insert(size, LineHeight(font, size));
        return it.value();
    };
    // The first size whose line is taller than wanted (or the last size tried),
    // walked to from a guess at a typical face's line ratio: measuring a size
    // just to make the guess would cost one more engine, often two more steps.
    int above = std::clamp(static_cast<int>(std::lround(height / kTypicalLineRatio)), 1, limit);
    while (above > 1 && line(above - 1) > height) --above;
    while (above < limit && line(above) <= height) ++above;
    const bool noneAbove = line(above) <= height;
    if (!noneAbove && above == 1) {
        cache.insert(key, 1);
        return 1;
    }
    // The smallest size with the tallest line that still fits.
    const int top = noneAbove ? above : above - 1;
    int below = top;
    while (below > 1 && line(below - 1) == line(top)) --below;
    const int best = noneAbove || height - line(below) <= line(above) - height ? below : above;
    cache.insert(key, best);
    return best;
}

namespace {

// Line height per pixel of character height, measured large so that hinting
// does not round it.
double LineRatio(const QFont& face) {
    static QHash<QString, double> cache;
    const QString key = face.family() + (face.bold() ? "/b" : "") + (face.italic() ? "/i" : "");
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    QFont big = face;
    big.setPixelSize(1000);
    const double ratio = QFontMetricsF(big).height() / 1000.0;
    cache.insert(key, ratio);
    return ratio;
}

int PixelSize(double size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

QString StandInFace(const QString& name) {
    static const QHash<QString, QString> faces = {
        {"times new roman", "Liberation Serif"}, {"ms sans serif", "Liberation Sans"},
        {"system", "Liberation Sans"},           {"arial", "Liberation Sans"},
        {"ms serif", "Liberation Serif"},        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    return faces.value(name.toLower(), name);
}

QFont MakeFont(const LayoutFont& wanted, double factor) {
    QFont font = Face(wanted);
    if (IsSystem(wanted.name)) {
        font.setPixelSize(PixelSizeForLineHeight(font, PixelSize(kSystemTextHeight * factor)));
        return font;
    }
    if (wanted.height > 0) {
        font.setPixelSize(PixelSizeForLineHeight(font, PixelSize(wanted.height * factor)));
        return font;
    }
    font.setPixelSize(PixelSize(-wanted.height * factor));
    return font;
}

double TextHeight(const LayoutFont& wanted, double factor) {
    if (IsSystem(wanted.name))
        return kSystemTextHeight * factor;
    if (wanted.height > 0)
        return wanted.height * factor;
    if (IsSansSerif(wanted.name))
        return -wanted.height * kSansSerifLineRatio * factor;
    return -wanted.height * LineRatio(Face(wanted)) * factor;
}

void UseSystemFontForTheApplication() {
    QGuiApplication::setFont(MakeFont(LayoutFont{}, ScreenDpi() / 96.0));
}
