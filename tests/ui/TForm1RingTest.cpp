#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QRect>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/WaitFor.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

// An alarm ringing through the real windows: what the ring does to the clock
// window in each of its states, and the one hundred alert sound requests.

namespace {

constexpr std::int64_t kMorning = 1797933599;  // 2026-12-22 09:59:59 UTC
// Long enough for a queued activation, move or show to arrive offscreen.
constexpr int kQuietMs = 150;

// Records every request and the clock window's recorded state at each, so a
// test can tell that the window was restored before the first request.
class StateAtBeep : public RecordingSound {
public:
    void MessageBeep(unsigned level) override {
        RecordingSound::MessageBeep(level);
        states.push_back(Form1 ? Form1->WindowState() : TWindowState::wsMinimized);
        visible.push_back(Form1 && Form1->isVisible());
    }
    void Clear() {
        RecordingSound::Clear();
        states.clear();
        visible.clear();
    }
    std::vector<TWindowState> states;
    std::vector<bool> visible;
};

// The program at 09:59:59 with the recording sound above in place of the double.
struct RingProgram : ProgramHarness {
    StateAtBeep sound;

    RingProgram() {
        services.clock.Set(kMorning);
        UseSound(sound);
    }

    void TickAt(std::int64_t epoch) {
        services.clock.Set(epoch);
        Tick();
    }

    // Sets slot 1 to the second after next, ticks once in the next second
    // (which must not ring) and once in the slot's own second.
    void RingSlot1() {
        const std::int64_t ringAt = services.clock.Epoch() + 2;
        SetAlarmSlot(1, FormatTimeOfDay(services.clock.LocalTimeOf(ringAt), TimeSettings{}));
        TickAt(ringAt - 1);
        ASSERT_TRUE(sound.Levels().empty()) << "the second before the alarm does not ring";
        TickAt(ringAt);
    }

    // Exactly one ring's worth of requests, every one of alert level 1.
    void ExpectOneRing(const std::string& why) const {
        EXPECT_EQ(sound.Levels(), std::vector<unsigned>(100, 1u)) << why;
    }
};

// Counts what a ring must not do to a window: move, resize, raise, show, activate.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    ~WindowEvents() override { widget_->removeEventFilter(this); }
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;
    std::vector<QEvent::Type> seen;

