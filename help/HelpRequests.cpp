/*
 * Finds the help context that applies to a control and passes numbered requests on to the engine.
 * The requests go through Request, which asks for the file name and the owner anew each time, so a
 * change of either takes effect at the next request. The context search needs only the Qt parent
 * chain and can be used without an engine.
 */
#include "help/HelpRequests.h"

#include <QVariant>
#include <QWidget>
#include <memory>
#include <utility>

#include "app/Guard.h"

HelpRequests::HelpRequests(IHelpEngine& engine, std::function<std::string()> fileName,
                           std::function<QWidget*()> owner)
    : engine_(engine), fileName_(std::move(fileName)), owner_(std::move(owner)) {}

bool HelpRequests::Request(std::uint16_t command, std::uintptr_t data) const {
    // The name as it is held, no directory added and its case kept.
    const std::string fileName = fileName_();
    // The local string keeps the characters behind c_str() alive until the engine returns.
    return engine_.WinHelp(owner_(), fileName.c_str(), command, data);
}

bool HelpRequests::RequestContext(THelpContext context) const {
    return Request(HELP_CONTEXT, context);
}

void HelpRequests::Contents() const {
    Request(HELP_CONTENTS, 0);
}

void HelpRequests::Search() const {
    // The empty keyword: the terminating zero alone.
    const auto keyword = std::make_unique<char[]>(1);
    Request(HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(keyword.get()));
}

bool HelpRequests::RequestContextFrom(QObject* control) const {
    const THelpContext context = FindHelpContext(control);
    if (context == 0)
        return false;
    // Starts false, so a request that throws before the assignment does not count as accepted.
    bool accepted = false;
    RunGuarded([&] { accepted = RequestContext(context); });
    return accepted;
}

THelpContext FindHelpContext(const QObject* control) {
    for (const QObject* current = control; current; current = current->parent()) {
        bool ok = false;
        // A missing property gives an invalid QVariant: ok is false and the walk goes on, as it
        // does for 0.
        const THelpContext context = current->property("HelpContext").toUInt(&ok);
        if (ok && context != 0)
            return context;
        // Tested after the property, so the window's own context still counts before the walk
        // stops there.
        const auto* widget = qobject_cast<const QWidget*>(current);
        if (widget && widget->isWindow())
            return 0;
    }
    return 0;
}
