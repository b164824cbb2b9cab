/*
 * Checks when an F1 press becomes a help request and when the key goes on to the focused control.
 * The tests press F1 in the clock window, its dialogs or a foreign window, then read what a
 * recording help engine received. They compare that record with the return value of the key press
 * and, where the key should pass through, with a count kept by an edit field. Requests add up
 * within a test until the record is cleared, so several expected counts include earlier presses.
 */
#include <gtest/gtest.h>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <string>

#include "help/F1Handling.h"
#include "tests/help/HelpTestApp.h"

namespace {

// GoogleTest builds a new fixture for each test, so each test starts with its own program, an
// accepting engine and no recorded requests.
class F1HandlingTest : public ::testing::Test {
protected:
    // F1 in window, with the focus on control (null: on the window itself).
    bool PressF1(TForm& window, QWidget* control, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 bool autoRepeat = false) {
        // The window is activated before the focus is set, because a Qt widget becomes the
        // application's focus widget only in the active window. These checks are EXPECT and not
        // ASSERT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(HelpTestApp::Activate(window));
        if (control) {
            control->setFocus(Qt::OtherFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), control);
        }
        // True means that the key was used up, false that it was left for the focused control.
        return HelpTestApp::PressKey(window, Qt::Key_F1, modifiers, autoRepeat);
    }
    // Counts from the start of the test or the last Clear(), whichever came later.
    std::size_t Requests() const { return program_.help.Calls().size(); }

    HelpTestApp program_;
};

TEST_F(F1HandlingTest, F1AsksForTheWindowsContextFromWhereverTheFocusIs) {
    // One window with the places in it that take the focus in turn; a null entry leaves the focus
    // where activation put it.
    struct Case {
        const char* why;
        TForm* window;
        std::vector<QWidget*> focused;
        std::uintptr_t context;
    };
    // The controls of the dialogs that take the focus, by name, and the extra
    // edit field.
    auto controls = [](TForm* form, std::initializer_list<const char*> names) {
        std::vector<QWidget*> found;
        for (const char* name : names) found.push_back(&form->Component<QWidget>(name));
        // Found by type, as the extra field is not among the names passed in. If the form had
        // none, the null added here would make PressF1 skip setting the focus.
        found.push_back(form->findChild<KeyRecordingEdit*>());
        return found;
    };
    const Case cases[] = {
        {"the clock window, which has the focus itself", program_.clockWindow, {nullptr}, 1},
        {"the About box", program_.aboutBox, controls(program_.aboutBox, {"OKButton"}), 4},
        {"the alarm dialog", program_.alarmDialog,
         controls(program_.alarmDialog,
                  {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "OKBtn", "CancelBtn", "HelpBtn", "Button1"}),
         2},
    };
    for (const Case& c : cases) {
        // An empty list would let the inner loop pass without checking anything.
        ASSERT_FALSE(c.focused.empty()) << c.why;
        for (QWidget* control : c.focused) {
            SCOPED_TRACE(std::string(c.why) + ", focus on " +
                         (control ? control->objectName().toStdString() : std::string("the window")));
            // Clearing before each press makes Calls()[0] the request of this press and not of an
            // earlier one.
            program_.help.Clear();
            EXPECT_TRUE(PressF1(*c.window, control)) << "an accepted request uses the key up";
            // Stops here on a wrong count, because the next line indexes the first call.
            ASSERT_EQ(Requests(), 1u);
            const RecordingHelpEngine::Call& call = program_.help.Calls()[0];
            EXPECT_EQ(call.command, HELP_CONTEXT);
            EXPECT_EQ(call.data, c.context);
            // The clock window is expected as the caller even when F1 was pressed in one of the
            // dialogs; only the context number differs.
            EXPECT_EQ(call.window, program_.clockWindow);
            EXPECT_EQ(call.fileName, "WEKKARY.HLP");
        }
    }
}

TEST_F(F1HandlingTest, EveryAutoRepeatAsksAgain) {
    // One ordinary press and four auto-repeats make five requests. The focus set here stays for
    // the repeats, which go straight to PressKey.
    PressF1(*program_.alarmDialog, program_.dialogEdit);
    for (int i = 0; i < 4; ++i)
        HelpTestApp::PressKey(*program_.alarmDialog, Qt::Key_F1, Qt::NoModifier, true);
    EXPECT_EQ(Requests(), 5u);
}

