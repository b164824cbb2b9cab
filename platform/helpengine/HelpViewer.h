#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/services/HelpViewerLines.h"
#include "platform/services/HelpViewerProtocol.h"

class IHelpEngine;
class IMessageBox;

// The help viewer's side of the requests: reads them from its input (the
// program's pipe) as it becomes readable, never waiting for it, tells the
// program each one it has taken and carries it out on the engine, its boxes
// kept above the requesting window (setRequester gets that window's native id
// before each request). A request that comes while a box is open is taken and
// dropped, as the engine refuses it. A line that is not a request (one
// longer than the longest allowed is dropped whole) is reported on stderr,
// escaped, and skipped. Once nothing is on screen it tells the
// program it is idle. At the end of its input (the program letting it go,
// ending or dying) it quits (QCoreApplication::exit) when it shows nothing;
// when it shows a window or a box it tells the program that it stays, runs
// the outlive hook (which lets go of what the viewer holds of the program) and
// quits once the user has closed the last of them.
//
// Each request is refused with a box while the process has too few free file
// descriptors for the engine's threads, each of which aborts without one.
class HelpViewer : public QObject {
public:
    HelpViewer(IHelpEngine& engine, IMessageBox& messages, std::function<void(std::uint64_t)> setRequester,
               int input, int output);

    // Test hook: each request is printed to stderr before it is carried out
    // ("request <command> <file>|<argument>", escaped as in messages:
    // EscapedForMessage).
    void EchoRequests(bool on) { echo_ = on; }
    // Run once when the input ends while something is shown.
    void OnOutliving(std::function<void()> hook) { outlive_ = std::move(hook); }

    static inline const char* const kCaption = "Help";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadInput();
    void TakeLine(const QByteArray& line);
    void CarryOutQueued();
    void CarryOut(const HelpViewerRequest& request);
    bool ShowsNothing() const;
    void CheckIdle();
    void Reply(HelpViewerReply::Kind kind, std::uint64_t seq);

    IHelpEngine& engine_;
    IMessageBox& messages_;
    std::function<void(std::uint64_t)> setRequester_;
    std::function<void()> outlive_;
    int input_;
    int output_;
    QSocketNotifier notifier_;
    HelpViewerLines lines_;
    std::deque<HelpViewerRequest> queue_;
    std::uint64_t lastTaken_ = 0;
    std::uint64_t idleSent_ = 0;  // the last request taken when "idle" was sent
    bool busy_ = false;           // a request is being carried out (a box may be open)
    bool echo_ = false;
    bool inputEnded_ = false;
};
