#include "platform/helpengine/HelpViewer.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/services/FreeDescriptors.h"
#include "platform/services/IHelpEngine.h"
#include "platform/services/IMessageBox.h"

namespace {

// What a help request may need at once: the help engine runs work on a pool
// of up to one thread per core, and each new thread's event loop takes a
// descriptor (GLib's or Qt's own dispatcher alike) or aborts the process
// without one; then the help files and the plug-ins it loads. Measured on 15
// cores: 8 pooled threads and 10 descriptors in all for F1.
int DescriptorsForAHelpRequest() {
    constexpr int Files = 8;
    return QThread::idealThreadCount() + Files;
}

bool AnyWindowShown() {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

}  // namespace

HelpViewer::HelpViewer(IHelpEngine& engine, IMessageBox& messages,
                       std::function<void(std::uint64_t)> setRequester, int input, int output)
    : engine_(engine),
      messages_(messages),
      setRequester_(std::move(setRequester)),
      input_(input),
      output_(output),
      notifier_(input, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, &HelpViewer::ReadInput);
    // A window that goes (the help window closed) may leave nothing on screen.
    qApp->installEventFilter(this);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, &HelpViewer::CheckIdle);
    return QObject::eventFilter(watched, event);
}

void HelpViewer::ReadInput() {
    char buffer[4096];
    const ssize_t got = read(input_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        // The program let this viewer go, ended or died. What it shows stays
        // for the user to close.
        notifier_.setEnabled(false);
        inputEnded_ = true;
        if (ShowsNothing()) {
            QCoreApplication::exit(0);
            return;
        }
        Reply(HelpViewerReply::Kind::Stays, lastTaken_);
        if (outlive_)
            outlive_();
        return;
    }
    for (const HelpViewerLines::Piece& piece : lines_.Add(QByteArrayView(buffer, got))) {
        if (piece.dropped) {
            std::fprintf(stderr, "wekkary-help: not a request: a line longer than %lld bytes, dropped\n",
                         static_cast<long long>(kLongestHelpViewerLine));
            continue;
        }
        TakeLine(piece.line);
    }
    CarryOutQueued();
}

void HelpViewer::TakeLine(const QByteArray& line) {
    const auto request = DecodeHelpViewerRequest(line);
    if (!request) {
        std::fprintf(stderr, "wekkary-help: not a request: %s\n",
                     EscapedForMessage(line.left(200)).constData());
        return;
    }
    lastTaken_ = request->seq;
    Reply(HelpViewerReply::Kind::Taken, request->seq);
    queue_.push_back(*request);
}

void HelpViewer::CarryOutQueued() {
    while (!queue_.empty()) {
        const HelpViewerRequest request = queue_.front();
        queue_.pop_front();
        // Taken while a box of an earlier request is open: refused, as the
        // engine would.
        if (busy_)
            continue;
        busy_ = true;
        CarryOut(request);
        busy_ = false;
    }
    QTimer::singleShot(0, this, &HelpViewer::CheckIdle);
}

void HelpViewer::CarryOut(const HelpViewerRequest& request) {
    if (echo_) {
        std::fprintf(stderr, "request %u %s|%s\n", request.command,
                     EscapedForMessage(request.fileName).constData(),
                     EscapedForMessage(request.argument).constData());
        std::fflush(stderr);
    }
    setRequester_(request.window);
    if (request.command != HELP_QUIT && !CanOpenDescriptors(DescriptorsForAHelpRequest())) {
        messages_.MessageBox(nullptr, QStringLiteral("The help cannot be shown: too many files are open."),
                             QLatin1String(kCaption), MB_OK | MB_ICONSTOP);
        return;
    }
    std::uintptr_t data = 0;
    if (request.command == HELP_CONTEXT)
        data = request.argument.toUInt();
    else if (request.command == HELP_PARTIALKEY)
        data = reinterpret_cast<std::uintptr_t>(request.argument.constData());
    engine_.WinHelp(nullptr, request.fileName.constData(), request.command, data);
}

bool HelpViewer::ShowsNothing() const {
    return !busy_ && queue_.empty() && !AnyWindowShown();
}

void HelpViewer::CheckIdle() {
    if (!ShowsNothing())
        return;
    if (inputEnded_) {
        // The last window or box of a viewer that outlived its input closed.
        QCoreApplication::exit(0);
        return;
    }
    if (lastTaken_ == 0 || idleSent_ == lastTaken_)
        return;
    idleSent_ = lastTaken_;
    Reply(HelpViewerReply::Kind::Idle, lastTaken_);
}

void HelpViewer::Reply(HelpViewerReply::Kind kind, std::uint64_t seq) {
    const QByteArray line = EncodeHelpViewerReply({kind, seq});
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t n =
            write(output_, line.constData() + written, static_cast<std::size_t>(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the program is gone; the end of the input follows
        written += n;
    }
}
