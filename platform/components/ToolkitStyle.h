#pragma once

#include <QProxyStyle>

// The platform's own style, except that the menu bar's extension arrow (shown
// only when the menu does not fit its window) and a line edit's clear button
// (shown only while it holds text) are read when first drawn rather than when
// each widget is made: reading them asks every image-format plugin, which
// loads them all and their libraries. Installed once, before the first window
// is made.
class ToolkitStyle : public QProxyStyle {
public:
    ToolkitStyle() = default;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
