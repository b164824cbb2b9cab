#include "platform/services/ModuleHelpEngine.h"

#include <dlfcn.h>

#include <QFile>
#include <QThread>

#include "platform/services/CompanionFolders.h"
#include "platform/services/FreeDescriptors.h"
#include "platform/services/HelpEngineModule.h"
#include "platform/services/IMessageBox.h"

namespace {

// What a help request may need at once: the help engine runs work on a pool
// of up to one thread per core, and each new thread's event loop takes a
// descriptor (GLib's or Qt's own dispatcher alike) or aborts the program
// without one; then the help files, the module and the plug-ins it loads.
// Measured on 15 cores: 8 pooled threads and 10 descriptors in all for F1.
int DescriptorsForAHelpRequest() {
    constexpr int Files = 8;
    return QThread::idealThreadCount() + Files;
}

QString LastLoaderError() {
    const char* error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QStringLiteral("unknown error");
}

}  // namespace

ModuleHelpEngine::ModuleHelpEngine(IMessageBox& messages) : messages_(messages) {}

ModuleHelpEngine::ModuleHelpEngine(IMessageBox& messages, QStringList folders)
    : messages_(messages), folders_(std::move(folders)) {}

// The engine is deleted while its module is loaded: the module is never unloaded.
ModuleHelpEngine::~ModuleHelpEngine() = default;

bool ModuleHelpEngine::WinHelp(QWidget* window, const char* fileName, std::uint16_t command,
                               std::uintptr_t data) {
    if (reporting_)
        return false;
    if (command == HELP_QUIT)
        return engine_ ? engine_->WinHelp(window, fileName, command, data) : true;
    if (!CanOpenDescriptors(DescriptorsForAHelpRequest())) {
        Report(window, QStringLiteral("The help cannot be shown: too many files are open."));
        return false;
    }
    if (!engine_ && !Load(window))
        return false;
    return engine_->WinHelp(window, fileName, command, data);
}

bool ModuleHelpEngine::Load(QWidget* requester) {
    if (!folders_)
        folders_ = CompanionFolders::Default();
    const QString name = QLatin1String(kHelpEngineModuleName);
    const QString path = CompanionFolders::Find(*folders_, name);
    if (path.isEmpty()) {
        ReportNotLoaded(requester, QStringLiteral("%1 is in none of the folders %2")
                                       .arg(name, folders_->join(QStringLiteral(", "))));
        return false;
    }
    // Loaded once and kept: the engine's classes and the Qt plug-ins it
    // loads live in it until the process ends.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        ReportNotLoaded(requester, LastLoaderError());
        return false;
    }
    dlerror();  // so that the text below is this lookup's own
    const auto make = reinterpret_cast<HelpEngineFactory>(dlsym(module, kHelpEngineFactoryName));
    if (!make) {
        ReportNotLoaded(requester, LastLoaderError());
        return false;
    }
    engine_.reset(make(&messages_));
    if (!engine_) {
        ReportNotLoaded(requester, QStringLiteral("%1 made no help engine").arg(path));
        return false;
    }
    loadedModule_ = path;
    return true;
}

void ModuleHelpEngine::Report(QWidget* requester, const QString& text) {
    if (reporting_)
        return;
    reporting_ = true;
    messages_.MessageBox(requester, text, QLatin1String(kCaption), MB_OK | MB_ICONSTOP);
    reporting_ = false;
}

void ModuleHelpEngine::ReportNotLoaded(QWidget* requester, const QString& reason) {
    Report(requester, QStringLiteral("The help engine cannot be loaded: %1.").arg(reason));
}
