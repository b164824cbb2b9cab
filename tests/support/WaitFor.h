#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>

// Runs the event loop until done() holds or `limit` has passed; true when it
// held. A costly check is made at most once every `poll`.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(3000),
                    std::chrono::milliseconds poll = std::chrono::milliseconds(0)) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextCheck = Clock::now();
    return QTest::qWaitFor(
        [&] {
            if (Clock::now() < nextCheck)
                return false;
            nextCheck = Clock::now() + poll;
            return done();
        },
        static_cast<int>(limit.count()));
}

// Shows, raises and activates a window; true once it is the active window.
inline bool Activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return WaitFor([&] { return QApplication::activeWindow() == &window; });
}
