#pragma once

#include <QByteArray>
#include <QWidget>
#include <memory>

#include "platform/components/RegisterStandardComponents.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"

// A plain 298 x 213 widget that layout children are built onto through the
// standard component registry, for testing one component kind at a time.
struct ComponentHost {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    ComponentRegistry registry;
    BuildContext context;

    ComponentHost() {
        widget->setObjectName("Host");
        widget->resize(298, 213);
        RegisterStandardComponents(registry);
        context.parent = widget.get();
        context.form = widget.get();
    }

    void Load(const QByteArray& childrenJson) {
        const QByteArray text = R"({"kind": "THost", "name": "Host", "children": [)" + childrenJson + "]}";
        BuildLayoutChildren(ParseLayoutText(text), registry, context);
    }
};
