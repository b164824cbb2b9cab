#pragma once

#include <QColor>
#include <QString>
#include <optional>

// A colour as a layout names it: a system colour ("clBtnFace", "clWindowText",
// "clWindow", "clBtnText", "clBtnShadow", "clBtnHighlight", "clHighlight",
// "clHighlightText", "clGrayText"), taken from the application palette, a fixed
// colour ("clBlack", "clWhite", "clMaroon", ... "clAqua") or "$00BBGGRR".
// An unknown name gives nothing.
std::optional<QColor> ColorByName(const QString& name);
