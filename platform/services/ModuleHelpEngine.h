#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/services/IHelpEngine.h"

class IMessageBox;

// The help engine, loaded from its module (libwekkary-help.so) at the first
// request that needs it: the program does not link Qt Help, Qt SQL or SQLite,
// so a clock that never shows help maps none of them. The module is looked for
// in each folder in turn (by default the executable's own folder, then the
// installed module folder found from it) and, once loaded, stays loaded; every request goes
// to the engine it makes.
//
// A module that cannot be loaded is reported in a message box, the request
// returns false and the next request tries again. HELP_QUIT loads nothing:
// without the engine no help window is open. A request made while the
// process has too few free file descriptors for the engine's threads is
// refused the same way, loaded or not: a thread without one aborts.
class ModuleHelpEngine : public IHelpEngine {
public:
    // The default search folders (CompanionFolders::Default), read at the first request.
    explicit ModuleHelpEngine(IMessageBox& messages);
    ModuleHelpEngine(IMessageBox& messages, QStringList folders);
    ~ModuleHelpEngine() override;
    ModuleHelpEngine(const ModuleHelpEngine&) = delete;
    ModuleHelpEngine& operator=(const ModuleHelpEngine&) = delete;

    bool WinHelp(QWidget* window, const char* fileName, std::uint16_t command, std::uintptr_t data) override;

    bool IsLoaded() const { return engine_ != nullptr; }
    // The path of the loaded module, empty while none is loaded.
    const QString& LoadedModule() const { return loadedModule_; }

    static inline const char* const kCaption = "Help";

private:
    bool Load(QWidget* requester);
    void ReportNotLoaded(QWidget* requester, const QString& reason);
    void Report(QWidget* requester, const QString& text);

    IMessageBox& messages_;
    std::optional<QStringList> folders_;
    std::unique_ptr<IHelpEngine> engine_;
    QString loadedModule_;
    bool reporting_ = false;  // a message box of ours is open
};
