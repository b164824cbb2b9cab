/*
 * Turns a colour name into a colour by trying the palette roles, then the fixed table, then the
 * hexadecimal form; the first match wins. Both tables are built once, on first use, but a palette
 * colour is read at each call and so follows a palette change. Names must match in exact case.
 */
#include "platform/Colors.h"

#include <QApplication>
#include <QHash>
#include <QPalette>

namespace {

std::optional<QColor> SystemColor(const QString& name) {
    static const QHash<QString, QPair<QPalette::ColorGroup, QPalette::ColorRole>> roles = {
        {"clBtnFace", {QPalette::Active, QPalette::Button}},
        {"clWindowText", {QPalette::Active, QPalette::WindowText}},
        {"clWindow", {QPalette::Active, QPalette::Base}},
        {"clBtnText", {QPalette::Active, QPalette::ButtonText}},
        {"clBtnShadow", {QPalette::Active, QPalette::Dark}},
        {"clBtnHighlight", {QPalette::Active, QPalette::Light}},
        {"clHighlight", {QPalette::Active, QPalette::Highlight}},
        {"clHighlightText", {QPalette::Active, QPalette::HighlightedText}},
        {"clGrayText", {QPalette::Disabled, QPalette::WindowText}},
    };
    auto it = roles.constFind(name);
    if (it == roles.constEnd())
        return std::nullopt;
    return QApplication::palette().color(it->first, it->second);
}

}  // namespace

std::optional<QColor> ColorByName(const QString& name) {
    static const QHash<QString, QRgb> fixed = {
        {"clBlack", 0x000000},  {"clMaroon", 0x800000},  {"clGreen", 0x008000}, {"clOlive", 0x808000},
        {"clNavy", 0x000080},   {"clPurple", 0x800080},  {"clTeal", 0x008080},  {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},     {"clLime", 0x00FF00},  {"clYellow", 0xFFFF00},
        {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},  {"clWhite", 0xFFFFFF},
    };
    if (auto system = SystemColor(name))
        return system;
    auto it = fixed.constFind(name);
    // This QColor constructor ignores the alpha byte, so an entry written without one, such as
    // 0x800000, is opaque.
    if (it != fixed.constEnd())
        return QColor(it.value());
    // Nine characters are the "$" and eight digits; shorter forms are refused.
    if (name.size() == 9 && name.startsWith('$')) {
        bool ok = false;
        const uint bgr = name.mid(1).toUInt(&ok, 16);
        // A top byte other than 00 is refused, not dropped.
        if (!ok || (bgr >> 24) != 0)
            return std::nullopt;
        // Red is the lowest byte: "$00FF8000" gives red 0x00, green 0x80 and blue 0xFF.
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }
    return std::nullopt;
}
