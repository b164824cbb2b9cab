#include "HelpRequests.h"

#include <QVariant>
#include <QWidget>
#include <memory>
#include <string>

#include "Application.h"
#include "Form.h"
#include "Guard.h"

bool RequestHelp(std::uint16_t command, std::uintptr_t data) {
    if (!Application)
        return false;
    IHelpEngine* engine = Application->GetServices().help;
    if (!engine)
        return false;
    // The name as it is held, no directory added and its case kept.
    const std::string fileName = Application->HelpFileName();
    QWidget* window = Application->MainForm();
    return engine->WinHelp(window, fileName.c_str(), command, data);
}

bool RequestContextHelp(THelpContext context) {
    return RequestHelp(HELP_CONTEXT, context);
}

void HelpContents() {
    RequestHelp(HELP_CONTENTS, 0);
}

void HelpSearch() {
    // The empty keyword: the terminating zero alone.
    const auto keyword = std::make_unique<char[]>(1);
    RequestHelp(HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(keyword.get()));
}

THelpContext FindHelpContext(const QObject* control) {
    for (const QObject* current = control; current; current = current->parent()) {
        bool ok = false;
        const THelpContext context = current->property("HelpContext").toUInt(&ok);
        if (ok && context != 0)
            return context;
        const auto* widget = qobject_cast<const QWidget*>(current);
        if (widget && widget->isWindow())
            return 0;
    }
    return 0;
}

bool RequestContextHelpFrom(QObject* control) {
    const THelpContext context = FindHelpContext(control);
    if (context == 0)
        return false;
    bool accepted = false;
    RunGuarded([&] { accepted = RequestContextHelp(context); });
    return accepted;
}
