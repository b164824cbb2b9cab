#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/helpengine/HelpFileLocator.h"
#include "platform/services/IHelpEngine.h"

class IMessageBox;
class QHelpEngine;
class HelpWindow;

// The help engine on Qt Help. A help file is a compiled Qt help file (e.g.
// WEKKARY.HLP) with its read-only collection beside it: the same name with the
// extension ".GID". Nothing is loaded before the first request, and nothing is
// ever written. Topics answer contexts through the identifier "context-<n>" of
// a keyword in the help file.
//
// Requests: HELP_CONTENTS shows the contents and their first topic;
// HELP_PARTIALKEY opens the keyword index with the given keyword in its
// filter line (empty when the text is empty); HELP_CONTEXT n shows the topic
// of context n; HELP_QUIT closes the help window. Every failure is reported in
// the engine's own message box, and the request returns false.
class QtHelpEngine : public IHelpEngine {
public:
    // The default search folders of this program (HelpFileLocator::ForThisProgram).
    explicit QtHelpEngine(IMessageBox& messages);
    QtHelpEngine(IMessageBox& messages, HelpFileLocator locator);
    ~QtHelpEngine() override;
    QtHelpEngine(const QtHelpEngine&) = delete;
    QtHelpEngine& operator=(const QtHelpEngine&) = delete;

    bool WinHelp(QWidget* window, const char* fileName, std::uint16_t command, std::uintptr_t data) override;

    bool IsLoaded() const { return engine_ != nullptr; }
    // The help window, once a request has shown it; null before.
    HelpWindow* Window() const { return window_.get(); }

    static inline const char* const kCaption = "Help";
    static inline const char* const kIdentifierPrefix = "context-";

private:
    bool Load(QWidget* requester, const QString& name);
    bool ShowContext(QWidget* requester, const QString& name, std::uint32_t context);
    void Report(QWidget* requester, const QString& text);
    void Unload();

    IMessageBox& messages_;
    std::optional<HelpFileLocator> locator_;
    std::unique_ptr<QHelpEngine> engine_;
    std::unique_ptr<HelpWindow> window_;
    QString loadedFile_;      // the path of the loaded help file, empty while nothing is loaded
    bool reporting_ = false;  // a message box of ours is open
};
