#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/components/FormWindow.h"
#include "platform/components/RegisterStandardComponents.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutNode.h"

class ITimerService;

// Loads layout text into a new top-level form with every standard component
// kind, the given handlers and timer service, laid out for `dpi`.
inline std::unique_ptr<FormWindow> LoadForm(const QByteArray& text, const HandlerRegistry& handlers,
                                            ITimerService* timers, int dpi = 96) {
    ComponentRegistry registry;
    RegisterStandardComponents(registry);
    const LayoutNode root = ParseLayoutText(text);
    auto form = std::make_unique<FormWindow>();
    BuildContext context;
    context.handlers = &handlers;
    context.timers = timers;
    context.dpi = dpi;
    form->LoadFromLayout(root, registry, context);
    return form;
}

// A clock window: form properties, a one-second timer, a two-menu main menu and
// a label at left 32, top 8 in a bold 29-pixel serif. `rootExtra` and
// `labelExtra` are spliced into the property lists of the form and the label.
inline QByteArray ClockLayout(const QString& rootExtra = {}, const QString& labelExtra = {}) {
    QString text = R"({
  "kind": "TForm1", "name": "Form1",
  "properties": { "Caption": "Dovrenix", "BorderStyle": "bsSingle",
    "BorderIcons": ["biSystemMenu", "biMinimize"], "Left": 200, "Top": 99,
    "ClientWidth": 215, "ClientHeight": 49, "Position": "poDesigned", "Color": "clBtnFace",
    "Font": { "Name": "System", "Height": -13, "Style": [], "Color": "clWindowText" },
    "Menu": "MainMenu1", "TextHeight": 16, "HelpContext": 1 ROOT_EXTRA },
  "events": { "OnCreate": "FormCreate" },
  "children": [
    { "kind": "TTimer", "name": "Timer1", "properties": { "Enabled": true, "Interval": 1000 },
      "events": { "OnTimer": "Timer1Timer" } },
    { "kind": "TMainMenu", "name": "MainMenu1", "children": [
      { "kind": "TMenuItem", "name": "File1", "properties": { "Caption": "&File" }, "children": [
        { "kind": "TMenuItem", "name": "SetAlarms1", "properties": { "Caption": "&Set Alarms" },
          "events": { "OnClick": "SetAlarms1Click" } },
        { "kind": "TMenuItem", "name": "N1", "properties": { "Caption": "-" } },
        { "kind": "TMenuItem", "name": "Exit1", "properties": { "Caption": "E&xit" },
          "events": { "OnClick": "Exit1Click" } } ] },
      { "kind": "TMenuItem", "name": "Help1", "properties": { "Caption": "&Help" }, "children": [
        { "kind": "TMenuItem", "name": "Contents1", "properties": { "Caption": "&Contents" } },
        { "kind": "TMenuItem", "name": "Search1", "properties": { "Caption": "&Search" } },
        { "kind": "TMenuItem", "name": "N2", "properties": { "Caption": "-" } },
        { "kind": "TMenuItem", "name": "About1", "properties": { "Caption": "&About" } } ] } ] },
    { "kind": "TLabel", "name": "Label1",
      "properties": { "Left": 32, "Top": 8, "Width": 7, "Height": 32,
        "Font": { "Name": "Times New Roman", "Height": -29, "Style": ["fsBold"], "Color": "clBlack" },
        "Color": "clBtnFace", "Alignment": "taCenter", "AutoSize": true, "WordWrap": false,
        "Caption": "" LABEL_EXTRA } } ] })";
    text.replace("ROOT_EXTRA", rootExtra.isEmpty() ? QString() : ", " + rootExtra);
    text.replace("LABEL_EXTRA", labelExtra.isEmpty() ? QString() : ", " + labelExtra);
    return text.toUtf8();
}

// Handlers for every event the clock layout binds, each counting its calls.
struct ClockHandlers {
    HandlerRegistry registry;
    QHash<QString, int> calls;
    QHash<QString, QObject*> lastSender;

    ClockHandlers() {
        for (const char* name : {"FormCreate", "Timer1Timer", "SetAlarms1Click", "Exit1Click"})
            registry.insert(name, [this, name](QObject* sender) {
                ++calls[name];
                lastSender[name] = sender;
            });
    }
};
