#include "TMainMenu.h"

#include <memory>

#include "ComponentReader.h"
#include "ComponentRegistry.h"

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent) {
    setNativeMenuBar(false);
    setVisible(false);  // until a form installs it
}

void RegisterTMainMenu(ComponentRegistry& registry) {
    registry.Add("TMainMenu", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        // A menu is not a control of the client area: it belongs to the form itself.
        auto menu = std::make_unique<TMainMenu>(context.form ? context.form : context.parent);
        menu->setObjectName(reader.Name());
        // The design position of the menu component has no meaning at run time.
        reader.Int("Left");
        reader.Int("Top");
        reader.Finish();
        return menu.release();
    });
}
