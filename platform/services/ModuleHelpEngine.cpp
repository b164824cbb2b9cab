#include "ModuleHelpEngine.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "HelpEngineModule.h"
#include "IMessageBox.h"

#ifndef WEKKARY_HELP_MODULE_RELATIVE_DIR
#define WEKKARY_HELP_MODULE_RELATIVE_DIR "../lib/wekkary"
#endif

namespace {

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

QStringList ModuleHelpEngine::DefaultFolders() {
    return FoldersFrom(QCoreApplication::applicationDirPath(), QStringLiteral(WEKKARY_HELP_MODULE_RELATIVE_DIR));
}

QStringList ModuleHelpEngine::FoldersFrom(const QString& executableDir, const QString& installedRelativeDir) {
    if (executableDir.isEmpty())
        return {};
    QStringList folders{executableDir};
    const QString installed = QDir::cleanPath(QDir(executableDir).filePath(installedRelativeDir));
    if (!folders.contains(installed))
        folders << installed;
    return folders;
}

bool ModuleHelpEngine::WinHelp(QWidget* window, const char* fileName, std::uint16_t command,
                               std::uintptr_t data) {
    if (reporting_)
        return false;
    if (!engine_) {
        if (command == HELP_QUIT)
            return true;
        if (!Load(window))
            return false;
    }
    return engine_->WinHelp(window, fileName, command, data);
}

bool ModuleHelpEngine::Load(QWidget* requester) {
    if (!folders_)
        folders_ = DefaultFolders();
    const QString name = QLatin1String(kHelpEngineModuleName);
    QString path;
    for (const QString& folder : *folders_) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        Report(requester, QStringLiteral("%1 is in none of the folders %2").arg(name, folders_->join(QStringLiteral(", "))));
        return false;
    }
    // Loaded once and kept: the engine's classes and the Qt plug-ins it
    // loads live in it until the process ends.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        Report(requester, LastLoaderError());
        return false;
    }
    dlerror();  // so that the text below is this lookup's own
    const auto make = reinterpret_cast<HelpEngineFactory>(dlsym(module, kHelpEngineFactoryName));
    if (!make) {
        Report(requester, LastLoaderError());
        return false;
    }
    engine_.reset(make(&messages_));
    if (!engine_) {
        Report(requester, QStringLiteral("%1 made no help engine").arg(path));
        return false;
    }
    loadedModule_ = path;
    return true;
}

void ModuleHelpEngine::Report(QWidget* requester, const QString& reason) {
    if (reporting_)
        return;
    reporting_ = true;
    messages_.MessageBox(requester, QStringLiteral("The help engine cannot be loaded: %1.").arg(reason),
                         QLatin1String(kCaption), MB_OK | MB_ICONSTOP);
    reporting_ = false;
}