TEST_F(F1HandlingTest, ShiftCtrlOrAltHeldMakesNoRequestAndTheKeyGoesOn) {
    struct Case {
        const char* why;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Shift", Qt::ShiftModifier},
        {"Ctrl", Qt::ControlModifier},
        {"Alt", Qt::AltModifier},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier},
        {"Shift with a keypad flag", Qt::ShiftModifier | Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        // Only the field's counter starts again for each case. The request count is left to run,
        // so a request made in one case would also fail the later ones.
        program_.dialogEdit->f1Presses = 0;
        EXPECT_FALSE(PressF1(*program_.alarmDialog, program_.dialogEdit, c.modifiers)) << c.why;
        EXPECT_EQ(Requests(), 0u) << c.why;
        EXPECT_EQ(program_.dialogEdit->f1Presses, 1) << c.why << ": the edit field's own key handling";
    }
    // The keypad flag alone is no modifier key.
    EXPECT_TRUE(PressF1(*program_.alarmDialog, program_.dialogEdit, Qt::KeypadModifier));
    // The five cases above left the count at 0, so this one request comes from the press with the
    // keypad flag.
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(F1HandlingTest, ARefusedRequestLetsTheKeyGoOnOnceToTheFocusedControl) {
    program_.help.SetAccepts(false);
    EXPECT_FALSE(PressF1(*program_.aboutBox, program_.aboutEdit));
    EXPECT_EQ(program_.aboutEdit->f1Presses, 1);
    // The key passed on to the enclosing controls asks no second time.
    EXPECT_EQ(Requests(), 1u);

    // Neither counter is reset: the field must stay at 1 press while the requests go from 1 to 2.
    program_.help.SetAccepts(true);
    EXPECT_TRUE(PressF1(*program_.aboutBox, program_.aboutEdit));
    EXPECT_EQ(program_.aboutEdit->f1Presses, 1) << "an accepted request uses the key up";
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(F1HandlingTest, NothingWhileAMenuIsOpenOrTheMenuBarHasTheKeyboard) {
    ASSERT_TRUE(HelpTestApp::Activate(*program_.clockWindow));
    QMenuBar* bar = program_.clockWindow->MenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    QMenu* file = bar->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on to press keys while the menu
    // is open.
    file->popup(program_.clockWindow->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    // The key is sent to the window and to the menu itself, so that no request is made by either
    // route.
    HelpTestApp::PressKey(*program_.clockWindow, Qt::Key_F1);
    HelpTestApp::PressKey(*file, Qt::Key_F1);
    EXPECT_EQ(Requests(), 0u) << "menu open";
    file->close();
    // The popup must be gone before the next stage, or it could be the reason for the missing
    // request instead of the menu bar.
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));

    // Alt pressed and let go alone puts the menu bar in keyboard mode.
    HelpTestApp::PressKey(*program_.clockWindow, Qt::Key_Alt, Qt::AltModifier);
    // The release is built by hand, with no modifier left. It goes to the native window handle, so
    // Qt delivers it as it would a key from the system.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(program_.clockWindow->windowHandle(), &release);
    if (QApplication::focusWidget() != bar) {
        // The style in use does not navigate menus with Alt: give the bar the
        // keyboard as Alt would.
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setFocus(Qt::MenuBarFocusReason);
    }
    // Whichever way the bar got the focus, the next check means something only if it has it.
    ASSERT_EQ(QApplication::focusWidget(), bar);
    HelpTestApp::PressKey(*program_.clockWindow, Qt::Key_F1);
    EXPECT_EQ(Requests(), 0u) << "menu bar active";

    // Once the menu is left, F1 asks again.
    bar->clearFocus();
    // Focus is given back explicitly so the bar no longer holds the keyboard. The count of 1 below
    // also covers the three earlier presses, which must have added nothing.
    program_.clockWindow->setFocus();
    HelpTestApp::PressKey(*program_.clockWindow, Qt::Key_F1);
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(F1HandlingTest, NothingWhileTheProgramIsMinimised) {
    ASSERT_TRUE(HelpTestApp::Activate(*program_.clockWindow));
    // Both windows are shown and activated first, so both are open when the program is minimised.
    ASSERT_TRUE(HelpTestApp::Activate(*program_.alarmDialog));
    program_.app->Minimise();
    ASSERT_TRUE(program_.app->IsMinimised());
    // Keys that still reach a window (none has the focus then) ask nothing.
    for (TForm* form : {program_.clockWindow, program_.alarmDialog}) HelpTestApp::PressKey(*form, Qt::Key_F1);
    EXPECT_EQ(Requests(), 0u);

    // The same program asks again after restoring, which ties the silence above to the minimised
    // state.
    program_.app->Restore();
    ASSERT_FALSE(program_.app->IsMinimised());
    EXPECT_TRUE(PressF1(*program_.clockWindow, nullptr));
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(F1HandlingTest, WindowsThatAreNotTheProgramsFormsAskNothing) {
    // As the help engine's own window or a message box: a top-level window
    // that is no form, even with a context on it.
    QWidget other;
    // The number is not zero, so the missing request can't be put down to a missing context.
    other.setProperty("HelpContext", quint32(1));
    // The field belongs to the window on the stack, which deletes it at the end of the test.
    auto* edit = new KeyRecordingEdit(&other);
    ASSERT_TRUE(HelpTestApp::Activate(other));
    edit->setFocus();
    EXPECT_FALSE(HelpTestApp::PressKey(other, Qt::Key_F1));
    EXPECT_EQ(edit->f1Presses, 1);
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(F1HandlingTest, OtherKeysAndKeyReleasesAskNothing) {
    ASSERT_TRUE(HelpTestApp::Activate(*program_.alarmDialog));
    program_.dialogEdit->setFocus();
    for (int key : {Qt::Key_F2, Qt::Key_Help, Qt::Key_H}) HelpTestApp::PressKey(*program_.alarmDialog, key);
    // An F1 release without a press before it, so a request here could come only from handling the
    // release.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(program_.alarmDialog->windowHandle(), &release);
    EXPECT_EQ(Requests(), 0u);
}

}  // namespace
