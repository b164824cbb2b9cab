#include "platform/services/CanberraSound.h"

#include <algorithm>

#include <QApplication>
#include <QProcess>

#include "platform/services/CompanionFolders.h"

CanberraSound::CanberraSound(std::function<void()> fallbackBell)
    : CanberraSound(std::move(fallbackBell), Pacing{}) {}

CanberraSound::CanberraSound(std::function<void()> fallbackBell, Pacing pacing,
                             std::optional<QStringList> playerFolders)
    : pacing_(pacing),
      folders_(std::move(playerFolders)),
      fallback_(std::move(fallbackBell), pacing.Gap + pacing.FallbackLength, pacing.MaxPending) {
    safety_.setSingleShot(true);
    idle_.setSingleShot(true);
    QObject::connect(&safety_, &QTimer::timeout, [this] { Check(); });
    QObject::connect(&idle_, &QTimer::timeout, [this] { LetGo(); });
}

CanberraSound::~CanberraSound() {
    // A player still running is killed when its process object goes.
    for (QProcess* process : context_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        QObject::disconnect(process, nullptr, &context_, nullptr);
}

void CanberraSound::MessageBeep(unsigned) {
    // The rest of a ring whose player failed stays on the fallback bell.
    if (fallback_.Busy()) {
        fallback_.Add();
        return;
    }
    if (owed_ >= pacing_.MaxPending)
        return;
    if (owed_ == 0)
        lastReply_ = Clock::now();
    ++owed_;
    if (player_) {
        player_->write("play " + QByteArray::number(++sent_) + "\n");
        Rearm();
        return;
    }
    // Starting a process takes a few milliseconds: the request returns at
    // once, and the player is started from the event loop.
    if (!starting_) {
        starting_ = true;
        QTimer::singleShot(0, &context_, [this] { Launch(); });
    }
}

// Starts the player and sends it the requests that came meanwhile; they go
// to the fallback bell when it cannot be started.
void CanberraSound::Launch() {
    starting_ = false;
    if (owed_ == 0)
        return;
    if (!Start()) {
        Fallback(owed_);
        return;
    }
    QByteArray lines;
    while (sent_ < owed_) lines += "play " + QByteArray::number(++sent_) + "\n";
    player_->write(lines);
    Rearm();
}

bool CanberraSound::Start() {
    if (!folders_)
        folders_ = CompanionFolders::Default();
    const QString path = CompanionFolders::Find(*folders_, QLatin1String(kPlayerName));
    if (path.isEmpty())
        return false;
    auto* process = new QProcess(&context_);
    process->setProgram(path);
    process->setArguments(
        {QString::number(pacing_.Gap.count()), QString::number(pacing_.SafetyTimeout.count())});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::readyReadStandardOutput, &context_,
                     [this, process] { ReadReplies(process); });
    QObject::connect(process, &QProcess::finished, &context_, [this, process] { Ended(process); });
    QObject::connect(process, &QProcess::errorOccurred, &context_,
                     [this, process](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             Ended(process);
                     });
    player_ = process;
    sent_ = 0;
    playing_.clear();
    // Returns at once: the child's exec and its end are reported as events.
    process->start(QIODevice::ReadWrite);
    return player_ != nullptr;
}

void CanberraSound::ReadReplies(QProcess* process) {
    while (process == player_ && process->canReadLine()) {
        QByteArray line = process->readLine();
        line.chop(1);
        Apply(line);
    }
    Rearm();
}

void CanberraSound::Apply(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    lastReply_ = Clock::now();
    if (words.size() != 3)
        return;
    const std::uint32_t id = words[1].toUInt();
    const bool succeeded = words[2] == "0";
    if (words[0] == "returned" && succeeded && owed_ > 0) {
        --owed_;
        playing_.push_back({id, lastReply_});
    } else if (words[0] == "finished") {
        std::erase_if(playing_, [id](const Confirmed& play) { return play.id == id; });
    }
}

// The player has gone (or could not be started): what it had not confirmed
// goes to the fallback bell.
void CanberraSound::Ended(QProcess* process) {
    if (process == player_)
        ReadReplies(process);
    process->deleteLater();
    if (process != player_)
        return;
    Drop(process);
    Fallback(owed_);
}

// A player silent while a reply is owed, or a server that has not ended a
// play within the safety timeout: the player is killed.
void CanberraSound::Check() {
    if (!player_)
        return;
    const Clock::time_point now = Clock::now();
    const bool unplayed = !playing_.empty() && now >= playing_.front().at + pacing_.SafetyTimeout;
    const bool silent = owed_ > 0 && now >= lastReply_ + pacing_.SafetyTimeout;
    if (!unplayed && !silent) {
        Rearm();
        return;
    }
    const std::size_t lost = owed_ + (unplayed ? playing_.size() : 0);
    QProcess* process = player_;
    Drop(process);
    process->kill();
    Fallback(lost);
}

void CanberraSound::Rearm() {
    if (!player_) {
        safety_.stop();
        idle_.stop();
        return;
    }
    if (owed_ == 0 && playing_.empty()) {
        safety_.stop();
        if (!idle_.isActive())
            idle_.start(pacing_.KeepConnection);
        return;
    }
    idle_.stop();
    Clock::time_point due = Clock::time_point::max();
    if (owed_ > 0)
        due = lastReply_ + pacing_.SafetyTimeout;
    if (!playing_.empty())
        due = std::min(due, playing_.front().at + pacing_.SafetyTimeout);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    safety_.start(std::max(left, std::chrono::milliseconds(0)));
}

// The player ends once it has read the end of its input; one that does not
// is killed after the safety timeout.
void CanberraSound::LetGo() {
    if (!player_)
        return;
    QProcess* process = player_;
    Drop(process);
    process->closeWriteChannel();
    QTimer::singleShot(pacing_.SafetyTimeout, process, [process] { process->kill(); });
    Rearm();
}

void CanberraSound::Drop(QProcess* process) {
    QObject::disconnect(process, nullptr, &context_, nullptr);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (process == player_)
        player_ = nullptr;
}

void CanberraSound::Fallback(std::size_t count) {
    owed_ = 0;
    playing_.clear();
    Rearm();
    for (std::size_t i = 0; i < count; ++i) fallback_.Add();
}

void CanberraSound::XBell() {
    QApplication::beep();
}
