#include "LayoutLoader.h"

#include <QFile>
#include <QWidget>
#include <memory>

#include "Errors.h"

namespace {

void BuildNodes(const std::vector<LayoutNode>& nodes, const ComponentRegistry& registry, BuildContext& context) {
    for (const LayoutNode& node : nodes) {
        ComponentReader reader(node, context);
        const ComponentFactory* factory = registry.Find(node.kind);
        if (!factory)
            reader.Fail("kind", "Class " + node.kind + " not found");
        if (context.form && (context.form->objectName() == node.name || context.form->findChild<QObject*>(node.name)))
            reader.Fail("name", "A component named " + node.name + " already exists");
        std::unique_ptr<QObject> component((*factory)(reader, context));
        if (!component)
            reader.Fail("kind", "Class " + node.kind + " not found");
        component->setObjectName(node.name);
        reader.Finish();
        QObject* made = component.release();  // owned by its Qt parent from here on
        if (node.children.empty())
            continue;
        BuildContext inner = context;
        inner.container = made;
        if (auto* widget = qobject_cast<QWidget*>(made))
            inner.parent = widget;
        BuildNodes(node.children, registry, inner);
    }
}

}  // namespace

void BuildLayoutChildren(const LayoutNode& root, const ComponentRegistry& registry, BuildContext& context) {
    BuildNodes(root.children, registry, context);
}

QByteArray ReadLayoutResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(("Error reading " + path + ".Text: Layout resource not found").toStdString());
    return file.readAll();
}
