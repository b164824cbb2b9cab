#include "Fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSystemTextHeight = 16;         // "System" at 96 dpi
constexpr double kSansSerifLineRatio = 13.0 / 11.0;  // "MS Sans Serif": text height per character height

bool IsSystem(const QString& name) { return name.compare("System", Qt::CaseInsensitive) == 0; }
bool IsSansSerif(const QString& name) { return name.compare("MS Sans Serif", Qt::CaseInsensitive) == 0; }

QFont Face(const LayoutFont& wanted) {
    QFont font(StandInFace(wanted.name));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

// The pixel size of `font` whose line height comes nearest to `height`
// (the smaller size on a tie). Line heights of hinted faces move in uneven steps.
int PixelSizeForLineHeight(QFont font, int height) {
    int best = 1;
    int bestError = INT_MAX;
    for (int size = 1; size <= 4 * height + 4; ++size) {
        font.setPixelSize(size);
        const int error = std::abs(QFontMetrics(font).height() - height);
        if (error < bestError) {
            best = size;
            bestError = error;
        }
        if (QFontMetrics(font).height() > height)
            break;
    }
    return best;
}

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

int PixelSize(double size) { return std::max(1, static_cast<int>(std::lround(size))); }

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
