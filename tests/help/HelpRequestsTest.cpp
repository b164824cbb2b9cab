/*
 * Checks the requests themselves: which command, data, file name and window reach the help engine,
 * and how a context number is found from a control. Most tests drive the whole program with a
 * recording engine and read its calls afterwards. The search test puts in an engine that looks at
 * the keyword during the call, and the context walk is tested on plain Qt objects without the
 * program.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <string>

#include "help/HelpRequests.h"
#include "platform/components/TMenuItem.h"
#include "tests/help/HelpTestApp.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes in use on the heap.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// Set only in builds with the address sanitizer. In other builds the search test still checks its
// call counts but not the heap.
#define WEKKARY_COUNTS_HEAP 1
#endif

namespace {

TMenuItem& MenuItem(TForm& form, const char* name) {
    return form.Component<TMenuItem>(name);
}

// The table of the program's help requests, made from each window in turn:
// the request is the same whichever window is active.
TEST(HelpRequestsTest, EveryTriggerSendsItsRequestForTheHelpFileFromTheMainWindow) {
    HelpTestApp program;
    // The lambdas in run hold the program by reference and are called within this test, while it
    // still exists.
    struct Trigger {
        const char* name;
        std::function<void()> run;
        std::uint16_t command;
        std::uintptr_t data;  // for HELP_PARTIALKEY: checked as a keyword instead
    };
    const Trigger triggers[] = {
        {"Help > Contents", [&] { MenuItem(*program.clockWindow, "Contents1").trigger(); }, HELP_CONTENTS, 0},
        {"Help > Search", [&] { MenuItem(*program.clockWindow, "Search1").trigger(); }, HELP_PARTIALKEY, 0},
        {"the alarm dialog's Help button",
         [&] { program.alarmDialog->Component<QAbstractButton>("HelpBtn").click(); }, HELP_CONTEXT, 2},
        {"F1 in the clock window", [&] { HelpTestApp::PressKey(*program.clockWindow, Qt::Key_F1); },
         HELP_CONTEXT, 1},
    };
    // Three active windows with four triggers give twelve runs, each with its own cleared record.
    for (TForm* active : {program.clockWindow, program.aboutBox, program.alarmDialog}) {
        for (const Trigger& t : triggers) {
            SCOPED_TRACE(std::string(t.name) + " while " + active->windowTitle().toStdString() +
                         " is active");
            // F1 goes to the window it is pressed in.
            TForm* window = t.command == HELP_CONTEXT && t.data == 1 ? program.clockWindow : active;
            // Command HELP_CONTEXT with data 1 picks out the F1 trigger, which gets the clock
            // window in every round. The Help button also sends HELP_CONTEXT, but with data 2, so
            // it keeps the window of the round.
            ASSERT_TRUE(HelpTestApp::Activate(*window));
            program.help.Clear();
            t.run();
            ASSERT_EQ(program.help.Calls().size(), 1u);
            const RecordingHelpEngine::Call& call = program.help.Calls()[0];
            EXPECT_EQ(call.window, program.clockWindow);
            EXPECT_EQ(call.fileName, "WEKKARY.HLP");
            EXPECT_EQ(call.command, t.command);
            // For this command the data is a pointer to text, so its number can't be listed in the
            // table. The pointer is checked for null and the text is compared as the engine
            // recorded it.
            if (t.command == HELP_PARTIALKEY) {
                EXPECT_NE(call.data, 0u);
                // Comparing with an optional keeps a call recorded without a keyword from passing
                // as one with a text.
                EXPECT_EQ(call.keyword, std::optional<std::string>(""));
            } else {
                EXPECT_EQ(call.data, t.data);
            }
        }
    }
}

TEST(HelpRequestsTest, TheFileNameIsPassedExactlyAsHeldAndTheAnswerIsReturned) {
    HelpTestApp program;
    // The names differ in case, spaces and a directory part, so changing the case, trimming or
    // cutting the path would show.
    for (const char* name : {"WEKKARY.HLP", "wekkary.hlp", "Mixed Case.Hlp", "", "sub/dir.hlp"}) {
        program.app->SetHelpFileName(name);
        for (bool accepts : {true, false}) {
            program.help.Clear();
            program.help.SetAccepts(accepts);
            EXPECT_EQ(program.Requests().Request(HELP_CONTEXT, 4), accepts) << name;
            EXPECT_EQ(program.Requests().RequestContext(2), accepts) << name;
            // Two calls are expected even when the engine refuses: a refusal changes the returned
            // answer, not whether the engine is asked.
            ASSERT_EQ(program.help.Calls().size(), 2u);
            EXPECT_EQ(program.help.Calls()[0].fileName, name);
            EXPECT_EQ(program.help.Calls()[1].data, 2u);
        }
    }
}

// Checks each keyword at the moment of the call and keeps nothing.
class KeywordCheckingEngine : public IHelpEngine {
public:
    bool WinHelp(QWidget*, const char*, std::uint16_t command, std::uintptr_t data) override {
        ++calls;
        const auto* text = reinterpret_cast<const char*>(data);
        // The command is tested first because data is a pointer only for HELP_PARTIALKEY. For a
        // context request it is a small number, and reading through it would be an invalid access.
        if (command == HELP_PARTIALKEY && text && text[0] == '\0')
            ++emptyTexts;
        return true;
    }
    // Counts calls of every command, while emptyTexts counts only those that pass the keyword
    // check. Equal totals therefore mean that no call failed it.
    int calls = 0;
    int emptyTexts = 0;
};

TEST(HelpRequestsTest, ThousandSearchesPassAnEmptyTextEachAndKeepNoMemory) {
    // Declared before the program, which is given its address, so it is destroyed after the
    // program.
    KeywordCheckingEngine engine;
    HelpTestApp program(&engine);
    const HelpRequests& requests = program.Requests();
    requests.Search();  // the first call may set up memory that is kept on purpose
#ifdef WEKKARY_COUNTS_HEAP
    // Measured after the first search, so that one-time memory is part of the starting figure.
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
#endif
    for (int i = 0; i < 1000; ++i) requests.Search();
#ifdef WEKKARY_COUNTS_HEAP
    // The sizes are unsigned: if the heap shrank, the plain difference would wrap round to a huge
    // number, so that case counts as 0. The limit of 500 leaves room for small unrelated changes
    // and still catches one byte kept per search.
    const std::size_t after = __sanitizer_get_current_allocated_bytes();
    // One byte kept per search would be 1000 bytes.
    EXPECT_LT(after > before ? after - before : 0, 500u);
#endif
    // The first search plus the thousand in the loop.
    EXPECT_EQ(engine.calls, 1001);
    EXPECT_EQ(engine.emptyTexts, 1001);
}

TEST(HelpRequestsTest, TheContextWalkEndsAtTheFirstNonZeroContextWithinTheWindow) {
    auto withContext = [](QObject* o, quint32 context) {
        o->setProperty("HelpContext", context);
        return o;
    };
    QWidget owner;
    withContext(&owner, 9);
    // Its parent is a widget with context 9, but Qt::Window makes it a top-level window. The walk
    // must stop here, or the cases with 0 would return 9.
    QWidget window(&owner, Qt::Window);  // owned, not contained
    withContext(&window, 0);
    QWidget panel(&window);
    withContext(&panel, 0);
    QWidget field(&panel);
    withContext(&field, 0);
    QWidget labelled(&panel);
    withContext(&labelled, 7);
    QWidget other;
    withContext(&other, 4);
    // Reading a dynamic property that was never set gives an invalid QVariant, and the walk has to
    // go on past it as it does past a 0.
    QWidget otherChild(&other);  // no property at all
    // A plain QObject with a widget as parent. The objects on the stack are declared parent first,
    // so children are destroyed first and no parent deletes them a second time.
    QObject action(&otherChild);
    withContext(&action, 0);

    struct Case {
        const char* why;
        const QObject* control;
        THelpContext expected;
    };
    // For example, action has 0, otherChild has no number and other has 4, so the result is 4.
    // From field the walk meets 0 in field, panel and window and ends with 0. From labelled it
    // stops at once with 7.
    const Case cases[] = {
        {"a control's own context", &labelled, 7},
        {"the window's context through an enclosing panel", &otherChild, 4},
        {"an object without widgets walks up too", &action, 4},
        {"a window with 0 does not ask its owner", &field, 0},
        {"a window's own number", &other, 4},
        {"no control", nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FindHelpContext(c.control), c.expected) << c.why;
}

TEST(HelpRequestsTest, ContextHelpFromAControlAsksOnlyWhenAContextIsFound) {
    HelpTestApp program;
    QWidget plain;  // context 0, no window with a context
    // False is also the answer to a refused request, so the empty record is needed to show that
    // the engine was not asked.
    EXPECT_FALSE(program.Requests().RequestContextFrom(&plain));
    EXPECT_TRUE(program.help.Calls().empty());

    EXPECT_TRUE(program.Requests().RequestContextFrom(program.aboutEdit));
    program.help.SetAccepts(false);
    EXPECT_FALSE(program.Requests().RequestContextFrom(program.dialogEdit));
    // The refused request is recorded too. The two numbers, 4 and 2, come from the forms that hold
    // the fields.
    ASSERT_EQ(program.help.Calls().size(), 2u);
    EXPECT_EQ(program.help.Calls()[0].data, 4u);
    EXPECT_EQ(program.help.Calls()[1].data, 2u);
}

TEST(HelpRequestsTest, ShowingHidingAndTheEndOfTheProgramSendNothing) {
    HelpTestApp program;
    for (TForm* form : {program.clockWindow, program.aboutBox, program.alarmDialog})
        ASSERT_TRUE(HelpTestApp::Activate(*form));
    program.alarmDialog->Close();
    program.aboutBox->Close();
    // Runs events still queued by closing, so that a request sent late would be in the record
    // before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.help.Calls().empty());
    // Only the application object goes; the recording engine stays, so its calls can still be
    // read.
    program.app.reset();  // hides and destroys every window
    EXPECT_TRUE(program.help.Calls().empty());
}

}  // namespace