    int Count(QEvent::Type type) const {
        int n = 0;
        for (QEvent::Type t : seen) n += t == type;
        return n;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ZOrderChange:
            case QEvent::Show:
            case QEvent::WindowActivate:
            case QEvent::WindowStateChange:
                seen.push_back(e->type());
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget* widget_;
};

// Shows w as File > Set Alarms or Help > About would and waits until it is active.
bool BringToFront(TForm* w) {
    w->Show();
    return WaitUntilActive(w);
}

TEST(TForm1RingTest, ARingOnANormalClockWindowLeavesItWhereItIsAndAsActiveAsItWas) {
    struct Case {
        std::string why;
        std::function<TForm*()> front;  // the window active when the alarm rings
    };
    const std::vector<Case> cases = {
        {"the About box in front", [] { return static_cast<TForm*>(AboutBox); }},
        {"the alarm dialog in front", [] { return static_cast<TForm*>(BtnRightDlg); }},
        {"the clock window itself active", [] { return static_cast<TForm*>(Form1); }},
    };
    for (const Case& c : cases) {
        RingProgram program;
        program.Run([&](TApplication& app) {
            TForm* front = c.front();
            ASSERT_TRUE(BringToFront(front)) << c.why << ": active is " << ActiveWindowName();
            QTest::qWait(kQuietMs);
            ASSERT_EQ(Form1->WindowState(), TWindowState::wsNormal) << c.why;
            const QRect geometry = Form1->geometry();
            const QRect frame = Form1->frameGeometry();
            WindowEvents events(Form1);
            ShownWindows shown;

            program.RingSlot1();
            program.ExpectOneRing(c.why);
            QTest::qWait(kQuietMs);

            EXPECT_EQ(QApplication::activeWindow(), front) << c.why << ": active is " << ActiveWindowName();
            EXPECT_EQ(Form1->geometry(), geometry) << c.why;
            EXPECT_EQ(Form1->frameGeometry(), frame) << c.why;
            EXPECT_TRUE(events.seen.empty())
                << c.why << ": " << events.seen.size() << " events, the first of type "
                << (events.seen.empty() ? 0 : static_cast<int>(events.seen[0]));
            EXPECT_TRUE(shown.names.isEmpty()) << c.why << ": " << shown.names.join(",").toStdString();
            EXPECT_TRUE(Form1->isVisible() && !Form1->isMinimized() && !Form1->isMaximized()) << c.why;
            EXPECT_FALSE(app.IsMinimised()) << c.why;
        });
    }
}

TEST(TForm1RingTest, ARingOnAClockWindowMinimisedOrMaximisedAtWindowLevelRestoresAndActivatesIt) {
    struct Case {
        std::string why;
        std::function<void()> leaveNormal;
        TWindowState recorded;  // what the clock window records before the ring
        bool minimised;         // what it looks like before the ring
        bool maximised;
    };
    const std::vector<Case> cases = {
        {"maximised by the system", [] { Form1->setWindowState(Qt::WindowMaximized); },
         TWindowState::wsMaximized, false, true},
        {"shown maximised by the system", [] { Form1->showMaximized(); }, TWindowState::wsMaximized, false,
         true},
        // The system's own iconify of the main window minimises the program
        // instead, so a minimised clock window is reached through its setter.
        {"minimised at window level", [] { Form1->SetWindowState(TWindowState::wsMinimized); },
         TWindowState::wsMinimized, true, false},
    };
    for (const Case& c : cases) {
        RingProgram program;
        program.Run([&](TApplication& app) {
            ASSERT_TRUE(WaitUntilActive(Form1)) << c.why;
            const QRect normal = Form1->geometry();
            c.leaveNormal();
            ASSERT_TRUE(BringToFront(AboutBox)) << c.why << ": active is " << ActiveWindowName();
            QTest::qWait(kQuietMs);
            ASSERT_EQ(Form1->WindowState(), c.recorded) << c.why;
            ASSERT_EQ(Form1->isMinimized(), c.minimised) << c.why;
            ASSERT_EQ(Form1->isMaximized(), c.maximised) << c.why;
            ASSERT_FALSE(app.IsMinimised()) << c.why;

            program.RingSlot1();
            program.ExpectOneRing(c.why);
            EXPECT_EQ(program.sound.states, std::vector<TWindowState>(100, TWindowState::wsNormal))
                << c.why << ": restored before the first request";

            EXPECT_TRUE(WaitUntilActive(Form1)) << c.why << ": active is " << ActiveWindowName();
            EXPECT_EQ(Form1->WindowState(), TWindowState::wsNormal) << c.why;
            EXPECT_TRUE(Form1->isVisible()) << c.why;
            EXPECT_FALSE(Form1->isMinimized()) << c.why;
            EXPECT_FALSE(Form1->isMaximized()) << c.why;
            EXPECT_EQ(Form1->geometry(), normal) << c.why << ": back at its normal size and place";
            EXPECT_TRUE(AboutBox->isVisible()) << c.why << ": the About box stays open behind it";
            EXPECT_FALSE(app.IsMinimised()) << c.why;

            // Restored once: the next ring of the same day finds it normal.
            program.sound.Clear();
            WindowEvents events(Form1);
            program.RingSlot1();
            program.ExpectOneRing(c.why + ", the second ring");
            QTest::qWait(kQuietMs);
            EXPECT_EQ(events.Count(QEvent::WindowStateChange), 0) << c.why;
            EXPECT_EQ(events.Count(QEvent::Move) + events.Count(QEvent::Resize), 0) << c.why;
        });
    }
}

TEST(TForm1RingTest, ARingWhileTheProgramIsMinimisedLeavesItAnIconAndIsHeard) {
    struct Case {
        std::string why;
        std::function<void(TApplication&)> minimise;
        TWindowState recorded;  // the clock window's recorded state, parked
    };
    const std::vector<Case> cases = {
        {"the Minimize command", [](TApplication& app) { app.Minimise(); }, TWindowState::wsNormal},
        {"the clock window's minimise box", [](TApplication&) { Form1->setWindowState(Qt::WindowMinimized); },
         TWindowState::wsNormal},
        {"the Minimize command with the alarm dialog open",
         [](TApplication& app) {
             BtnRightDlg->Show();
             app.Minimise();
         },
         TWindowState::wsNormal},
        // Recorded as maximised: restoring the window records normal, and a
        // parked window is still not shown.
        {"the Minimize command on a clock window maximised by the system",
         [](TApplication& app) {
             Form1->setWindowState(Qt::WindowMaximized);
             app.Minimise();
         },
         TWindowState::wsMaximized},
    };
    for (const Case& c : cases) {
        RingProgram program;
        program.Run([&](TApplication& app) {
            ASSERT_TRUE(WaitUntilActive(Form1)) << c.why;
            c.minimise(app);
            ASSERT_TRUE(WaitFor([&] { return app.IsMinimised(); })) << c.why;
            QTest::qWait(kQuietMs);
            ASSERT_EQ(Form1->WindowState(), c.recorded) << c.why;
            ASSERT_FALSE(Form1->isVisible()) << c.why;
            QWidget* icon = app.ApplicationWindow();
            ASSERT_TRUE(icon->isVisible() && icon->isMinimized()) << c.why;
            ShownWindows shown;

            program.RingSlot1();
            program.ExpectOneRing(c.why);
            EXPECT_EQ(program.sound.visible, std::vector<bool>(100, false)) << c.why << ": not shown to ring";
            QTest::qWait(kQuietMs);

            EXPECT_TRUE(app.IsMinimised()) << c.why;
            EXPECT_TRUE(shown.names.isEmpty()) << c.why << ": " << shown.names.join(",").toStdString();
            EXPECT_FALSE(Form1->isVisible()) << c.why;
            EXPECT_FALSE(AboutBox->isVisible()) << c.why;
            EXPECT_FALSE(BtnRightDlg->isVisible()) << c.why;
            EXPECT_TRUE(icon->isVisible() && icon->isMinimized()) << c.why << ": still the icon";
            EXPECT_EQ(Form1->WindowState(), TWindowState::wsNormal) << c.why;
        });
    }
}

}  // namespace
