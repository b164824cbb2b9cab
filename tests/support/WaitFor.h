#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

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

// Handles the events already queued and those they queue, five rounds deep.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Runs the event loop until `window` is the active window.
inline bool WaitUntilActive(const QWidget* window) {
    return WaitFor([window] { return QApplication::activeWindow() == window; });
}

// Shows, raises and activates a window; true once it is the active window.
inline bool Activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return WaitUntilActive(&window);
}

// The object name of the active window, for a failure's message.
inline std::string ActiveWindowName() {
    const QWidget* active = QApplication::activeWindow();
    return active ? active->objectName().toStdString() : "none";
}
