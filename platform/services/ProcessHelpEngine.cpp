#include "platform/services/ProcessHelpEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/services/CompanionFolders.h"
#include "platform/services/FreeDescriptors.h"
#include "platform/services/HelpViewerProtocol.h"
#include "platform/services/IMessageBox.h"

namespace {

// Starting a viewer takes pipes for its input and output, the pipe through
// which the child reports its exec and the descriptor that reports its end:
// seven at once, and one to spare.
constexpr int kDescriptorsToStartAViewer = 8;

// How long the program's end waits for a viewer whose input it closed to
// end or to say that it stays.
constexpr int kEndWaitMs = 2000;

// A viewer's process that can be let go of: forgotten, the process object no
// longer kills the viewer when it is destroyed.
class ViewerProcess : public QProcess {
public:
    using QProcess::QProcess;
    void Forget() { setProcessState(QProcess::NotRunning); }
};

// Waits until the viewer, whose input is closed, has ended (false) or says
// that it stays to show what it shows (true); false as well when it does
// neither in time, and it is killed then.
bool StaysAfterItsInput(QProcess& process) {
    QDeadlineTimer deadline(kEndWaitMs);
    while (process.state() != QProcess::NotRunning) {
        while (process.canReadLine()) {
            QByteArray line = process.readLine();
            line.chop(1);
            const auto reply = DecodeHelpViewerReply(line);
            if (reply && reply->kind == HelpViewerReply::Kind::Stays)
                return true;
        }
        if (deadline.hasExpired() || !process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    return false;
}

// The requesting window's native id, for the viewer to keep its boxes above
// it; 0 where the viewer cannot use it (not shown, not on X).
std::uint64_t NativeId(QWidget* window) {
    if (window == nullptr || !window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    return static_cast<std::uint64_t>(window->winId());
}

}  // namespace

ProcessHelpEngine::ProcessHelpEngine(IMessageBox& messages) : messages_(messages) {}

ProcessHelpEngine::ProcessHelpEngine(IMessageBox& messages, QStringList folders)
    : messages_(messages), folders_(std::move(folders)) {}

ProcessHelpEngine::~ProcessHelpEngine() {
    // A viewer that shows nothing ends once its input is closed; one that
    // shows a window or a box stays for the user and is let go of; one that
    // does neither is killed when its process object goes with context_.
    // Every process object under context_ is a ViewerProcess (Start).
    const auto viewers = context_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    for (QProcess* child : viewers) {
        auto* process = static_cast<ViewerProcess*>(child);
        QObject::disconnect(process, nullptr, &context_, nullptr);
        if (process->state() == QProcess::NotRunning)
            continue;
        process->closeWriteChannel();
        if (StaysAfterItsInput(*process))
            process->Forget();
    }
}

bool ProcessHelpEngine::WinHelp(QWidget* window, const char* fileName, std::uint16_t command,
                                std::uintptr_t data) {
    if (reporting_)
        return false;
    if (command == HELP_QUIT) {
        if (viewer_)
            Send(window, fileName, command, data);
        return true;
    }
    if (command != HELP_CONTEXT && command != HELP_CONTENTS && command != HELP_PARTIALKEY)
        return false;
    if (!viewer_ && !Start(window))
        return false;
    Send(window, fileName, command, data);
    return true;
}

qint64 ProcessHelpEngine::ViewerPid() const {
    return viewer_ ? viewer_->processId() : 0;
}

bool ProcessHelpEngine::Start(QWidget* requester) {
    if (!folders_)
        folders_ = CompanionFolders::Default();
    const QString name = QLatin1String(kViewerName);
    const QString path = CompanionFolders::Find(*folders_, name);
    if (path.isEmpty()) {
        ReportNotLoaded(requester, QStringLiteral("%1 is in none of the folders %2")
                                       .arg(name, folders_->join(QStringLiteral(", "))));
        return false;
    }
    if (!QFileInfo(path).isExecutable()) {
        ReportNotLoaded(requester, QStringLiteral("%1 is not executable").arg(path));
        return false;
    }
    if (!CanOpenDescriptors(kDescriptorsToStartAViewer)) {
        Report(requester, QStringLiteral("The help cannot be shown: too many files are open."));
        return false;
    }
    auto* process = new ViewerProcess(&context_);
    process->setProgram(path);
    // The help files are looked for from the program's folder.
    process->setArguments({QCoreApplication::applicationDirPath()});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::readyReadStandardOutput, &context_,
                     [this, process] { ReadReplies(process); });
    QObject::connect(process, &QProcess::finished, &context_,
                     [this, process](int code, QProcess::ExitStatus status) {
                         Ended(process, status == QProcess::NormalExit
                                            ? QStringLiteral("ended with exit code %1").arg(code)
                                            : QStringLiteral("crashed"));
                     });
    QObject::connect(
        process, &QProcess::errorOccurred, &context_, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                Ended(process, QStringLiteral("cannot be started (%1)").arg(process->errorString()));
        });
    viewer_ = process;
    sent_ = 0;
    taken_ = 0;
    viewerPath_ = path;
    // Returns at once: the child's exec and its end are reported as events.
    process->start(QIODevice::ReadWrite);
    if (process->state() != QProcess::NotRunning)
        return true;
    // Refused at once (no pipes, no process): reported here, not later.
    viewer_ = nullptr;
    const QString why = process->errorString();
    QObject::disconnect(process, nullptr, &context_, nullptr);
    process->deleteLater();
    ReportNotLoaded(requester, QStringLiteral("%1 cannot be started (%2)").arg(path, why));
    return false;
}

void ProcessHelpEngine::Send(QWidget* window, const char* fileName, std::uint16_t command,
                             std::uintptr_t data) {
    HelpViewerRequest request;
    request.seq = ++sent_;
    request.command = command;
    request.window = NativeId(window);
    request.fileName = fileName ? QByteArray(fileName) : QByteArray();
    if (command == HELP_CONTEXT)
        request.argument = QByteArray::number(static_cast<std::uint32_t>(data));
    else if (command == HELP_PARTIALKEY && data != 0)
        request.argument = QByteArray(reinterpret_cast<const char*>(data));
    lastRequester_ = window;
    viewer_->write(EncodeHelpViewerRequest(request));
}

void ProcessHelpEngine::ReadReplies(QProcess* process) {
    while (process->canReadLine()) {
        QByteArray line = process->readLine();
        line.chop(1);
        const auto reply = DecodeHelpViewerReply(line);
        if (!reply || process != viewer_)
            continue;
        if (reply->kind == HelpViewerReply::Kind::Taken)
            taken_ = std::max(taken_, reply->seq);
        else if (reply->kind == HelpViewerReply::Kind::Idle && reply->seq == sent_)
            LetGo();
    }
}

void ProcessHelpEngine::LetGo() {
    // It ends once it has read the end of its input; its process object goes
    // when it has ended.
    viewer_->closeWriteChannel();
    viewer_ = nullptr;
}

void ProcessHelpEngine::Ended(QProcess* process, const QString& why) {
    process->deleteLater();
    if (process != viewer_)
        return;
    viewer_ = nullptr;
    if (taken_ >= sent_)
        return;
    // Reported from an event of its own, not inside the process's signal.
    const QString reason = QStringLiteral("%1 %2 before it took the request").arg(viewerPath_, why);
    QTimer::singleShot(0, &context_, [this, reason] { ReportNotLoaded(lastRequester_, reason); });
}

void ProcessHelpEngine::Report(QWidget* requester, const QString& text) {
    if (reporting_)
        return;
    reporting_ = true;
    messages_.MessageBox(requester, text, QLatin1String(kCaption), MB_OK | MB_ICONSTOP);
    reporting_ = false;
}

void ProcessHelpEngine::ReportNotLoaded(QWidget* requester, const QString& reason) {
    Report(requester, QStringLiteral("The help engine cannot be loaded: %1.").arg(reason));
}
