#pragma once

class ComponentRegistry;

// Registers every component kind of the platform (label, menu, timer, edit,
// buttons, bevel, panel, image). Each component file pair provides a
// Register<Kind>(ComponentRegistry&) function called from here. The loader
// itself knows no component kind.
void RegisterStandardComponents(ComponentRegistry& registry);
