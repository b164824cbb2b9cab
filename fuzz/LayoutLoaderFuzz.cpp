// Fuzz target for the layout loader, both stages: the layout text to a node
// tree, then the tree to a window with the standard components on the
// offscreen platform. Every input must give a window or an EReadError of the
// form "Error reading <component>.<property>: <message>"; any other exception,
// a crash, a sanitizer report, a leak or a hang is a fault.

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "platform/Errors.h"
#include "platform/components/FormWindow.h"
#include "platform/components/ITimerService.h"
#include "platform/components/RegisterStandardComponents.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"

namespace {

class IdleTimer : public ISystemTimer {};

// Hands out timers that never tick: the loader only has to create them.
class IdleTimerService : public ITimerService {
public:
    std::unique_ptr<ISystemTimer> Create(std::uint16_t, std::function<void()>) override {
        return std::make_unique<IdleTimer>();
    }
};

struct Fixture {
    ComponentRegistry registry;
    HandlerRegistry handlers;
    IdleTimerService timers;
};

Fixture* fixture = nullptr;

void CollectHandlers(const LayoutNode& node, HandlerRegistry& handlers) {
    for (const auto& event : node.events) handlers.insert(event.second, [](QObject*) {});
    for (const LayoutNode& child : node.children) CollectHandlers(child, handlers);
}

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "FAULT: %s: %s\n", what, detail.c_str());
    std::abort();
}

// "Error reading <component>.<property>: <message>", where the names may
// themselves hold dots or colons: some dot, then ": " after it, then a message.
void CheckReadError(const EReadError& error) {
    const std::string& m = error.Message();
    const std::string prefix = "Error reading ";
    if (m.rfind(prefix, 0) != 0)
        Fault("EReadError without its prefix", m);
    // A component name is never empty, so the dot comes after its first byte.
    std::size_t dot = m.find('.', prefix.size() + 1);
    if (m.size() <= prefix.size() || dot == std::string::npos)
        Fault("EReadError without a component name", m);
    std::size_t colon = m.find(": ", dot + 1);
    if (colon == std::string::npos || colon + 2 >= m.size())
        Fault("EReadError without a property and message", m);
}

void LoadOnce(const QByteArray& text) {
    LayoutNode root;
    try {
        root = ParseLayoutText(text);
    } catch (const EReadError& e) {
        CheckReadError(e);
        return;
    }
    auto window = std::make_unique<FormWindow>();
    BuildContext context;
    context.handlers = &fixture->handlers;
    context.timers = &fixture->timers;
    try {
        window->LoadFromLayout(root, fixture->registry, context);
    } catch (const EReadError& e) {
        CheckReadError(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    fixture = new Fixture;
    RegisterStandardComponents(fixture->registry);
    // Bind every handler name the shipped layouts use, so that their events load.
    QDirIterator it(":/layouts", {"*.json"});
    while (it.hasNext()) CollectHandlers(ParseLayoutText(ReadLayoutResource(it.next())), fixture->handlers);
    if (fixture->handlers.isEmpty())
        Fault("no shipped layouts found in the resources", "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        LoadOnce(text);
    } catch (const Exception& e) {
        Fault(e.ClassName(), e.Message());
    } catch (const std::exception& e) {
        Fault("std::exception", e.what());
    }
    // Objects a destroyed window handed to deleteLater go now, not at exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
