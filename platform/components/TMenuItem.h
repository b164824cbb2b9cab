#pragma once

#include <QAction>

class ComponentRegistry;
class QMenu;

// One item of a main menu: a command, a separator (caption "-") or, when items
// are nested under it, a drop-down menu. "&" in the caption marks the mnemonic
// letter, matched without regard to case; "&&" shows one "&". OnClick runs the
// bound handler with the item as sender.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* parent = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The drop-down menu of the items nested under this one, made on first use.
    QMenu* SubMenu(QWidget* menuParent);

private:
    QString caption_;
};

// Adds the kind "TMenuItem" to the layout loader.
void RegisterTMenuItem(ComponentRegistry& registry);
