#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP turned into an ordinary event of the loop (a
// self-pipe watched by a socket notifier), so that the program ends the normal
// way. One instance at a time; destroying it puts the default actions back.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void Drain();

    std::function<void()> onSignal_;
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
