/*
 * Drives the alarm dialog with simulated keys and clicks and compares the outcome with fixed
 * tables of expected fields, slots, message boxes, help requests and focus. Apart from the 144 dpi
 * test, which loads the layout on its own, the checks run in a callback handed to a
 * ProgramHarness, and the global forms Form1 and BtnRightDlg are used only there. A typical
 * callback seeds the alarm slots, opens the dialog through the main form's menu handler, waits
 * until it is active, sends input and then reads the results. The wait comes first because the
 * focus is reported only for an active window. Message boxes and help requests are recorded by the
 * harness's services, where the tests inspect them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "help/InstalledHelp.h"
#include "platform/components/TBevel.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "platform/components/TLabel.h"
#include "platform/components/TMenuItem.h"
#include "platform/layout/LayoutLoader.h"
#include "tests/support/FormLoading.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/WaitFor.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

namespace {

using Slots = std::array<std::string, 5>;

// Slots are numbered from 1 and the array from 0, so values[0] holds slot 1 and values[4] holds
// slot 5. The result is a copy and does not follow later changes to the slots.
Slots ReadSlots() {
    Slots values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = ReadAlarmSlot(static_cast<int>(i) + 1);
    return values;
}

// Seeds the slots directly, without passing through the dialog's fields, so that a later ReadSlots
// can tell a slot that was left alone from one the dialog wrote.
void WriteSlots(const Slots& values) {
    for (std::size_t i = 0; i < values.size(); ++i) SetAlarmSlot(static_cast<int>(i) + 1, values[i]);
}

// The order matters: index k is the field whose text OK puts into slot k + 1, so the result lines
// up with Slots. The pointers are fetched from the current dialog at each call and must not be
// kept beyond the program that owns it.
std::array<TEdit*, 5> Fields() {
    return {BtnRightDlg->Controls().Edit1, BtnRightDlg->Controls().Edit2, BtnRightDlg->Controls().Edit3,
            BtnRightDlg->Controls().Edit4, BtnRightDlg->Controls().Edit5};
}

// File > Set Alarms, and wait until the dialog is the active window.
bool ShowDialog() {
    // The handler is called directly with the menu item as its sender. It returns while the dialog
    // is still open, which is why the tests can go on to send input to it.
    Form1->SetAlarms1Click(Form1->Controls().SetAlarms1);
    return WaitUntilActive(BtnRightDlg);
}

QString Focused() {
    QWidget* focus = QApplication::focusWidget();
    // Qt reports no focus widget while none of the application's windows is active. The
    // placeholder matches no control's name, so a comparison fails with a readable text instead of
    // reading through a null pointer.
    return focus ? focus->objectName() : QString("(none)");
}

// The dialog is inspected without ever being shown, so these values come from creating it and not
// from a first showing.
TEST(BtnRightDlgTest, WindowSettingsAndLayoutTable) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        // A failed ASSERT returns from this lambda only, not from the whole test, and it needs the
        // enclosing function to return void. The null check comes first because every later line
        // goes through the pointer.
        ASSERT_NE(BtnRightDlg, nullptr);
        EXPECT_FALSE(BtnRightDlg->isVisible());
        EXPECT_EQ(BtnRightDlg->windowTitle(), "Please Set Alarm Times....");
        EXPECT_EQ(BtnRightDlg->ClientArea()->size(), QSize(388, 163));
        EXPECT_EQ(BtnRightDlg->HelpContext(), 2u);
        EXPECT_EQ(BtnRightDlg->Position(), TPosition::poScreenCenter);
        EXPECT_EQ(BtnRightDlg->ActiveControl(), BtnRightDlg->Controls().OKBtn);
        // Each label names its field for a screen reader.
        const std::pair<TLabel*, TEdit*> labelled[] = {
            {BtnRightDlg->Controls().Label1, BtnRightDlg->Controls().Edit1},
            {BtnRightDlg->Controls().Label2, BtnRightDlg->Controls().Edit2},
            {BtnRightDlg->Controls().Label3, BtnRightDlg->Controls().Edit3},
            {BtnRightDlg->Controls().Label4, BtnRightDlg->Controls().Edit4},
            {BtnRightDlg->Controls().Label5, BtnRightDlg->Controls().Edit5}};
        for (const auto& [label, field] : labelled)
            EXPECT_EQ(label->FocusControl(), field) << label->objectName().toStdString();

        // Geometry is x, y, width and height in the parent's coordinates. OKBtn at 300 with a
        // width of 77 ends at 377, which leaves 11 of the 388 pixels of the client area; the label
        // rows are 24 apart and the buttons 32.
        struct Row {
            QWidget* control;
            QRect geometry;
            QString text;
            bool bold;
        };
        const TBtnRightDlg::Ui& d = BtnRightDlg->Controls();
        const Row rows[] = {
            {d.Bevel1, {8, 8, 281, 145}, "", true},
            {d.Label1, {16, 24, 78, 13}, "Alarm Time 1:", true},
            {d.Label2, {16, 48, 78, 13}, "Alarm Time 2:", true},
            {d.Label3, {16, 72, 78, 13}, "Alarm Time 3:", true},
            {d.Label4, {16, 96, 78, 13}, "Alarm Time 4:", true},
            {d.Label5, {16, 120, 78, 13}, "Alarm Time 5:", true},
            {d.Edit1, {104, 24, 177, 20}, "", true},
            {d.Edit2, {104, 48, 177, 20}, "", true},
            {d.Edit3, {104, 72, 177, 20}, "", true},
            {d.Edit4, {104, 96, 177, 20}, "", true},
            {d.Edit5, {104, 120, 177, 20}, "", true},
            {d.OKBtn, {300, 8, 77, 27}, "OK", true},
            {d.CancelBtn, {300, 40, 77, 27}, "Cancel", true},
            {d.HelpBtn, {300, 72, 77, 27}, "&Help", true},
            {d.Button1, {300, 104, 77, 27}, "Clear &All", false},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.control->objectName().toStdString());
            EXPECT_EQ(row.control->geometry(), row.geometry);
            EXPECT_EQ(row.control->font().bold(), row.bold);
            // The class of the control decides which text property is compared. A control that is
            // none of the three classes, such as the bevel, has only its place and boldness
            // checked, so the empty text in its row has no effect.
            if (auto* label = qobject_cast<TLabel*>(row.control)) {
                EXPECT_EQ(label->Caption(), row.text);
            }
            if (auto* edit = qobject_cast<TEdit*>(row.control)) {
                EXPECT_EQ(edit->text(), row.text);
            }
            if (auto* button = qobject_cast<TButton*>(row.control)) {
                EXPECT_EQ(button->Caption(), row.text);
            }
        }
        EXPECT_EQ(d.OKBtn->Kind(), TBitBtnKind::bkOK);
        EXPECT_EQ(d.CancelBtn->Kind(), TBitBtnKind::bkCancel);
        EXPECT_EQ(d.HelpBtn->Kind(), TBitBtnKind::bkHelp);
        EXPECT_EQ(d.Bevel1->Shape(), TBevelShape::bsFrame);
        EXPECT_EQ(d.Bevel1->Style(), TBevelStyle::bsLowered);
    });
}

// What OK does with the five fields, for fields and values as they stood.
TEST(BtnRightDlgTest, OkReadsEachFieldIntoItsSlotUntilTheFirstBadOne) {
    // Five different values, so that a slot left alone, cleared or filled from the wrong field
    // shows up in the comparison.
    const Slots old = {"1:00:00 am", "2:00:00 am", "3:00:00 am", "4:00:00 am", "5:00:00 am"};
    const std::string x300(300, 'x');
    // The time takes 4 characters and the blanks 251, together 255, so the x is number 256. Had it
    // been read, the field would be reported as bad instead of giving 7:30:00 am.
    const std::string paddedTime = "7:30" + std::string(251, ' ') + "x";  // the x lies past the cut
    std::string e200;
    for (int i = 0; i < 200; ++i) e200 += "\xC3\xA9";  // é, two bytes each
    struct Row {
        const char* name;
        Slots fields;
        Slots expected;
        std::string message;  // empty: no message, and the dialog hides
    };
    // OK works from field 1 downwards. With abc in field 3, slots 1 and 2 already hold the new
    // times, while slots 3 to 5 keep their old ones, even though field 4 holds a good 9:00. In the
    // long messages the opening quote and 254 bytes of the text make 255, and a full stop follows
    // in place of the closing quote and the usual words. For the é text those 254 bytes are 127
    // whole characters.
    const Row rows[] = {
        {"all_empty_unsets_every_slot", {"", "", "", "", ""}, {"", "", "", "", ""}, ""},
        {"seven_thirty_is_stored_as_clock_text",
         {"7:30", "", "", "", ""},
         {"7:30:00 am", "", "", "", ""},
         ""},
        {"two_equal_times_are_both_stored",
         {"7:30", "07:30:00", "", "", ""},
         {"7:30:00 am", "7:30:00 am", "", "", ""},
         ""},
        {"bad_field_3_between_good_ones",
         {"7:30", "19:45", "abc", "9:00", ""},
         {"7:30:00 am", "7:45:00 pm", old[2], old[3], old[4]},
         "'abc' is not a valid time."},
        {"bad_field_1_changes_nothing", {"25:00", "7:30", "", "", ""}, old, "'25:00' is not a valid time."},
        {"blank_only_field_is_reported_and_kept", {"   ", "", "", "", ""}, old, "'   ' is not a valid time."},
        {"only_255_characters_are_read", {paddedTime, "", "", "", ""}, {"7:30:00 am", "", "", "", ""}, ""},
        {"long_bad_text_cut_in_the_message", {x300, "", "", "", ""}, old, "'" + std::string(254, 'x') + "."},
        {"utf8_cut_on_a_character_boundary", {e200, "", "", "", ""}, old, "'" + e200.substr(0, 254) + "."},
        {"markup_is_shown_literally",
         {"", "<b>x</b> &y", "", "", ""},
         {"", old[1], old[2], old[3], old[4]},
         "'<b>x</b> &y' is not a valid time."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a program of its own, so typed texts and recorded boxes do not carry over;
        // the check for exactly one box depends on that.
        ProgramHarness program;
        program.RunWithHelp([&](TApplication& app) {
            WriteSlots(old);
            ASSERT_TRUE(ShowDialog());
            for (std::size_t k = 0; k < 5; ++k) Fields()[k]->setText(QString::fromStdString(row.fields[k]));
            // The click is handled before mouseClick returns, and the box is only recorded instead
            // of waiting for a user, so the results can be read straight away.
            QTest::mouseClick(BtnRightDlg->Controls().OKBtn, Qt::LeftButton);

            EXPECT_EQ(ReadSlots(), row.expected);
            // OK leaves the typed text as it was in both outcomes: 7:30 stays 7:30 in the field
            // although its slot now holds 7:30:00 am.
            for (std::size_t k = 0; k < 5; ++k)
                EXPECT_EQ(Fields()[k]->text().toStdString(), row.fields[k]) << "field " << k + 1;
            if (row.message.empty()) {
                EXPECT_TRUE(program.services.messageBox.calls.empty());
                EXPECT_FALSE(BtnRightDlg->isVisible());
                // Ends this row's callback only; the loop goes on with the next row.
                return;
            }
            ASSERT_EQ(program.services.messageBox.calls.size(), 1u);
            const auto& call = program.services.messageBox.calls[0];
            EXPECT_EQ(call.text.toStdString(), row.message);
            EXPECT_EQ(call.caption, "Wekkary");
            EXPECT_EQ(call.flags, 0x10u);
            EXPECT_EQ(call.owner.data(), app.ApplicationWindow());
            EXPECT_TRUE(BtnRightDlg->isVisible());
        });
    }
}

// While the box is open every shown window is disabled; afterwards the
// dialog is active again with the focus on the control that had it.
TEST(BtnRightDlgTest, ErrorBoxDisablesTheWindowsAndGivesTheFocusBack) {
    struct Row {
        const char* name;
        bool byEnter;
        const char* focusAfter;
    };
    // The two ways of pressing OK leave the focus in different places: Enter keeps it in the
    // field, while a click has it on the button. Together they show that the focus goes back to
    // where it was and not to one fixed control.
    const Row rows[] = {{"enter_in_field_3", true, "Edit3"}, {"ok_clicked", false, "OKBtn"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramHarness program;
        program.RunWithHelp([&](TApplication&) {
            ASSERT_TRUE(ShowDialog());
            BtnRightDlg->Controls().Edit3->setText("abc");
            bool disabledWhileOpen = false;
            // The harness calls this while the box counts as open. The state has to be sampled
            // here because the windows are enabled again by the time the key or click returns. The
            // flag starts as false, so it also fails the test if the callback is never run.
            program.services.messageBox.whileOpen = [&] {
                disabledWhileOpen = !Form1->isEnabled() && !BtnRightDlg->isEnabled();
            };
            if (row.byEnter) {
                // The key event is sent to Edit3 in any case; the focus is set so that there is a
                // known control to return to after the box.
                BtnRightDlg->Controls().Edit3->setFocus(Qt::TabFocusReason);
                QTest::keyClick(BtnRightDlg->Controls().Edit3, Qt::Key_Return);
            } else {
                QTest::mouseClick(BtnRightDlg->Controls().OKBtn, Qt::LeftButton);
            }
            ASSERT_EQ(program.services.messageBox.calls.size(), 1u);
            EXPECT_TRUE(disabledWhileOpen);
            EXPECT_TRUE(Form1->isEnabled());
            EXPECT_TRUE(BtnRightDlg->isEnabled());
            EXPECT_TRUE(WaitUntilActive(BtnRightDlg));
            // The focus may come back only once pending window events have been handled, so it is
            // polled. The name printed on failure is the control that has the focus at that
            // moment.
            EXPECT_TRUE(WaitFor([&] { return Focused() == row.focusAfter; })) << Focused().toStdString();
        });
    }
}

TEST(BtnRightDlgTest, CancelKeepsSlotsAndTypedTextsForALaterOk) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        const Slots old = {"6:00:00 am", "", "", "", ""};
        WriteSlots(old);
        ASSERT_TRUE(ShowDialog());
        BtnRightDlg->Controls().Edit1->setText("7:30");
        BtnRightDlg->Controls().Edit2->setText("8:00");
        QTest::mouseClick(BtnRightDlg->Controls().CancelBtn, Qt::LeftButton);
        EXPECT_FALSE(BtnRightDlg->isVisible());
        EXPECT_EQ(ReadSlots(), old);

        // Showing the dialog again does not refill the fields from the slots: slot 1 still holds
        // 6:00:00 am while Edit1 shows the 7:30 typed before Cancel. The OK that follows therefore
        // stores the texts that were cancelled earlier.
        ASSERT_TRUE(ShowDialog());
        EXPECT_EQ(BtnRightDlg->Controls().Edit1->text(), "7:30");
        EXPECT_EQ(BtnRightDlg->Controls().Edit2->text(), "8:00");
        QTest::mouseClick(BtnRightDlg->Controls().OKBtn, Qt::LeftButton);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between the macro's arguments.
        EXPECT_EQ(ReadSlots(), (Slots{"7:30:00 am", "8:00:00 am", "", "", ""}));
        // The fields go on showing what was typed, not the values' clock text.
        EXPECT_EQ(BtnRightDlg->Controls().Edit1->text(), "7:30");
    });
}

TEST(BtnRightDlgTest, ClearAllEmptiesFieldsAndSlotsAtOnceEvenBeforeCancel) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        // The seeded times differ from the 9:00 put into the fields below, so clearing the fields
        // and clearing the slots are two separate effects, and both must be seen.
        WriteSlots({"1:00:00 am", "2:00:00 am", "", "", "5:00:00 pm"});
        ASSERT_TRUE(ShowDialog());
        for (TEdit* field : Fields()) field->setText("9:00");
        BtnRightDlg->Controls().Edit4->setFocus(Qt::TabFocusReason);
        // Alt+A is the shortcut marked in the caption "Clear &All". Pressing the button this way
        // must not move the focus out of Edit4, as checked below.
        QTest::keyClick(BtnRightDlg->Controls().Edit4, Qt::Key_A, Qt::AltModifier);
        for (TEdit* field : Fields()) EXPECT_EQ(field->text(), "");
        EXPECT_EQ(ReadSlots(), (Slots{"", "", "", "", ""}));
        EXPECT_TRUE(BtnRightDlg->isVisible());
        EXPECT_EQ(Focused(), "Edit4");

        // Clear All has already emptied the slots, and Cancel has no saved copy to put back, so
        // they stay empty.
        QTest::mouseClick(BtnRightDlg->Controls().CancelBtn, Qt::LeftButton);
        EXPECT_EQ(ReadSlots(), (Slots{"", "", "", "", ""}));
    });
}

TEST(BtnRightDlgTest, HelpButtonAndF1EverywhereAskForContextTwo) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        const Slots old = {"6:00:00 am", "", "", "", ""};
        WriteSlots(old);
        ASSERT_TRUE(ShowDialog());
        auto& help = program.services.help;
        // Drops whatever was recorded up to here, so that the calls can be matched one by one with
        // the targets below.
        help.Clear();
        QTest::mouseClick(BtnRightDlg->Controls().HelpBtn, Qt::LeftButton);
        // Lists the control behind each expected help call, in order. It starts with HelpBtn for
        // the click just made, and the loop adds one for each F1: 1 + 9 = 10 calls, with HelpBtn
        // appearing twice.
        std::vector<QWidget*> targets = {BtnRightDlg->Controls().HelpBtn};
        for (QWidget* control : std::initializer_list<QWidget*>{
                 BtnRightDlg->Controls().Edit1, BtnRightDlg->Controls().Edit2, BtnRightDlg->Controls().Edit3,
                 BtnRightDlg->Controls().Edit4, BtnRightDlg->Controls().Edit5, BtnRightDlg->Controls().OKBtn,
                 BtnRightDlg->Controls().CancelBtn, BtnRightDlg->Controls().HelpBtn,
                 BtnRightDlg->Controls().Button1}) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_F1);
            targets.push_back(control);
        }
        ASSERT_EQ(help.Calls().size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(targets[i]->objectName().toStdString());
            EXPECT_EQ(help.Calls()[i].command, HELP_CONTEXT);
            EXPECT_EQ(help.Calls()[i].data, 2u);
            EXPECT_EQ(help.Calls()[i].fileName, "WEKKARY.HLP");
            // The request names the main form as its window even though the dialog or one of its
            // controls asked for help.
            EXPECT_EQ(help.Calls()[i].window, Form1);
        }
        EXPECT_TRUE(BtnRightDlg->isVisible());
        EXPECT_EQ(ReadSlots(), old);
    });
}

// At the first showing OK has the focus; Tab goes on to Cancel, Help and
// Clear All, so the first field is four Tabs away, and the last field is one
// Shift+Tab away (the first five).
TEST(BtnRightDlgTest, FocusStartsOnOkAndTabGoesRoundTheLayoutsOrder) {
    ProgramHarness program;
    program.Run([&](TApplication&) {
        ASSERT_TRUE(ShowDialog());
        EXPECT_EQ(Focused(), "OKBtn");
        // Nine Tabs pass through the nine controls that take the focus and end on OKBtn again,
        // which is the starting point for the backward walk.
        const QStringList forward = {"CancelBtn", "HelpBtn", "Button1", "Edit1", "Edit2",
                                     "Edit3",     "Edit4",   "Edit5",   "OKBtn"};
        for (int i = 0; i < forward.size(); ++i) {
            // The target is looked up anew for each key because the previous Tab moved the focus.
            // This needs the dialog to be active, as otherwise there would be no focus widget to
            // send to.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(Focused(), forward[i]) << "after Tab " << i + 1;
        }
        const QStringList backward = {"Edit5", "Edit4", "Edit3", "Edit2", "Edit1"};
        for (int i = 0; i < backward.size(); ++i) {
            // Qt delivers Shift+Tab as a key code of its own, Key_Backtab, together with the Shift
            // modifier.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focused(), backward[i]) << "after Shift+Tab " << i + 1;
        }
    });
}

// The dialog's keys with its real handlers: what each key presses, seen in
// the values, the fields, the help requests and whether the dialog stays open.
TEST(BtnRightDlgTest, KeyboardTable) {
    enum class Result { Accepted, Cancelled, Cleared, Help, Nothing };
    struct Row {
        const char* name;
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Result result;
    };
    // A button that has the focus takes Enter for itself, while in a field Enter goes to OK. A
    // plain H or A works as a shortcut while a button has the focus but is ordinary typing in a
    // field, where Alt is needed. Enter with Shift and Esc with Ctrl press nothing.
    const Row rows[] = {
        {"enter_in_edit_presses_ok", "Edit2", Qt::Key_Return, Qt::NoModifier, Result::Accepted},
        {"enter_on_ok", "OKBtn", Qt::Key_Return, Qt::NoModifier, Result::Accepted},
        {"enter_on_clear_all_presses_it", "Button1", Qt::Key_Return, Qt::NoModifier, Result::Cleared},
        {"enter_on_cancel", "CancelBtn", Qt::Key_Return, Qt::NoModifier, Result::Cancelled},
        {"esc_in_edit_presses_cancel", "Edit5", Qt::Key_Escape, Qt::NoModifier, Result::Cancelled},
        {"esc_on_ok_presses_cancel", "OKBtn", Qt::Key_Escape, Qt::NoModifier, Result::Cancelled},
        {"shift_enter_presses_nothing", "Edit1", Qt::Key_Return, Qt::ShiftModifier, Result::Nothing},
        {"ctrl_esc_presses_nothing", "Edit1", Qt::Key_Escape, Qt::ControlModifier, Result::Nothing},
        {"h_alone_on_ok_is_help", "OKBtn", Qt::Key_H, Qt::NoModifier, Result::Help},
        {"a_alone_on_cancel_is_clear_all", "CancelBtn", Qt::Key_A, Qt::NoModifier, Result::Cleared},
        {"h_alone_in_edit_types", "Edit1", Qt::Key_H, Qt::NoModifier, Result::Nothing},
        {"alt_h_in_edit_is_help", "Edit3", Qt::Key_H, Qt::AltModifier, Result::Help},
        {"alt_a_on_help_is_clear_all", "HelpBtn", Qt::Key_A, Qt::AltModifier, Result::Cleared},
        {"space_on_cancel_presses_it", "CancelBtn", Qt::Key_Space, Qt::NoModifier, Result::Cancelled},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramHarness program;
        program.RunWithHelp([&](TApplication&) {
            const Slots old = {"6:00:00 am", "", "", "", ""};
            WriteSlots(old);
            ASSERT_TRUE(ShowDialog());
            // Field 1 says 7:30 while slot 1 holds 6:00:00 am, which keeps the outcomes apart: OK
            // gives 7:30:00 am in the slot, Cancel leaves both as they are, and Clear All empties
            // both.
            BtnRightDlg->Controls().Edit1->setText("7:30");
            program.services.help.Clear();
            // Looks the control up by its object name; a name that does not exist ends the row
            // here, before any key is sent to a null pointer.
            QWidget* focus = BtnRightDlg->findChild<QWidget*>(row.focus);
            ASSERT_NE(focus, nullptr);
            focus->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(focus, row.key, row.modifiers);

            const bool open = BtnRightDlg->isVisible();
            const std::size_t helpCalls = program.services.help.Calls().size();
            switch (row.result) {
                case Result::Accepted:
                    EXPECT_FALSE(open);
                    EXPECT_EQ(ReadSlots(), (Slots{"7:30:00 am", "", "", "", ""}));
                    break;
                case Result::Cancelled:
                    EXPECT_FALSE(open);
                    EXPECT_EQ(ReadSlots(), old);
                    EXPECT_EQ(BtnRightDlg->Controls().Edit1->text(), "7:30");
                    break;
                case Result::Cleared:
                    EXPECT_TRUE(open);
                    EXPECT_EQ(ReadSlots(), (Slots{"", "", "", "", ""}));
                    EXPECT_EQ(BtnRightDlg->Controls().Edit1->text(), "");
                    break;
                case Result::Help:
                    EXPECT_TRUE(open);
                    EXPECT_EQ(helpCalls, 1u);
                    EXPECT_EQ(ReadSlots(), old);
                    break;
                case Result::Nothing:
                    EXPECT_TRUE(open);
                    EXPECT_EQ(helpCalls, 0u);
                    EXPECT_EQ(ReadSlots(), old);
                    break;
            }
            // Holds for every row: the fields contain only 7:30 and blanks when OK is pressed, so
            // there is nothing to complain about.
            EXPECT_TRUE(program.services.messageBox.calls.empty());
        });
    }
}

TEST(BtnRightDlgTest, FirstShowingCentredOnOkThenPlaceAndFocusKept) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        ASSERT_TRUE(ShowDialog());
        EXPECT_TRUE(WaitFor([] { return Focused() == "OKBtn"; })) << Focused().toStdString();
        const QRect screen = BtnRightDlg->screen()->geometry();
        const QRect outer = BtnRightDlg->frameGeometry();
        // Half of the space left over goes on each side: a frame 400 wide on a screen 800 wide
        // starts at 200. A frame larger than the screen would give a negative number, so the
        // result stops at 0 and the title bar stays reachable.
        EXPECT_EQ(outer.left(), std::max(0, (screen.width() - outer.width()) / 2));
        EXPECT_EQ(outer.top(), std::max(0, (screen.height() - outer.height()) / 2));

        BtnRightDlg->move(40, 50);
        // The position is read back instead of being assumed to be 40, 50, since the platform has
        // the last word on where a window goes.
        const QPoint moved = BtnRightDlg->pos();
        BtnRightDlg->Controls().Edit4->setFocus(Qt::TabFocusReason);
        // The click moves the focus from Edit4 to CancelBtn before the dialog hides, which is why
        // the next showing is expected to start on CancelBtn.
        QTest::mouseClick(BtnRightDlg->Controls().CancelBtn, Qt::LeftButton);
        ASSERT_FALSE(BtnRightDlg->isVisible());
        // Waiting for the main form makes the next ShowDialog wait for a real activation of the
        // dialog, not for one left over from before.
        EXPECT_TRUE(WaitUntilActive(Form1));

        ASSERT_TRUE(ShowDialog());
        EXPECT_EQ(BtnRightDlg->pos(), moved);
        EXPECT_TRUE(WaitFor([] { return Focused() == "CancelBtn"; })) << Focused().toStdString();

        // This time the dialog stays visible and only loses and regains activation, so no click
        // changes the focus and Edit4 must have it again.
        BtnRightDlg->Controls().Edit4->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Activate(*Form1));
        ASSERT_TRUE(Activate(*BtnRightDlg));
        EXPECT_TRUE(WaitFor([] { return Focused() == "Edit4"; })) << Focused().toStdString();
    });
}

TEST(BtnRightDlgTest, SetAlarmsWhileOpenOnlyBringsItToTheFront) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        ASSERT_TRUE(ShowDialog());
        BtnRightDlg->move(60, 70);
        const QPoint at = BtnRightDlg->pos();
        BtnRightDlg->Controls().Edit2->setText("8:00");
        // Puts the main form in front first, so that the second ShowDialog has something to do.
        // The moved position and the typed text then show that the dialog was neither centred
        // again nor created anew.
        ASSERT_TRUE(Activate(*Form1));
        ASSERT_TRUE(ShowDialog());
        EXPECT_EQ(BtnRightDlg->pos(), at);
        EXPECT_EQ(BtnRightDlg->Controls().Edit2->text(), "8:00");
        int dialogs = 0;
        // The list includes hidden windows, so a second dialog would be counted even if it were
        // not visible. Each comparison adds 0 or 1.
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogs += qobject_cast<TBtnRightDlg*>(widget) != nullptr;
        EXPECT_EQ(dialogs, 1);
    });
}

// At 144 dpi the dialog's own layout grows by half: places, sizes, the
// pictures and their margin; the caption still centres right of the picture.
TEST(BtnRightDlgTest, LayoutGrowsByHalfAt144Dpi) {
    HandlerRegistry handlers;
    // The layout is loaded without the program, so handlers that do nothing are registered under
    // these names. No button is pressed in this test.
    for (const char* name : {"FormCreate", "OKBtnClick", "CancelBtnClick", "Button1Click"})
        handlers.insert(name, [](QObject*) {});
    // Declared before the form, like the handlers, so that both are destroyed after it and outlive
    // any use the form makes of them.
    FakeTimerService timers;
    auto form = LoadForm(ReadLayoutResource(TBtnRightDlg::LayoutResource), handlers, &timers, 144);
    // The factor is measured from the client area, 388 wide as designed and about 582 at 144 dpi,
    // and must be close to 144 / 96 = 1.5. The rows below then use the measured factor.
    const double scale = form->ClientArea()->width() / 388.0;
    ASSERT_NEAR(scale, 1.5, 0.02);
    struct Row {
        const char* name;
        QRect designed;
    };
    const Row rows[] = {
        {"Bevel1", {8, 8, 281, 145}}, {"Label3", {16, 72, 78, 13}},   {"Edit5", {104, 120, 177, 20}},
        {"OKBtn", {300, 8, 77, 27}},  {"HelpBtn", {300, 72, 77, 27}}, {"Button1", {300, 104, 77, 27}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect at = form->Component<QWidget>(row.name).geometry();
        // One pixel of tolerance covers rounding: a width of 177 becomes 265.5 and a height of 27
        // becomes 40.5, and neither is a whole pixel.
        EXPECT_NEAR(at.x(), row.designed.x() * scale, 1);
        EXPECT_NEAR(at.y(), row.designed.y() * scale, 1);
        EXPECT_NEAR(at.width(), row.designed.width() * scale, 1);
        EXPECT_NEAR(at.height(), row.designed.height() * scale, 1);
    }
    auto& ok = form->Component<TBitBtn>("OKBtn");
    EXPECT_EQ(ok.Glyph().size(), QSize(27, 27));
    // The picture is centred vertically with whole-number division: a button 41 high puts it at
    // (41 - 27) / 2 = 7, and one 40 high at 6.
    EXPECT_EQ(ok.GlyphRect().topLeft(), QPoint(3, (ok.height() - 27) / 2));
    const QRect caption = ok.CaptionRect();
    // QRect::right() is the last column inside the rectangle, hence the - 1 on both sides. A
    // picture at 3 with a width of 27 ends at column 29, so a caption starting at 40 has a gap of
    // 10 before it. The gap after the caption may differ by one pixel when the free space is odd.
    EXPECT_LE(std::abs((caption.left() - ok.GlyphRect().right() - 1) - (ok.width() - caption.right() - 1)),
              1);
}

}  // namespace
