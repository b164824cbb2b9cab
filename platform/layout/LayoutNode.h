#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

// Stage 1 of loading a window: the layout text as a plain tree, no widgets yet.
//
// File format (JSON):
//   { "kind": "TForm1", "name": "Form1",
//     "properties": { "Caption": "Dovrenix", "ClientWidth": 215, ... },
//     "events":     { "OnCreate": "FormCreate" },
//     "children":   [ { "kind": "TLabel", "name": "Label1", ... }, ... ] }
// Properties and events keep their order from the file.
struct LayoutNode {
    QString kind;
    QString name;
    QList<QPair<QString, QJsonValue>> properties;
    QList<QPair<QString, QString>> events;  // event name -> handler name
    std::vector<LayoutNode> children;
};

// Throws EReadError ("Error reading <name>.<property>: <message>") on malformed
// text or a node without kind or name.
LayoutNode ParseLayoutText(const QByteArray& text);
