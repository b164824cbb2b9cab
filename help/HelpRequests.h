#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/IHelpEngine.h"

class QObject;
class QWidget;

// A help context number; 0 means none. Every window, control and menu item
// carries one in its Qt property "HelpContext" (quint32).
using THelpContext = std::uint32_t;

// The program's requests to the help engine: each one for the help file named
// at the time of the request (copied unchanged), with the owner window (the
// main window) as the requesting window, whatever window is active.
class HelpRequests {
public:
    HelpRequests(IHelpEngine& engine, std::function<std::string()> fileName, std::function<QWidget*()> owner);

    // One request; true when the engine accepted it.
    bool Request(std::uint16_t command, std::uintptr_t data) const;
    // Request(HELP_CONTEXT, context).
    bool RequestContext(THelpContext context) const;
    // Help > Contents: HELP_CONTENTS with data 0. The result is not looked at.
    void Contents() const;
    // Help > Search: HELP_PARTIALKEY with the address of a freshly allocated
    // empty text, released once the engine has returned. The result is not
    // looked at.
    void Search() const;
    // Context help from a control (the help-kind bitmap button): the context
    // found by FindHelpContext, requested under the handler guard. False when
    // there is no context or the engine refused.
    bool RequestContextFrom(QObject* control) const;

private:
    IHelpEngine& engine_;
    std::function<std::string()> fileName_;
    std::function<QWidget*()> owner_;
};

// The context of a control: its own, else that of the nearest control or
// window containing it with a non-zero one; 0 when there is none. The walk
// ends at the control's window (a window's owner does not contain it).
THelpContext FindHelpContext(const QObject* control);
