/*
 * Builds a form from the clock layout and drives its menu bar by triggered items, key events and a
 * mouse click, then checks which bound handler ran, which popup is open and which widget has the
 * keyboard. Every test, and each row of the table-driven ones, builds its own ClockWindow, so no
 * handler count, open menu or focus carries over. Keys take one of three routes: straight to an
 * open popup, to the form widget, or through the form's window handle with KeyInWindow. Tests that
 * depend on keyboard focus call Activate first, and events are processed before the outcome is
 * read.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "platform/components/TMainMenu.h"
#include "platform/components/TMenuItem.h"
#include "tests/support/FormLoading.h"
#include "tests/support/WaitFor.h"
#include "tests/support/doubles/FakeTimerService.h"

namespace {

// The form is declared last because it is loaded with the handler registry and the timer service:
// both must exist before it is built and outlive it when the members are destroyed in reverse
// order.
struct ClockWindow {
    FakeTimerService timers;
    ClockHandlers handlers;
    std::unique_ptr<FormWindow> form = LoadForm(ClockLayout(), handlers.registry, &timers);
};

// Writes a separator as "-", so one list comparison covers captions, separators and their order.
// The text keeps its "&", so mnemonic positions are compared too.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (QAction* action : actions) captions.append(action->isSeparator() ? QString("-") : action->text());
    return captions;
}

TEST(TMainMenu, ItemsSeparatorsAndHelpContextsAreAsLaidOut) {
    ClockWindow window;
    QMenuBar* bar = window.form->MenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Captions(bar->actions()), (QStringList{"&File", "&Help"}));
    auto& file = window.form->Component<TMenuItem>("File1");
    auto& help = window.form->Component<TMenuItem>("Help1");
    ASSERT_NE(file.menu(), nullptr);
    ASSERT_NE(help.menu(), nullptr);
    EXPECT_EQ(Captions(file.menu()->actions()), (QStringList{"&Set Alarms", "-", "E&xit"}));
    EXPECT_EQ(Captions(help.menu()->actions()), (QStringList{"&Contents", "&Search", "-", "&About"}));
    EXPECT_TRUE(window.form->Component<TMenuItem>("N1").isSeparator());
    for (const char* name :
         {"File1", "SetAlarms1", "N1", "Exit1", "Help1", "Contents1", "Search1", "N2", "About1"}) {
        auto& item = window.form->Component<TMenuItem>(name);
        EXPECT_EQ(item.property("HelpContext").value<quint32>(), 0u) << name;
        EXPECT_TRUE(item.isEnabled() && item.isVisible()) << name;
        EXPECT_FALSE(item.isChecked()) << name;
        EXPECT_TRUE(item.shortcut().isEmpty()) << name;
    }
}

TEST(TMainMenu, ClickRunsTheBoundHandlerWithTheItemAsSender) {
    ClockWindow window;
    auto& exit = window.form->Component<TMenuItem>("Exit1");
    exit.trigger();
    EXPECT_EQ(window.handlers.calls.value("Exit1Click"), 1);
    // Compares addresses: the sender must be the very item that was triggered, not just one with
    // the same caption.
    EXPECT_EQ(window.handlers.lastSender.value("Exit1Click"), &exit);
    window.form->Component<TMenuItem>("Contents1").trigger();  // bound to nothing: no handler runs
    EXPECT_EQ(window.handlers.calls.value("SetAlarms1Click"), 0);
}

TEST(TMainMenu, MnemonicLetterChoosesTheItemWithoutRegardToCase) {
    struct Case {
        const char* why;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* handler;
    };
    const Case cases[] = {
        {"lower case x", Qt::NoModifier, "x", "Exit1Click"},
        {"upper case X", Qt::ShiftModifier, "X", "Exit1Click"},
        {"lower case s", Qt::NoModifier, "s", "SetAlarms1Click"},
    };
    for (const Case& c : cases) {
        ClockWindow window;
        window.form->show();
        QMenu* file = window.form->Component<TMenuItem>("File1").menu();
        // popup returns at once, where exec would block in its own event loop and the test could
        // send no key.
        file->popup(QPoint(0, 0));
        QApplication::processEvents();
        // Qt key codes for letters are those of the upper-case characters, so "x" and "X" both
        // give 0x58. Only the text and the modifiers tell the two rows apart.
        const int key = QChar(c.text[0]).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, c.modifiers, c.text);
        // Sent to the menu itself, so this test does not need the window to be active.
        QApplication::sendEvent(file, &press);
        QApplication::processEvents();
        EXPECT_EQ(window.handlers.calls.value(c.handler), 1) << c.why;
        EXPECT_FALSE(file->isVisible()) << c.why;
    }
}

// Alt with a menu's letter pulls that menu down, its first item
// highlighted, whether Shift is held or not.
TEST(TMainMenu, AltWithAMenusLetterPullsItDownInEitherCase) {
    struct Case {
        const char* why;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
        const char* first;
    };
    const Case cases[] = {
        {"Alt+F", Qt::Key_F, Qt::AltModifier, "File1", "SetAlarms1"},
        {"Alt+Shift+F", Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier, "File1", "SetAlarms1"},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, "Help1", "Contents1"},
        {"Alt+Shift+H", Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, "Help1", "Contents1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ClockWindow window;
        window.form->show();
        ASSERT_TRUE(Activate(*window.form));
        QMenu* menu = window.form->Component<TMenuItem>(c.menu).menu();
        QTest::keyClick(window.form.get(), c.key, c.modifiers);
        // The popup may open some event loop turns after the key, hence the wait instead of a
        // single check.
        EXPECT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == menu; }));
        EXPECT_EQ(menu->activeAction(), &window.form->Component<TMenuItem>(c.first));
        // Closes whatever popup is open, even a wrong one after a failed check, so that it cannot
        // take part in the next row.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Alt+Shift with a letter no menu has pulls nothing down.
    ClockWindow window;
    window.form->show();
    ASSERT_TRUE(Activate(*window.form));
    QTest::keyClick(window.form.get(), Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A key pressed and released in the window, delivered as the window system
// delivers it: to the focused control, seen first by the menu bar's watch on
// the window.
void KeyInWindow(FormWindow& form, int key, Qt::KeyboardModifiers pressed, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, pressed, text);
    QCoreApplication::sendEvent(form.windowHandle(), &press);
    // The release carries no modifiers: when the key is Alt itself, it is no longer held at that
    // point.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form.windowHandle(), &release);
    QApplication::processEvents();
}

TEST(TMainMenu, GivesTheKeyboardBackWhenItsUseEnds) {
    // The way in which the menu bar's use of the keyboard comes to an end.
    enum class End { AltAgain, Escape, Click, Reactivated };
    struct Case {
        const char* why;
        End end;
        bool controlHadFocus;
    };
    const Case cases[] = {
        {"Alt alone twice, nothing had the keyboard", End::AltAgain, false},
        {"Alt alone then Esc, nothing had the keyboard", End::Escape, false},
        {"Alt alone then a click in the window, nothing had the keyboard", End::Click, false},
        {"the window activated again with the bar as its focus", End::Reactivated, false},
        {"Alt alone twice, a control had the keyboard", End::AltAgain, true},
        {"Alt alone then Esc, a control had the keyboard", End::Escape, true},
        {"Alt alone then a click in the window, a control had the keyboard", End::Click, true},
    };
    for (const Case& c : cases) {
        ClockWindow window;
        QMenuBar* bar = window.form->MenuBar();
        ASSERT_NE(bar, nullptr);
        // The form is the parent and deletes the edit. Without one, the pointer is null and stands
        // for "no widget has the keyboard" in the checks below.
        QLineEdit* edit = c.controlHadFocus ? new QLineEdit(window.form.get()) : nullptr;
        ASSERT_TRUE(Activate(*window.form)) << c.why;
        if (edit) {
            edit->show();
            edit->setFocus(Qt::OtherFocusReason);
        }
        QWidget* before = QApplication::focusWidget();
        // Proves the starting state, since the later wait compares against this same pointer, null
        // included.
        ASSERT_EQ(before, edit) << c.why;

        if (c.end == End::Reactivated) {
            // Puts the focus on the bar directly, as a window activation would, with no item
            // highlighted. That is why this row skips the checks on the active item.
            bar->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            KeyInWindow(*window.form, Qt::Key_Alt, Qt::AltModifier);
            // Whether Alt alone enters the menu bar depends on the style. The skip leaves the
            // whole test, so the remaining rows do not run either.
            if (!bar->activeAction())
                GTEST_SKIP() << "the style in use does not navigate menus with Alt";
            // In use: the bar keeps the keyboard while an item is highlighted.
            QTest::qWait(50);
            // The 50 ms before this give a delayed hand-back time to happen, so a bar that lets go
            // too early is caught here.
            EXPECT_EQ(QApplication::focusWidget(), bar) << c.why;
            if (c.end == End::AltAgain)
                KeyInWindow(*window.form, Qt::Key_Alt, Qt::AltModifier);
            else if (c.end == End::Escape)
                KeyInWindow(*window.form, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
            else
                QTest::mouseClick(window.form.get(), Qt::LeftButton, {},
                                  QPoint(100, window.form->height() - 10));
            EXPECT_EQ(bar->activeAction(), nullptr) << c.why;
        }
        // The focus may return only after further event loop turns, so up to a second is allowed.
        EXPECT_TRUE(
            WaitFor([&] { return QApplication::focusWidget() == before; }, std::chrono::milliseconds(1000)))
            << c.why << ": the keyboard stayed on "
            << (QApplication::focusWidget() == bar ? "the menu bar" : "another widget");
        // A window remembers its focus widget even while inactive. If that were still the bar, the
        // next activation would hand it the keyboard again.
        EXPECT_NE(window.form->focusWidget(), bar) << c.why;

        // Plain letters are no mnemonics now: "f" "x" does not choose File > Exit.
        if (!edit) {
            // Done only without an edit, which would take the letters as text. Were the bar still
            // in use, "f" would open File and "x" would raise the Exit1Click count to 1.
            KeyInWindow(*window.form, Qt::Key_F, Qt::NoModifier, "f");
            KeyInWindow(*window.form, Qt::Key_X, Qt::NoModifier, "x");
            QTest::qWait(50);
            EXPECT_EQ(window.handlers.calls.value("Exit1Click"), 0) << c.why;
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.why;
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
}

}  // namespace
