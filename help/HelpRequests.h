#pragma once

#include <cstdint>

#include "IHelpEngine.h"

class QObject;

// A help context number; 0 means none. Every window, control and menu item
// carries one in its Qt property "HelpContext" (quint32).
using THelpContext = std::uint32_t;

// One request to the help engine for the help file Application->HelpFileName()
// (copied unchanged), with the main window as the requesting window, whatever
// window is active. True when the engine accepted it; false also when there is
// no application object or no help engine.
bool RequestHelp(std::uint16_t command, std::uintptr_t data);

// RequestHelp(HELP_CONTEXT, context).
bool RequestContextHelp(THelpContext context);

// Help > Contents: HELP_CONTENTS with data 0. The result is not looked at.
void HelpContents();

// Help > Search: HELP_PARTIALKEY with the address of a freshly allocated empty
// text, released once the engine has returned. The result is not looked at.
void HelpSearch();

// The context of a control: its own, else that of the nearest control or
// window containing it with a non-zero one; 0 when there is none. The walk
// ends at the control's window (a window's owner does not contain it).
THelpContext FindHelpContext(const QObject* control);

// Context help from a control (the help-kind bitmap button): the context found
// by the walk, requested under the handler guard. False when there is no
// context or the engine refused.
bool RequestContextHelpFrom(QObject* control);
