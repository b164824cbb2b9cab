#pragma once

#include <QFont>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

#include "LayoutNode.h"

class ITimerService;
class QWidget;
class QObject;

// A form's event handlers by name; each takes the component that raised the event.
// The application wraps each one in its handler guard before loading.
using Handler = std::function<void(QObject* sender)>;
using HandlerRegistry = QHash<QString, Handler>;

// What stage 2 of the loader hands every component factory.
struct BuildContext {
    QWidget* parent = nullptr;            // the widget visual controls are placed on
    QWidget* form = nullptr;              // the top-level form being built
    const HandlerRegistry* handlers = nullptr;
    ITimerService* timers = nullptr;
    double scale = 1.0;                   // layout scale: measured text height / design height
    // Asks for context help from a control (the help-kind bitmap button); set by
    // the application, may be empty in tests.
    std::function<void(QObject* control)> contextHelp;
};

// Error texts used inside "Error reading %s.%s: %s".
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
    const QString& Kind() const { return node_.kind; }
    const LayoutNode& Node() const { return node_; }

    std::optional<int> Int(const QString& property);
    std::optional<int> ScaledInt(const QString& property);  // positions and sizes
    std::optional<bool> Bool(const QString& property);
    std::optional<QString> String(const QString& property);
    std::optional<QStringList> StringList(const QString& property);
    std::optional<QString> Enum(const QString& property, std::initializer_list<const char*> allowed);
    // A font object { "Name": ..., "Height": -29, "Style": ["fsBold"], "Color": "clBlack" },
    // mapped to the stand-in faces and scaled.
    std::optional<QFont> Font(const QString& property);
    // The handler bound to an event, or an empty function when the event is not bound.
    Handler Event(const QString& eventName);

    // Throws EReadError for the first property or event that was not read.
    void Finish();

    // Throws EReadError("Error reading <name>.<property>: <message>").
    [[noreturn]] void Fail(const QString& property, const QString& message) const;

private:
    const QJsonValue* Find(const QString& property);
    const LayoutNode& node_;
    const BuildContext& context_;
    QHash<QString, bool> used_;
};
