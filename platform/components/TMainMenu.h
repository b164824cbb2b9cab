#pragma once

#include <QMenuBar>

class ComponentRegistry;

// The menu bar of a form. Its items are TMenuItem children, nested under it in
// the layout; the form installs the menu its "Menu" property names.
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget* parent = nullptr);
};

// Adds the kind "TMainMenu" to the layout loader.
void RegisterTMainMenu(ComponentRegistry& registry);
