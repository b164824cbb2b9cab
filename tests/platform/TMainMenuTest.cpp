#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "FakeTimerService.h"
#include "FormLoading.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

namespace {

struct ClockWindow {
    FakeTimerService timers;
    ClockHandlers handlers;
    std::unique_ptr<FormWindow> form = LoadForm(ClockLayout(), handlers.registry, &timers);
};

QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (QAction* action : actions)
        captions.append(action->isSeparator() ? QString("-") : action->text());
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
    for (const char* name : {"File1", "SetAlarms1", "N1", "Exit1", "Help1", "Contents1", "Search1", "N2", "About1"}) {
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
        file->popup(QPoint(0, 0));
        QApplication::processEvents();
        const int key = QChar(c.text[0]).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, c.modifiers, c.text);
        QApplication::sendEvent(file, &press);
        QApplication::processEvents();
        EXPECT_EQ(window.handlers.calls.value(c.handler), 1) << c.why;
        EXPECT_FALSE(file->isVisible()) << c.why;
    }
}

}  // namespace
