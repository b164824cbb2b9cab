/*
 * The signal handler does no more than write a byte to a pipe; the callback runs later from the
 * event loop, where ordinary code is allowed. The handler finds the pipe through a global.
 */
#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

int g_writeFd = -1;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnTerminationSignal(int signum) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(signum);
    if (g_writeFd >= 0) [[maybe_unused]]
        auto n = write(g_writeFd, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    int fds[2];
    // Non-blocking, so a full pipe cannot stall the handler and Drain's loop ends once the pipe is
    // empty.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    g_writeFd = fds[1];
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    for (int s : kSignals) std::signal(s, SIG_DFL);
    delete notifier_;
    if (g_writeFd >= 0)
        close(g_writeFd);
    if (readFd_ >= 0)
        close(readFd_);
    g_writeFd = -1;
}

void TerminationSignals::Drain() {
    char buffer[64];
    // SIGTERM followed by SIGINT before the loop gets here leaves two bytes but makes one
    // callback.
    bool any = false;
    while (read(readFd_, buffer, sizeof buffer) > 0) any = true;
    if (any && onSignal_)
        onSignal_();
}
