#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/Application.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeProfile.h"
#include "tests/support/TimeZoneGuard.h"
#include "tests/support/doubles/FakeTimerService.h"
#include "tests/support/doubles/RecordingHelpEngine.h"
#include "tests/support/doubles/RecordingMessageBox.h"
#include "tests/support/doubles/RecordingSound.h"

// Every service of the program as a test double, and the Services that refer
// to them; With gives the same with one double put in place of its own.
struct TestServices {
    FakeClock clock;
    FakeProfile profile;
    FakeTimerService timers;
    RecordingMessageBox messageBox;
    RecordingSound sound;
    RecordingHelpEngine help;

    Services Get() { return {clock, timers, messageBox, sound, help, profile}; }
    Services With(IClock& other) { return {other, timers, messageBox, sound, help, profile}; }
    Services With(ISound& other) { return {clock, timers, messageBox, other, help, profile}; }
    Services With(IHelpEngine& other) { return {clock, timers, messageBox, sound, other, profile}; }
};

// Records the object name of every top-level window shown while it lives.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow())
                names << widget->objectName();
        }
        return false;
    }
};
