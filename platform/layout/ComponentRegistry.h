#pragma once

#include <QHash>
#include <QString>
#include <functional>

class ComponentReader;
class QObject;
class QWidget;
struct BuildContext;

// Creates one component from its node, parented to the context's parent widget,
// reading its properties and events through the reader. Returns the component;
// the loader then gives it the node's name and checks that every property and
// event was read.
using ComponentFactory = std::function<QObject*(ComponentReader& reader, BuildContext& context)>;

// The component kinds the layout loader knows, filled explicitly at start-up.
// An unknown kind is an EReadError, never a crash.
class ComponentRegistry {
public:
    void Add(const QString& kind, const ComponentFactory& factory) { factories_.insert(kind, factory); }
    const ComponentFactory* Find(const QString& kind) const {
        auto it = factories_.constFind(kind);
        return it == factories_.constEnd() ? nullptr : &it.value();
    }

private:
    QHash<QString, ComponentFactory> factories_;
};
