/*
 * Sends real key events to a dialog built from a layout and checks which button they press and
 * where the focus ends up. The Dialog fixture installs DialogKeyFilter and FocusMemoryFilter on
 * its window and logs button presses and help requests in pressed, so a test activates the window,
 * sets the focus, sends a key, then reads the log and the name of the focused control. Tests that
 * need a menu bar point menuWindow at a MainWindow. Activation has to come first, because
 * QApplication::focusWidget() only names a control in the active window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/components/RegisterStandardComponents.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"
#include "platform/windowing/DialogKeyFilter.h"
#include "platform/windowing/FocusMemoryFilter.h"
#include "tests/support/WaitFor.h"

namespace {

// Two fields and the four buttons of the alarm dialog, built from a layout in
// an order unlike the tab order, with the dialog keys and focus memory.
struct Dialog {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    HandlerRegistry handlers;
    // Names of the pressed buttons in order, with "help" standing for a context help request.
    std::vector<QString> pressed;
    QWidget* menuWindow = nullptr;

    // The click handlers and both filters capture this, so a Dialog has to stay where it was
    // built; moving it would leave them using the old object.
    Dialog() {
        // Capturing name copies only the pointer, which stays valid because it points at a string
        // literal. HelpBtn gets no handler here; its press shows up through contextHelp instead.
        for (const char* name : {"OKBtn", "CancelBtn", "Button1"})
            handlers.insert(QString(name) + "Click", [this, name](QObject*) { pressed.push_back(name); });
        // The children stand in the order 3, 2, 4, 5, 1, 0 by TabOrder, so a tab chain that merely
        // followed creation order would fail the tests. The ampersand in "Clear &All" makes A the
        // mnemonic of Button1.
        const LayoutNode root = ParseLayoutText(R"({"kind": "TForm", "name": "Dlg", "children": [
          {"kind": "TBitBtn", "name": "CancelBtn", "properties": {"Left": 300, "Top": 40, "Width": 77,
             "Height": 27, "Kind": "bkCancel", "TabOrder": 3}, "events": {"OnClick": "CancelBtnClick"}},
          {"kind": "TBitBtn", "name": "OKBtn", "properties": {"Left": 300, "Top": 8, "Width": 77, "Height": 27,
             "Kind": "bkOK", "TabOrder": 2}, "events": {"OnClick": "OKBtnClick"}},
          {"kind": "TBitBtn", "name": "HelpBtn", "properties": {"Left": 300, "Top": 72, "Width": 77,
             "Height": 27, "Kind": "bkHelp", "TabOrder": 4}},
          {"kind": "TButton", "name": "Button1", "properties": {"Left": 300, "Top": 104, "Width": 77,
             "Height": 27, "Caption": "Clear &All", "TabOrder": 5}, "events": {"OnClick": "Button1Click"}},
          {"kind": "TEdit", "name": "Edit2", "properties": {"Left": 104, "Top": 48, "Width": 177,
             "Height": 20, "Text": "8:15", "TabOrder": 1}},
          {"kind": "TEdit", "name": "Edit1", "properties": {"Left": 104, "Top": 24, "Width": 177,
             "Height": 20, "Text": "7:30", "TabOrder": 0}}
        ]})");
        ComponentRegistry registry;
        RegisterStandardComponents(registry);
        BuildContext context;
        context.parent = window.get();
        context.form = window.get();
        context.handlers = &handlers;
        context.contextHelp = [this](QObject*) { pressed.push_back("help"); };
        BuildLayoutChildren(root, registry, context);
        window->resize(388, 163);
        // menuWindow is read when the filter asks for it, not now, so a test can set it after the
        // dialog is built.
        DialogKeyFilter::Install(*window, [this] { return menuWindow; });
        FocusMemoryFilter::Install(*window, [this] { return &Get("OKBtn"); });
    }

    // Throws for an unknown name, so a misspelt control ends the test with a clear message instead
    // of a null dereference.
    QWidget& Get(const char* name) const {
        auto* found = window->findChild<QWidget*>(name);
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
    // The "(none)" result matches no control name and keeps failure messages readable when the
    // focus is nowhere.
    QString Focused() const {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString("(none)");
    }
};

TEST(DialogKeyFilter, TabOrderFollowsTheLayoutsNumbersRoundBothWays) {
    Dialog d;
    ASSERT_TRUE(Activate(*d.window));
    const QStringList order = {"Edit1", "Edit2", "OKBtn", "CancelBtn", "HelpBtn", "Button1"};
    // Without this the walk would start at OKBtn, which the focus memory picks on the first
    // showing.
    d.Get("Edit1").setFocus(Qt::OtherFocusReason);
    // The sixth tab wraps: 6 % 6 is 0, so it must land on Edit1 again. The backward loop then
    // starts there, and its first step must reach Button1, index 5.
    for (int i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.Focused(), order[i % order.size()]) << "after tab " << i;
    }
    for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(d.Focused(), order[i]) << "after shift+tab to " << i;
    }
}

TEST(DialogKeyFilter, KeysPressTheRightButton) {
    struct Row {
        const char* name;
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* pressed;  // nullptr: nothing pressed
    };
    // Return presses the focused button, or OK from a field, and Esc presses Cancel from either. A
    // bare letter counts as a mnemonic only while a button has the focus: H on OKBtn asks for
    // help, but A in Edit1 is plain typing and needs Alt to reach Button1.
    const Row rows[] = {
        {"return_in_edit_presses_ok", "Edit1", Qt::Key_Return, Qt::NoModifier, "OKBtn"},
        {"keypad_enter_in_edit_presses_ok", "Edit2", Qt::Key_Enter, Qt::KeypadModifier, "OKBtn"},
        {"return_on_clear_all_presses_it", "Button1", Qt::Key_Return, Qt::NoModifier, "Button1"},
        {"return_on_help_asks_for_help", "HelpBtn", Qt::Key_Return, Qt::NoModifier, "help"},
        {"esc_in_edit_presses_cancel", "Edit2", Qt::Key_Escape, Qt::NoModifier, "CancelBtn"},
        {"esc_on_clear_all_presses_cancel", "Button1", Qt::Key_Escape, Qt::NoModifier, "CancelBtn"},
        {"shift_return_presses_nothing", "Edit1", Qt::Key_Return, Qt::ShiftModifier, nullptr},
        {"ctrl_esc_presses_nothing", "Edit1", Qt::Key_Escape, Qt::ControlModifier, nullptr},
        {"h_on_ok_asks_for_help", "OKBtn", Qt::Key_H, Qt::NoModifier, "help"},
        {"shift_h_on_cancel_asks_for_help", "CancelBtn", Qt::Key_H, Qt::ShiftModifier, "help"},
        {"a_on_help_presses_clear_all", "HelpBtn", Qt::Key_A, Qt::NoModifier, "Button1"},
        {"alt_a_in_edit_presses_clear_all", "Edit1", Qt::Key_A, Qt::AltModifier, "Button1"},
        {"alt_h_in_edit_asks_for_help", "Edit2", Qt::Key_H, Qt::AltModifier, "help"},
        {"space_on_cancel_presses_it", "CancelBtn", Qt::Key_Space, Qt::NoModifier, "CancelBtn"},
        {"a_in_edit_presses_nothing", "Edit1", Qt::Key_A, Qt::NoModifier, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row starts with an empty log, so one row's press cannot be counted
        // in the next.
        Dialog d;
        ASSERT_TRUE(Activate(*d.window));
        QWidget& focus = d.Get(row.focus);
        focus.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&focus, row.key, row.modifiers);
        if (row.pressed) {
            // Has to be an ASSERT: with an empty log, reading pressed[0] below would be out of
            // range.
            ASSERT_EQ(d.pressed.size(), 1u);
            EXPECT_EQ(d.pressed[0], QString(row.pressed));
        } else {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty vector.
            EXPECT_TRUE(d.pressed.empty()) << d.pressed.front().toStdString();
        }
        // A mnemonic or Enter presses without moving the focus.
        EXPECT_EQ(d.Focused(), QString(row.focus));
    }
}

TEST(DialogKeyFilter, FieldsKeepTheirTextUnderMnemonicsAndTypeOtherwise) {
    Dialog d;
    ASSERT_TRUE(Activate(*d.window));
    auto& edit = static_cast<TEdit&>(d.Get("Edit1"));
    edit.setFocus(Qt::OtherFocusReason);
    // Puts the caret at the end with no selection, so that the H typed below is appended; typing
    // over a selection would replace "7:30".
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_F, Qt::AltModifier);  // no menu window here: used up
    EXPECT_EQ(edit.text(), "7:30");
    QTest::keyClick(&edit, Qt::Key_H);
    EXPECT_EQ(edit.text(), "7:30h");
}

TEST(DialogKeyFilter, ArrowsMoveBetweenButtonsLikeTab) {
    struct Row {
        const char* name;
        const char* from;
        Qt::Key key;
        const char* to;
    };
    // Right and Down step forward and Left and Up step back along the tab order, fields included:
    // Up from OKBtn at index 2 gives Edit2 at 1, and Down from Button1 at 5 wraps to Edit1 at 0.
    // Inside a field the arrows stay with the caret.
    const Row rows[] = {
        {"right_from_ok", "OKBtn", Qt::Key_Right, "CancelBtn"},
        {"down_from_cancel", "CancelBtn", Qt::Key_Down, "HelpBtn"},
        {"left_from_help", "HelpBtn", Qt::Key_Left, "CancelBtn"},
        {"up_from_ok_back_into_fields", "OKBtn", Qt::Key_Up, "Edit2"},
        {"down_from_clear_all_round_to_edit1", "Button1", Qt::Key_Down, "Edit1"},
        {"right_in_edit_moves_the_caret", "Edit1", Qt::Key_Right, "Edit1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dialog d;
        ASSERT_TRUE(Activate(*d.window));
        d.Get(row.from).setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&d.Get(row.from), row.key);
        EXPECT_EQ(d.Focused(), QString(row.to));
        // An arrow that reaches a button must only focus it, not press it.
        EXPECT_TRUE(d.pressed.empty());
    }
    // Coming into a field this way selects its whole text.
    Dialog d;
    ASSERT_TRUE(Activate(*d.window));
    d.Get("Button1").setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&d.Get("Button1"), Qt::Key_Right);
    auto& edit1 = static_cast<TEdit&>(d.Get("Edit1"));
    EXPECT_EQ(edit1.selectedText(), "7:30");
}

// A main window with a File and a Help menu takes the Alt+letters the dialog
// does not answer to.
struct MainWindow {
    // Declared first because the menu bar is created as its child and the menus come from the bar.
    // The window also deletes the bar, so the raw pointers below own nothing.
    QWidget window;
    QMenuBar* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu("&File");
    QMenu* help = bar->addMenu("&Help");
    MainWindow() {
        file->addAction("&Set Alarms");
        window.resize(215, 80);
    }
};

TEST(DialogKeyFilter, AltLetterGoesToTheMainWindowsMenuAndFocusComesBack) {
    // Declared before the dialog so that it outlives it, since the dialog's filter reaches it
    // through menuWindow.
    MainWindow main;
    main.window.show();
    Dialog d;
    d.menuWindow = &main.window;
    ASSERT_TRUE(Activate(*d.window));
    QWidget& edit2 = d.Get("Edit2");
    edit2.setFocus(Qt::OtherFocusReason);

    QTest::keyClick(&edit2, Qt::Key_F, Qt::AltModifier);
    // The menu may open only once events are processed, so this polls. It has to hold, or the hide
    // and the return of the focus below would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return main.file->isVisible(); }));
    EXPECT_EQ(main.bar->activeAction(), main.file->menuAction());
    main.file->hide();
    EXPECT_TRUE(WaitFor([&] { return d.Focused() == "Edit2"; })) << d.Focused().toStdString();
    EXPECT_EQ(static_cast<TEdit&>(edit2).text(), "8:15");

    // The dialog's own mnemonic wins over the menu's.
    QTest::keyClick(&edit2, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(main.help->isVisible());
    // Comparing the whole log also shows that the earlier Alt+F pressed no button of the dialog.
    EXPECT_EQ(d.pressed, std::vector<QString>{"help"});
}

TEST(DialogKeyFilter, NothingIsHandedOnWhileTheMainWindowIsHiddenOrDisabled) {
    struct Row {
        const char* name;
        bool shown;
        bool enabled;
    };
    const Row rows[] = {{"hidden", false, true}, {"disabled", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow main;
        main.window.setVisible(row.shown);
        main.window.setEnabled(row.enabled);
        Dialog d;
        d.menuWindow = &main.window;
        ASSERT_TRUE(Activate(*d.window));
        d.Get("Edit1").setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&d.Get("Edit1"), Qt::Key_F, Qt::AltModifier);
        // There is no event to wait for when nothing should happen, so this gives a queued menu
        // opening 50 ms to show itself.
        QTest::qWait(50);
        EXPECT_FALSE(main.file->isVisible());
        // A highlighted menu title would also mean that the letter was handed on, even with no
        // menu open.
        EXPECT_EQ(main.bar->activeAction(), nullptr);
    }
}

TEST(FocusMemoryFilter, FirstShowingFocusesActiveControlThenTheLastFocusedOne) {
    Dialog d;
    ASSERT_TRUE(Activate(*d.window));
    // No control has had the focus yet, so the choice falls to the control named at Install,
    // OKBtn.
    EXPECT_TRUE(WaitFor([&] { return d.Focused() == "OKBtn"; })) << d.Focused().toStdString();

    // From here on Edit2 is the remembered control, and each step below must bring the focus back
    // to it. The steps share this one dialog, so each starts from the state the last one left.
    d.Get("Edit2").setFocus(Qt::OtherFocusReason);
    QWidget other;
    other.resize(100, 50);

    struct Step {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    };
    const Step steps[] = {
        {"another_window_activated", [&] { Activate(other); }, [&] { Activate(*d.window); }},
        // Hiding hands the activation on to another window, as the form's hide does.
        {"hidden_and_shown",
         [&] {
             d.window->hide();
             Activate(other);
         },
         [&] { Activate(*d.window); }},
        // Qt activates a hidden window when the active window beside it is
        // hidden, and moves its focus on from the hidden control.
        {"activated_while_hidden",
         [&] {
             Activate(other);
             d.window->hide();
             // Called directly, without showing the window, to produce the activation of a still
             // hidden window.
             QApplication::setActiveWindow(d.window.get());
             QApplication::setActiveWindow(&other);
         },
         [&] { Activate(*d.window); }},
        // A message box disables the window, which drops its focus, and takes the activation.
        {"disabled_behind_a_box",
         [&] {
             d.window->setEnabled(false);
             Activate(other);
         },
         [&] {
             // The box goes away and the window is enabled before it is activated, because a
             // disabled window cannot give its controls the focus.
             other.hide();
             d.window->setEnabled(true);
             Activate(*d.window);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.away();
        step.back();
        // Checked apart from the focus, so that a failure tells a lost activation from a wrongly
        // restored control.
        EXPECT_EQ(QApplication::activeWindow(), d.window.get());
        EXPECT_TRUE(WaitFor([&] { return d.Focused() == "Edit2"; })) << d.Focused().toStdString();
    }
}

}  // namespace
