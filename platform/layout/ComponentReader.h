#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QJsonValue>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/Fonts.h"
#include "platform/layout/LayoutNode.h"

class ITimerService;
class QWidget;
class QObject;

// A form's event handlers by name; each takes the component that raised the event.
// The application wraps each one in its handler guard before loading.
using Handler = std::function<void(QObject* sender)>;
using HandlerRegistry = QHash<QString, Handler>;

// What stage 2 of the loader hands every component factory. The caller gives
// the handlers, the timer service, the dpi and the context-help call;
// FormWindow::LoadFromLayout sets the form, the parent and the scale.
struct BuildContext {
    QWidget* parent = nullptr;  // the widget visual controls are placed on
    QWidget* form = nullptr;    // the top-level form being built
    const HandlerRegistry* handlers = nullptr;
    ITimerService* timers = nullptr;
    double scale = 1.0;  // layout scale: measured text height / design height
    // The component that nested nodes go into (a menu, a menu item, a panel);
    // null for the form's own children. The loader sets it; factories read it.
    QObject* container = nullptr;
    // Dots per inch to lay the form out for; 0 means the screen's logical dpi.
    int dpi = 0;
    // Asks for context help from a control (the help-kind bitmap button); set by
    // the application, may be empty in tests.
    std::function<void(QObject* control)> contextHelp;
    // Work left until every component of the layout exists (a reference by
    // name to a later component); BuildLayoutChildren runs it at its end.
    std::vector<std::function<void()>>* afterBuild = nullptr;
};

// Runs `work` once the whole layout is built (at once outside a build).
inline void AfterBuild(BuildContext& context, std::function<void()> work) {
    if (!context.afterBuild) {
        work();
        return;
    }
    context.afterBuild->push_back(std::move(work));
}

// Error texts used inside "Error reading %s.%s: %s" (component name, property
// name, message). The messages the loader gives:
//   "Invalid property value"     a value of the wrong JSON type, an integer out of
//                                range, an unknown enumeration or set member, an
//                                unknown colour name
//   "Property does not exist"    a property or event the component does not have
//   "Class <kind> not found"     an unknown component kind (property "kind")
//   "Handler <name> not found"   an event bound to a handler the form lacks
//   "Component <name> not found" ActiveControl, Menu or FocusControl naming no
//                                such component
//   "A component named <name> already exists"  (property "name")
//   "Component kind missing", "Component name missing"  (properties "kind", "name")
//   "Invalid layout text (line L, column C: <what>)"  malformed JSON; the
//                                component and property are "Layout" and "Text"
//   "Not enough timers available"  the timer service refused (property "OnTimer")
//   "Menu item outside a menu"  a TMenuItem not nested in a menu (property "Parent")
//   "Layout resource not found"  ReadLayoutResource; the component is the path
//                                and the property "Text"
inline const char* const kInvalidPropertyValue = "Invalid property value";
inline const char* const kPropertyDoesNotExist = "Property does not exist";

// Reads one node's properties and events during stage 2, with the checks the
// loader promises: a value of the wrong type, an unknown enumeration value or an
// unknown handler throws EReadError naming this component and the property;
// Finish() throws for any property or event that nobody read.
class ComponentReader {
public:
    explicit ComponentReader(const LayoutNode& node, const BuildContext& context);

    const QString& Name() const { return node_.name; }

    std::optional<int> Int(const QString& property);
    std::optional<int> ScaledInt(const QString& property);  // positions and sizes
    std::optional<bool> Bool(const QString& property);
    std::optional<QString> String(const QString& property);
    std::optional<QStringList> StringList(const QString& property);
    std::optional<QString> Enum(const QString& property, std::initializer_list<const char*> allowed);
    // A font object { "Name": ..., "Height": -29, "Style": ["fsBold"], "Color": "clBlack" },
    // mapped to the stand-in faces and scaled.
    // The font's "Color", when given, goes to *color.
    std::optional<QFont> Font(const QString& property, QColor* color = nullptr);
    // The same font object as written, unscaled (a form's own font scales by dpi).
    std::optional<LayoutFont> ReadFont(const QString& property, QColor* color = nullptr);
    // A colour name ("clBtnFace", "clBlack", ...) or "$00BBGGRR".
    std::optional<QColor> Color(const QString& property);
    // A set of names, e.g. ["biSystemMenu", "biMinimize"]; every member must be allowed.
    std::optional<QStringList> Set(const QString& property, std::initializer_list<const char*> allowed);
    // The handler bound to an event, or an empty function when the event is not bound.
    Handler Event(const QString& eventName);

    // Left, Top, Width and Height, scaled; a size not given is `size`, a
    // negative one is invalid.
    QRect Bounds(QSize size);
    // Left and Top of a component without a place on screen: accepted, unused.
    void DesignPosition();
    // HelpContext (not below 0), when given, as the component's property "HelpContext".
    void HelpContext(QObject& component);

    // Work to do once every property has been read and checked (e.g. asking
    // the system for a resource, which a faulty node should not get).
    void OnceRead(std::function<void()> work);
    // Throws EReadError for the first property or event that was not read,
    // then runs the work left by OnceRead. The loader calls it for each node.
    void Finish();

    // Throws EReadError("Error reading <name>.<property>: <message>").
    [[noreturn]] void Fail(const QString& property, const QString& message) const;

private:
    const QJsonValue* Find(const QString& property);
    const LayoutNode& node_;
    const BuildContext& context_;
    QHash<QString, bool> used_;
    std::vector<std::function<void()>> onceRead_;
};
