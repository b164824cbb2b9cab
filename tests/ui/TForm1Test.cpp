/*
 * Drives the clock window by hand: a test sets a fake clock, calls Tick and reads the label, the
 * message boxes or the sound requests that result. The windows are used inside the callback given
 * to Run, while the program is up. The clock can be told to throw from one reading, which is how
 * an error is raised in the middle of a tick. Since each tick takes its time from the clock, the
 * clock has to be set before the tick that should show it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "platform/components/TLabel.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/WaitFor.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

namespace {

// One second before the hour gets a second digit, so a single step to 10:00:00 also makes the text
// wider.
constexpr std::int64_t kMorning = 1797933599;  // 2026-12-22 09:59:59 UTC

// A clock that throws from its next reading when told to.
class ThrowingClock : public FakeClock {
public:
    // Throws at most once per setting. The function is moved out and the member cleared before the
    // call, because nothing after a throwing call would run and every later reading would then
    // throw too.
    ClockReading Now() const override {
        if (throwNext) {
            auto thrower = std::move(throwNext);
            throwNext = nullptr;
            thrower();
        }
        return FakeClock::Now();
    }
    // Mutable because Now is const and still has to clear it.
    mutable std::function<void()> throwNext;
};

// The program with the throwing clock in place of the settable one.
struct ThrowingClockProgram : ProgramHarness {
    ThrowingClock clock;
    // Tests built on this set program.clock; the harness's own services.clock no longer decides
    // the time.
    ThrowingClockProgram() { UseClock(clock); }
};

TEST(TForm1Test, AnErrorInATickGoesToTheDefaultErrorDisplayAndTheNextTickRuns) {
    struct Case {
        std::string why;
        std::function<void()> raise;
        QString text;
    };
    // Longer than the 255 characters kept: the box is expected to show 255 of them and then the
    // stop, 256 in all.
    const std::string longMessage(300, 'x');
    const std::vector<Case> cases = {
        {"the program's own error", [] { throw EConvertError("'abc' is not a valid time"); },
         "'abc' is not a valid time."},
        {"the full stop is always added", [] { throw EConvertError("Ends with a stop."); },
         "Ends with a stop.."},
        {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"any other C++ exception", [] { throw std::runtime_error("broken"); }, "broken."},
        {"the message is cut to 255 before the stop", [longMessage] { throw EConvertError(longMessage); },
         QString(255, 'x') + "."},
    };
    for (const Case& c : cases) {
        ThrowingClockProgram program;
        program.clock.Set(kMorning);
        program.Run([&](TApplication& app) {
            bool disabledWhileOpen = false;
            // The window is enabled again by the time Tick returns, so its state has to be sampled
            // while the box is open. The flag starts false, so a box that never opens fails the
            // check too.
            program.services.messageBox.whileOpen = [&] { disabledWhileOpen = !Form1->isEnabled(); };
            program.clock.Set(kMorning + 1);
            // Set inside Run, after the window has already shown 9:59:59, so the throw hits this
            // tick and not the start-up.
            program.clock.throwNext = c.raise;
            program.Tick();
            ASSERT_EQ(program.services.messageBox.calls.size(), 1u) << c.why;
            const auto& box = program.services.messageBox.calls[0];
            EXPECT_EQ(box.text, c.text) << c.why;
            EXPECT_EQ(box.caption, "Wekkary") << c.why;
            EXPECT_EQ(box.flags, 0x10u) << c.why;
            EXPECT_EQ(box.owner.data(), app.ApplicationWindow()) << c.why;
            EXPECT_TRUE(disabledWhileOpen) << c.why;
            EXPECT_TRUE(Form1->isEnabled()) << c.why << ": enabled again afterwards";
            // The clock already stands at 10:00:00, but the reading threw before a new caption was
            // written, so the old text remains.
            EXPECT_EQ(Form1->Controls().Label1->Caption().toStdString(),
                      FormatTimeOfDay({9, 59, 59, 0}, TimeSettings{}))
                << c.why << ": the failed tick ended before writing";

            // The throw is used up and the clock has not moved, so this tick writes the 10:00:00
            // that the failed one missed, with no second box.
            program.Tick();
            EXPECT_EQ(Form1->Controls().Label1->Caption().toStdString(),
                      FormatTimeOfDay({10, 0, 0, 0}, TimeSettings{}))
                << c.why;
            EXPECT_EQ(program.services.messageBox.calls.size(), 1u) << c.why;
        });
    }
}

TEST(TForm1Test, CaptionOfTheErrorDisplayIsTheTitleCutTo63) {
    ThrowingClockProgram program;
    program.Run([&](TApplication& app) {
        // Changed while the program runs: the caption follows the title as it is when the error is
        // shown, with 63 of the 70 letters kept.
        app.SetTitle(std::string(70, 'T'));
        program.clock.throwNext = [] { throw EConvertError("x"); };
        program.Tick();
        ASSERT_EQ(program.services.messageBox.calls.size(), 1u);
        EXPECT_EQ(program.services.messageBox.calls[0].caption, QString(63, 'T'));
    });
}

TEST(TForm1Test, TwoTicksInOneSecondChangeNothingOnScreen) {
    ThrowingClockProgram program;
    program.clock.Set(kMorning);
    program.Run([&](TApplication&) {
        // Lets the paints of the first showing finish, so that the counter made below starts from
        // a quiet window.
        Settle();
        TLabel* label = Form1->Controls().Label1;
        PaintCounter paints(label);
        const QRect before = label->geometry();

        program.clock.Set(kMorning, 40);  // the same second, later
        program.Tick();
        Settle();
        EXPECT_EQ(paints.count, 0);
        EXPECT_EQ(label->geometry(), before);

        program.clock.Set(kMorning + 1);  // the next second: a wider text
        program.Tick();
        Settle();
        EXPECT_GT(paints.count, 0) << "a changed text is repainted (shows the counter works)";
        EXPECT_NE(label->geometry(), before);
    });
}

TEST(TForm1Test, LabelGrowsAndShrinksAtItsRightEdgeAndATooWideTextIsCutOff) {
    ThrowingClockProgram program;
    // The morning suffix. Seven wide letters make the text overrun the window in the large font.
    program.services.profile.Set("intl", "s1159", "WWWWWWW");
    program.clock.Set(kMorning);
    program.Run([&](TApplication&) {
        TLabel* label = Form1->Controls().Label1;
        // Taken before any step, to prove at the end that the long text resized neither the client
        // area nor the window.
        const QSize client = Form1->ClientArea()->size();
        const QSize window = Form1->size();
        struct Step {
            std::int64_t epoch;
            const char* why;
        };
        std::vector<int> widths;
        // The third step repeats the first, so equal widths show that the label shrinks back as
        // well as grows. The fixed position checked in each step means that only the right edge
        // moves.
        for (const Step& step : {Step{kMorning - 3600, "8:59:59, one-digit hour"},
                                 Step{kMorning + 1, "10:00:00, two-digit hour"},
                                 Step{kMorning - 3600, "back to a one-digit hour"}}) {
            program.clock.Set(step.epoch);
            program.Tick();
            EXPECT_EQ(label->pos(), QPoint(32, 8)) << step.why;
            // Measured with the label's own font, so the check holds whatever font is installed;
            // two pixels are allowed either way.
            const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->Caption());
            EXPECT_NEAR(label->width(), textWidth, 2) << step.why << ": as wide as its text";
            widths.push_back(label->width());
        }
        EXPECT_LT(widths[0], widths[1]);
        EXPECT_EQ(widths[0], widths[2]);
        // "10:00:00 WWWWWWW" in the large font is far wider than the 183
        // pixels right of the label's left edge: cut off, nothing grows.
        EXPECT_GT(32 + widths[1], 215);
        // These mean something only because the text was just shown to reach past the 215 pixels
        // of the client area.
        EXPECT_EQ(Form1->ClientArea()->size(), client);
        EXPECT_EQ(Form1->size(), window);
    });
}

TEST(TForm1Test, AnAmpersandInTheClockTextIsDrawnAsAMnemonicAndComparedUnchanged) {
    ThrowingClockProgram program;
    // The time separator, so 10:00:00 becomes "10&00&00".
    program.services.profile.Set("intl", "sTime", "&");
    program.clock.Set(kMorning);
    program.Run([&](TApplication&) {
        // The slot is in upper case and the caption below ends in "am", so the alarm can ring only
        // if the comparison ignores that difference.
        SetAlarmSlot(1, "10&00&00 AM");  // as the alarm dialog stores it, upper-cased here
        program.clock.Set(kMorning + 1);
        program.Tick();
        const QString caption = Form1->Controls().Label1->Caption();
        EXPECT_EQ(caption, "10&00&00 am") << "the label holds the clock text itself";
        // Dropping the first "&" puts the underlined "0" at index 2 of the drawn text; dropping
        // the second puts the next one at index 4.
        const TLabel::DrawnText drawn = TLabel::Drawn(caption, Form1->Controls().Label1->ShowAccelChar());
        EXPECT_EQ(drawn.text, "100000 am") << "each \"&\" is not drawn";
        EXPECT_EQ(drawn.underlined, (QVector<int>{2, 4})) << "and underlines the character after it";
        // One ring makes one hundred requests, so this count means the alarm rang exactly once.
        EXPECT_EQ(program.services.sound.Levels().size(), 100u)
            << "the alarm check saw the text with its \"&\"";
    });
}

}  // namespace
