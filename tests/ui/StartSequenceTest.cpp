/*
 * Calls StartSequence with test services and checks the order of its steps, what it shows, how it
 * fails and what is left when it returns. Window factories go in as a list and run in turn, then a
 * callback runs in the place of the event loop, so a test can inspect the live program from inside
 * that callback. The window pointers and Application are globals: they are looked at while the
 * callback runs, and the first test expects them to be null once StartSequence has returned.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>
#include <string>
#include <vector>

#include "app/StartSequence.h"
#include "platform/components/TLabel.h"
#include "platform/components/TMenuItem.h"
#include "platform/components/TTimer.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestServices.h"
#include "ui/ProgramForms.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

namespace {

// The clock window class with a broken layout file in place of its own.
class BrokenForm1 : public TForm1 {
public:
    // Hides the inherited name, so only a lookup through BrokenForm1 finds the broken layout;
    // TForm1 itself keeps its own.
    static inline const QString LayoutResource = SourcePath("tests/ui/fixtures/BrokenForm1.json");
};

// "Exception <class> in\nmodule test_ui_StartSequenceTest at XXXX:XXXX.\n<message>\n"
QRegularExpression FatalText(const QString& className, const QString& message) {
    // Class name and message are escaped so that their dots match only dots. The address differs
    // between builds, so any two groups of four upper-case hex digits pass. \A and \z tie the
    // match to the whole text, and even one extra line end fails.
    return QRegularExpression("\\AException " + QRegularExpression::escape(className) +
                              " in\nmodule test_ui_StartSequenceTest at [0-9A-F]{4}:[0-9A-F]{4}\\.\n" +
                              QRegularExpression::escape(message) + "\n\\z");
}

TEST(StartSequenceTest, StepsInOrderThenTheClockWindowShownAlone) {
    // The label shows local time, so the zone is pinned to make 03:33:35 the expected text on
    // every machine.
    TimeZoneGuard zone("UTC");
    TestServices services;
    services.clock.Set(1797910415);  // 2026-12-22 03:33:35 UTC
    std::vector<std::string> steps;
    // Reads the title and help file name at the moment of the call, so each entry shows what was
    // in force at that step.
    auto record = [&](const std::string& what) {
        steps.push_back(what + " title=" + Application->Title() + " help=" + Application->HelpFileName());
    };
    std::vector<FormFactory> forms;
    const std::vector<std::string> names = {"Form1", "AboutBox", "BtnRightDlg"};
    const auto program = ProgramForms();
    for (std::size_t i = 0; i < program.size(); ++i) {
        // Wraps each real factory to log just before it runs. The index is captured by value
        // because the wrapper runs after this loop has ended; the rest is captured by reference
        // and outlives the StartSequence call.
        forms.push_back([&, i](TApplication& app) {
            record("before " + names[i]);
            program[i](app);
        });
    }
    // Must exist before the start, or the first showing would be missed.
    ShownWindows shown;
    bool ran = false;
    const int code = StartSequence(services.Get(), forms, [&](TApplication& app) {
        ran = true;
        record("loop");
        EXPECT_EQ(app.MainForm(), Form1);
        // A failed ASSERT leaves only this callback, before a null pointer is used; the checks
        // after StartSequence still run.
        ASSERT_NE(Form1, nullptr);
        ASSERT_NE(AboutBox, nullptr);
        ASSERT_NE(BtnRightDlg, nullptr);
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_FALSE(AboutBox->isVisible());
        EXPECT_FALSE(BtnRightDlg->isVisible());
        EXPECT_EQ(Form1->pos(), QPoint(200, 99));
        EXPECT_EQ(Form1->ClientArea()->size(), QSize(215, 49));
        EXPECT_EQ(Form1->Controls().Label1->Caption().toStdString(),
                  FormatTimeOfDay({3, 33, 35, 0}, TimeSettings{}))
            << "the time is shown from the first showing, before any tick";
        EXPECT_EQ(Form1->Controls().Timer1->Interval(), 1000);
        EXPECT_FALSE(app.ApplicationWindow()->isVisible());
        EXPECT_EQ(app.ApplicationWindow()->windowTitle(), "Wekkary");
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran);
    // The help file name turns to upper case between the first two entries, so the change falls
    // after the first factory begins and before the second does.
    const std::vector<std::string> expected = {
        "before Form1 title=Wekkary help=wekkary.hlp",
        "before AboutBox title=Wekkary help=WEKKARY.HLP",
        "before BtnRightDlg title=Wekkary help=WEKKARY.HLP",
        "loop title=Wekkary help=WEKKARY.HLP",
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(shown.names, QStringList{"Form1"});
    EXPECT_TRUE(services.messageBox.calls.empty());
    ASSERT_EQ(services.timers.Calls().size(), 1u);
    EXPECT_EQ(services.timers.Calls()[0].intervalMs, 1000);
    EXPECT_EQ(services.timers.LiveCount(), 0) << "the clean-up destroys the windows and so the timer";
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(AboutBox, nullptr);
    EXPECT_EQ(BtnRightDlg, nullptr);
    EXPECT_EQ(Application, nullptr);
}

TEST(StartSequenceTest, ALayoutThatFailsToLoadIsFatal) {
    struct Case {
        std::string why;
        bool refuseTimers;
        FormFactory clockWindow;
        QString className, message;
    };
    const std::vector<Case> cases = {
        {"no free system timer", true, [](TApplication& app) { app.CreateForm(Form1); }, "EReadError",
         "Error reading Timer1.OnTimer: Not enough timers available."},
        {"a broken layout file", false,
         [](TApplication& app) {
             // The pointer's type selects the class to create, so a local BrokenForm1 pointer is
             // passed instead of the global Form1.
             BrokenForm1* broken = nullptr;
             app.CreateForm(broken);
         },
         "EReadError", "Error reading Label1.Left: Invalid property value."},
    };
    for (const Case& c : cases) {
        TestServices services;
        services.timers.Refuse(c.refuseTimers);
        ShownWindows shown;
        bool ran = false;
        std::vector<FormFactory> forms = ProgramForms();
        // Only the first factory is swapped; the real later ones stay in the list, so a start that
        // went on after the failure would create the About box.
        forms[0] = c.clockWindow;
        const int code = StartSequence(services.Get(), forms, [&](TApplication&) { ran = true; });
        EXPECT_EQ(code, 1) << c.why;
        EXPECT_FALSE(ran) << c.why;
        EXPECT_TRUE(shown.names.isEmpty()) << c.why << ": " << shown.names.join(",").toStdString();
        // Exactly one box means the failure is reported once; the ASSERT also guards the index
        // below.
        ASSERT_EQ(services.messageBox.calls.size(), 1u) << c.why;
        const auto& box = services.messageBox.calls[0];
        EXPECT_EQ(box.caption, "Application Error") << c.why;
        EXPECT_EQ(box.flags, 4112u) << c.why;
        EXPECT_FALSE(box.hadOwner) << c.why;
        EXPECT_TRUE(FatalText(c.className, c.message).match(box.text).hasMatch())
            << c.why << ": " << box.text.toStdString();
        EXPECT_EQ(Form1, nullptr) << c.why;
        EXPECT_EQ(AboutBox, nullptr) << c.why << ": no later window is created";
        EXPECT_EQ(services.timers.LiveCount(), 0) << c.why;
    }
}

TEST(StartSequenceTest, FileExitEndsTheEventLoopWithExitCodeZero) {
    TestServices services;
    bool exited = false;
    const int code = StartSequence(services.Get(), ProgramForms(), [&](TApplication& app) {
        // Queued before Run, so it fires once the loop is handling events.
        QTimer::singleShot(0, [] { Form1->Controls().Exit1->trigger(); });
        // A loop that is not ended by File > Exit ends here with another code.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        // The timeout's code 7 would make this false, so a loop ended by the timer cannot pass as
        // a normal exit.
        exited = app.Run() == 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(exited);
}

}  // namespace
