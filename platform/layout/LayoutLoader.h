#pragma once

#include <QByteArray>
#include <QString>

#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

// Stage 2: builds the controls of a parsed layout onto a form. The root node's
// own properties (caption, border, client size, position, font, help context,
// active control, menu) are applied to the form by the form's own reader; its
// children are created through the registry in file order, each nested node
// placed on its parent component; then the work the components left for the
// end (AfterBuild) runs, in the order it was left. Throws EReadError on any fault; the caller
// then discards the half-made form.
void BuildLayoutChildren(const LayoutNode& root, const ComponentRegistry& registry, BuildContext& context);

// Reads a layout resource (e.g. ":/layouts/Form1.json"); throws EReadError when
// it is missing.
QByteArray ReadLayoutResource(const QString& path);
