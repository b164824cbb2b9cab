/*
 * Builds the components of a parsed layout, depth first and in file order. BuildNodes creates,
 * names and checks a component before it descends to its children with an adjusted copy of the
 * context. Work that must wait for the whole tree collects in one list, run by BuildLayoutChildren
 * at the end.
 */
#include "platform/layout/LayoutLoader.h"

#include <QFile>
#include <QWidget>
#include <memory>

#include "platform/layout/ReadError.h"

namespace {

// Points the context's left work at a list of its own for one build, and back.
class LeftWork {
public:
    LeftWork(BuildContext& context, std::vector<std::function<void()>>* list)
        : context_(context), callers_(context.afterBuild) {
        context_.afterBuild = list;
    }
    // Runs on a throw too, so the caller's context never keeps a pointer to the finished build's
    // local list.
    ~LeftWork() { context_.afterBuild = callers_; }
    LeftWork(const LeftWork&) = delete;
    LeftWork& operator=(const LeftWork&) = delete;

private:
    BuildContext& context_;
    std::vector<std::function<void()>>* callers_;
};

void BuildNodes(const std::vector<LayoutNode>& nodes, const ComponentRegistry& registry,
                BuildContext& context) {
    for (const LayoutNode& node : nodes) {
        ComponentReader reader(node, context);
        const ComponentFactory* factory = registry.Find(node.kind);
        if (!factory)
            reader.Fail("kind", "Class " + node.kind + " not found");
        // findChild searches all levels below the form, so names must be unique across the tree,
        // not just among siblings.
        if (context.form &&
            (context.form->objectName() == node.name || context.form->findChild<QObject*>(node.name)))
            reader.Fail("name", "A component named " + node.name + " already exists");
        std::unique_ptr<QObject> component((*factory)(reader, context));
        if (!component)
            reader.Fail("kind", "Class " + node.kind + " not found");
        // The one place a component gets its name and its unread properties checked.
        component->setObjectName(node.name);
        // Until this passes, the unique_ptr deletes the component on a throw. The name is already
        // set, so work left by OnceRead can see it.
        reader.Finish();
        QObject* made = component.release();  // owned by its Qt parent from here on
        if (node.children.empty())
            continue;
        BuildContext inner = context;
        inner.container = made;
        // Children of a non-widget keep the outer parent widget; only container changes.
        if (auto* widget = qobject_cast<QWidget*>(made))
            inner.parent = widget;
        BuildNodes(node.children, registry, inner);
    }
}

}  // namespace

void BuildLayoutChildren(const LayoutNode& root, const ComponentRegistry& registry, BuildContext& context) {
    std::vector<std::function<void()>> afterBuild;
    {
        const LeftWork collecting(context, &afterBuild);
        BuildNodes(root.children, registry, context);
    }
    for (const auto& work : afterBuild) work();
}

QByteArray ReadLayoutResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailReading(path, "Text", "Layout resource not found");
    return file.readAll();
}
