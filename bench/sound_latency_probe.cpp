// Helper of sound_latency.py: makes the alert sound service, requests one beep
// at once (the first request of the process, so the connection is made then),
// and a second one a second later. Prints the monotonic time of each request
// and how long each MessageBeep call took, in nanoseconds. Its argument is the
// sound player's folder.

#include <time.h>

#include <cstdint>
#include <cstdio>

#include <QCoreApplication>
#include <QTimer>

#include "platform/services/CanberraSound.h"

namespace {

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Request(CanberraSound& sound, const char* name) {
    const std::int64_t start = MonotonicNs();
    sound.MessageBeep(1);
    const std::int64_t end = MonotonicNs();
    std::printf("%s %lld %lld\n", name, static_cast<long long>(start), static_cast<long long>(end - start));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    CanberraSound sound(
        [] {
            std::printf("fallback\n");
            std::fflush(stdout);
        },
        CanberraSound::Pacing{}, QStringList{QString::fromLocal8Bit(argv[1])});
    QTimer::singleShot(0, [&] { Request(sound, "first"); });
    QTimer::singleShot(1000, [&] { Request(sound, "second"); });
    QTimer::singleShot(2000, &app, &QCoreApplication::quit);
    return app.exec();
}
