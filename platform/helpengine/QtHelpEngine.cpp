/*
 * Answers WinHelp requests by loading one compiled help file at a time and driving its window.
 * WinHelp filters the command, Load finds and checks the file, and the window or ShowContext then
 * shows what was asked for. Engine, window and loadedFile_ are set together once a file has passed
 * every check and cleared together by Unload. Failures to load a file or find a topic go through
 * Report, whose flag makes WinHelp refuse nested requests.
 */
#include "platform/helpengine/QtHelpEngine.h"

#include <QCompressedHelpInfo>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>

#include "platform/DisplayScaling.h"
#include "platform/helpengine/HelpWindow.h"
#include "platform/helpengine/ReadOnlySqlite.h"
#include "platform/services/IMessageBox.h"

namespace {

// The collection that goes with a help file: same folder, same base name,
// extension ".GID".
QString CollectionOf(const QString& helpFile) {
    QFileInfo info(helpFile);
    // Only the last extension is replaced: /x/a.b.HLP gives /x/a.b.GID.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".GID"));
}

bool IsReadableFile(const QString& path) {
    QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

}  // namespace

QtHelpEngine::QtHelpEngine(IMessageBox& messages) : messages_(messages) {}

QtHelpEngine::QtHelpEngine(IMessageBox& messages, HelpFileLocator locator)
    : messages_(messages), locator_(std::move(locator)) {}

QtHelpEngine::~QtHelpEngine() {
    Unload();
}

bool QtHelpEngine::WinHelp(QWidget* window, const char* fileName, std::uint16_t command,
                           std::uintptr_t data) {
    if (reporting_)
        return false;
    const QString name = fileName ? QString::fromLocal8Bit(fileName) : QString();
    // Handled before Load, so quitting never loads a file, and it succeeds with no window too.
    if (command == HELP_QUIT) {
        if (window_)
            window_->close();
        return true;
    }
    if (command != HELP_CONTEXT && command != HELP_CONTENTS && command != HELP_PARTIALKEY)
        return false;
    if (!Load(window, name))
        return false;
    switch (command) {
        case HELP_CONTENTS:
            window_->ShowContents();
            return true;
        case HELP_PARTIALKEY: {
            // For this command data is the address of a null-terminated text in the local 8-bit
            // encoding; a null address counts as empty.
            const char* keyword = reinterpret_cast<const char*>(data);
            window_->ShowIndex(keyword ? QString::fromLocal8Bit(keyword) : QString());
            return true;
        }
        default:
            return ShowContext(window, name, static_cast<std::uint32_t>(data));
    }
}

bool QtHelpEngine::Load(QWidget* requester, const QString& name) {
    // Made on the first request, as ForThisProgram needs the application object.
    if (!locator_)
        locator_ = HelpFileLocator::ForThisProgram();
    const QString path = locator_->Locate(name);
    if (path.isEmpty()) {
        Report(requester, QStringLiteral("Cannot find the help file %1.").arg(name));
        return false;
    }
    if (engine_ && path == loadedFile_)
        return true;
    // A file not found leaves the loaded one in use; from here on a failure leaves nothing loaded.
    Unload();
    if (!IsReadableFile(path)) {
        Report(requester, QStringLiteral("The help file %1 cannot be read.").arg(path));
        return false;
    }
    // Qt Help would open the collection for writing even in its read-only mode.
    MakeSqliteReadOnly();
    const QCompressedHelpInfo info = QCompressedHelpInfo::fromCompressedHelpFile(path);
    const QString collection = CollectionOf(path);
    // Both files are SQLite databases; one cut short still gives its name and
    // registration but not all its topics, so it is checked whole first.
    if (info.isNull() || !IsReadableFile(collection) || !IsIntactSqliteFile(path) ||
        !IsIntactSqliteFile(collection)) {
        Report(requester, QStringLiteral("%1 is not a help file, or it is damaged.").arg(path));
        return false;
    }
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(true);
    // The collection must register this namespace and point to this very file, or topics could
    // come from another copy; canonical paths see through symbolic links.
    const bool registered =
        engine->setupData() && engine->registeredDocumentations().contains(info.namespaceName()) &&
        QFileInfo(engine->documentationFileName(info.namespaceName())).canonicalFilePath() ==
            QFileInfo(path).canonicalFilePath();
    if (!registered) {
        Report(requester, QStringLiteral("%1 is not a help file, or it is damaged.").arg(path));
        return false;
    }
    engine_ = std::move(engine);
    window_ = std::make_unique<HelpWindow>(*engine_, ScreenDpi());
    loadedFile_ = path;
    return true;
}

bool QtHelpEngine::ShowContext(QWidget* requester, const QString& name, std::uint32_t context) {
    // Context 12 is looked up as context-12.
    const QString identifier = QLatin1String(kIdentifierPrefix) + QString::number(context);
    const QList<QHelpLink> links = engine_->documentsForIdentifier(identifier);
    // The file stays loaded and the window keeps its page.
    if (links.isEmpty()) {
        Report(requester,
               QStringLiteral("The help file %1 has no topic for context %2.").arg(name).arg(context));
        return false;
    }
    window_->ShowTopic(links.first().url);
    return true;
}

void QtHelpEngine::Report(QWidget* requester, const QString& text) {
    // The box runs its own loop; a request made meanwhile (F1 again) is
    // refused without a second box.
    if (reporting_)
        return;
    reporting_ = true;
    messages_.MessageBox(requester, text, QLatin1String(kCaption), MB_OK | MB_ICONSTOP);
    reporting_ = false;
}

void QtHelpEngine::Unload() {
    // The window goes first: it refers to the engine and its views use the engine's models.
    window_.reset();
    engine_.reset();
    loadedFile_.clear();
}
