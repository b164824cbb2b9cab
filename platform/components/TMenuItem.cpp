/*
 * Builds menu items as actions and hangs each on the menu bar or on the drop-down menu of the item
 * that contains it. The loader sets an item's properties first and adds it to its menu last.
 * SubMenu creates a drop-down when the first nested item arrives, so an item with nothing under it
 * stays a plain command or separator.
 */
#include "platform/components/TMenuItem.h"

#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

TMenuItem::TMenuItem(QObject* parent) : QAction(parent) {
    setProperty("HelpContext", QVariant::fromValue<quint32>(0));
    // Keeps Qt on macOS from moving an item to the application menu because of its text.
    setMenuRole(QAction::NoRole);
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    // Set on every call, so a later ordinary caption turns a separator back into a command.
    // Caption() still returns "-" for a separator, though the action's text is empty.
    setSeparator(caption == "-");
    setText(caption == "-" ? QString() : caption);
}

QMenu* TMenuItem::SubMenu(QWidget* menuParent) {
    if (menu())
        return menu();
    // setMenu does not take ownership, so menuParent is what deletes the submenu.
    auto* submenu = new QMenu(menuParent);
    submenu->setObjectName(objectName() + "Menu");
    setMenu(submenu);
    return submenu;
}

namespace {

// The widget a nested item's drop-down menu belongs to, for its ownership.
QWidget* MenuParentOf(QObject* container) {
    // For an item nested several levels deep, the walk passes the items above it and stops at the
    // first widget.
    for (QObject* object = container; object; object = object->parent())
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget;
    return nullptr;
}

}  // namespace

void RegisterTMenuItem(ComponentRegistry& registry) {
    registry.Add("TMenuItem", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto* bar = qobject_cast<QMenuBar*>(context.container);
        auto* owner = qobject_cast<TMenuItem*>(context.container);
        if (!bar && !owner)
            reader.Fail("Parent", "Menu item outside a menu");
        auto item = std::make_unique<TMenuItem>(context.container);
        item->SetCaption(reader.String("Caption").value_or(QString()));
        if (auto enabled = reader.Bool("Enabled"))
            item->setEnabled(*enabled);
        if (auto visible = reader.Bool("Visible"))
            item->setVisible(*visible);
        if (auto checked = reader.Bool("Checked")) {
            // Checked set to false leaves the item uncheckable, not merely unchecked.
            item->setCheckable(*checked);
            item->setChecked(*checked);
        }
        reader.HelpContext(*item);
        if (Handler onClick = reader.Event("OnClick")) {
            TMenuItem* sender = item.get();
            // The item is also the context object, so the connection ends with it and the captured
            // sender stays valid.
            QObject::connect(item.get(), &QAction::triggered, item.get(),
                             [onClick, sender] { onClick(sender); });
        }
        // An item's own drop-down menu is made when its first item is added.
        if (bar)
            bar->addAction(item.get());
        else
            owner->SubMenu(MenuParentOf(context.container))->addAction(item.get());
        return item.release();
    });
}
