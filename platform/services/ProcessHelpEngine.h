#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/services/IHelpEngine.h"

class IMessageBox;
class QProcess;
class QWidget;

// The help engine in a process of its own: the help viewer wekkary-help,
// started at the first request that needs it, so that the program neither
// links nor maps Qt Help, Qt SQL or SQLite and gives back all that a help
// session used once its window is closed. The viewer is looked for in each
// folder in turn (by default the executable's own folder, then the installed
// companion folder found from it) and started without waiting; every request
// goes to it as one line on its standard input, and the request returns true
// once it is handed over. The viewer carries it out with its own message
// boxes for a missing or damaged help file.
//
// A viewer that is missing, not executable, cannot be started or ends before
// it took a request is reported in a message box ("Help"), and the next
// request starts one again. HELP_QUIT starts nothing; sent to a running
// viewer it closes it. A viewer that shows nothing any more asks to be let
// go: its input is closed and it ends, and the next request starts a new one.
// A viewer that shows a window or a box when the program ends (or dies)
// stays until the user has closed them.
// Starting one is refused with a box while the program has too few free file
// descriptors for the pipes it needs.
class ProcessHelpEngine : public IHelpEngine {
public:
    // The default search folders (CompanionFolders::Default), read at the first request.
    explicit ProcessHelpEngine(IMessageBox& messages);
    ProcessHelpEngine(IMessageBox& messages, QStringList folders);
    // Closes the viewer's input and waits briefly for it to end, or, when it
    // shows a window or a box, to say that it stays; that one is let go of.
    ~ProcessHelpEngine() override;
    ProcessHelpEngine(const ProcessHelpEngine&) = delete;
    ProcessHelpEngine& operator=(const ProcessHelpEngine&) = delete;

    bool WinHelp(QWidget* window, const char* fileName, std::uint16_t command, std::uintptr_t data) override;

    // The viewer requests now go to (started, or being started); 0 for none.
    qint64 ViewerPid() const;
    // The path of the last viewer started, empty before.
    const QString& ViewerPath() const { return viewerPath_; }

    static inline const char* const kCaption = "Help";
    static inline const char* const kViewerName = "wekkary-help";

private:
    bool Start(QWidget* requester);
    void Send(QWidget* window, const char* fileName, std::uint16_t command, std::uintptr_t data);
    void ReadReplies(QProcess* process);
    void LetGo();
    void Ended(QProcess* process, const QString& why);
    void Report(QWidget* requester, const QString& text);
    void ReportNotLoaded(QWidget* requester, const QString& reason);

    IMessageBox& messages_;
    std::optional<QStringList> folders_;
    QObject context_;             // receiver of the viewers' signals and the queued reports
    QProcess* viewer_ = nullptr;  // the viewer requests go to, owned by context_
    std::uint64_t sent_ = 0;      // requests sent to it
    std::uint64_t taken_ = 0;     // requests it has read
    QString viewerPath_;
    QPointer<QWidget> lastRequester_;
    bool reporting_ = false;  // a message box of ours is open
};
