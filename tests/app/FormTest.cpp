#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "app/Application.h"
#include "app/Form.h"
#include "core/base/Exception.h"
#include "platform/components/RegisterStandardComponents.h"
#include "platform/windowing/Centring.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WaitFor.h"

namespace {

// Beside this file in the source tree.
QString Fixture(const char* name) {
    return SourcePath(QStringLiteral("tests/app/fixtures/") + name);
}

class MainForm : public TForm {
public:
    static inline const QString LayoutResource = Fixture("MainForm.json");
};
class CentredDialog : public TForm {
public:
    static inline const QString LayoutResource = Fixture("CentredDialog.json");
};

// An application object with a main window and two centred dialogs, as the
// start sequence leaves it (nothing shown yet).
struct Windows {
    TestServices services;
    std::unique_ptr<TApplication> app;
    MainForm* main = nullptr;
    CentredDialog* first = nullptr;
    CentredDialog* second = nullptr;

    Windows() {
        app = std::make_unique<TApplication>(services.Get());
        RegisterStandardComponents(app->Components());
        app->SetTitle("Wekkary");
        try {
            app->CreateForm(main);
            app->CreateForm(first);
            app->CreateForm(second);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.ClassName() << ": " << e.Message();
            throw;
        }
    }
    ~Windows() { app.reset(); }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;
};

TEST(FormTest, ACentredWindowIsCentredAtItsFirstShowingOnly) {
    Windows w;
    // The main window is shown first, as at start-up: its frame tells the
    // outer size of a window whose own frame does not exist yet.
    w.main->Show();
    EXPECT_EQ(w.main->pos(), QPoint(200, 99)) << "a designed window keeps its place";
    const QRect screen = w.first->screen()->geometry();
    w.first->Show();
    const ScreenPoint centre = CentredOrigin(
        screen.width(), screen.height(), w.first->frameGeometry().width(), w.first->frameGeometry().height());
    EXPECT_EQ(w.first->frameGeometry().topLeft(), QPoint(centre.x, centre.y));
    EXPECT_EQ(w.first->Position(), TPosition::poDesigned);

    w.first->move(10, 20);  // the user moves it
    w.first->Show();        // already shown: only brought to the front
    EXPECT_EQ(w.first->pos(), QPoint(10, 20));
    w.first->Close();
    EXPECT_FALSE(w.first->isVisible()) << "closing a window that is not the main one hides it";
    w.first->Show();
    EXPECT_EQ(w.first->pos(), QPoint(10, 20)) << "shown again where it was left";
}

TEST(FormTest, HidingTheActiveWindowActivatesTheNextInFrontToBackOrder) {
    Windows w;
    w.main->Show();
    w.second->Show();
    w.first->Show();  // order now: first, second, main
    QApplication::setActiveWindow(w.first);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), w.first);

    w.first->Hide();
    Settle();
    EXPECT_FALSE(w.first->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), w.second) << "the window behind it, not the main window";

    w.first->Show();
    QApplication::setActiveWindow(w.first);
    Settle();
    w.second->setEnabled(false);
    w.first->Hide();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), w.main) << "a disabled window is skipped";
}

TEST(FormTest, MinimisingTheProgramParksExactlyTheShownWindows) {
    Windows w;
    w.main->Show();
    w.first->Show();
    Settle();
    QWidget* icon = w.app->ApplicationWindow();
    ASSERT_FALSE(icon->isVisible()) << "never shown while the program is shown";

    w.app->Minimise();
    EXPECT_TRUE(w.app->IsMinimised());
    EXPECT_FALSE(w.main->isVisible());
    EXPECT_FALSE(w.first->isVisible());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->isMinimized());
    EXPECT_EQ(icon->windowTitle(), "Wekkary");

    // Restoring a window alone changes nothing while the program is minimised.
    w.main->SetWindowState(TWindowState::wsNormal);
    EXPECT_FALSE(w.main->isVisible());

    w.app->Restore();
    Settle();
    EXPECT_FALSE(w.app->IsMinimised());
    EXPECT_TRUE(w.main->isVisible());
    EXPECT_TRUE(w.first->isVisible());
    EXPECT_FALSE(w.second->isVisible()) << "a window hidden before stays hidden";
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(w.main->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(w.first->WindowState(), TWindowState::wsNormal);

    w.app->Restore();  // not minimised: nothing happens
    EXPECT_FALSE(icon->isVisible());
}

TEST(FormTest, TheMainWindowsMinimiseBoxMinimisesTheProgram) {
    Windows w;
    w.main->Show();
    w.first->Show();
    Settle();
    // The window system iconifies the main window (its minimise box).
    w.main->setWindowState(Qt::WindowMinimized);
    Settle();
    EXPECT_TRUE(w.app->IsMinimised());
    EXPECT_FALSE(w.main->isVisible());
    EXPECT_FALSE(w.first->isVisible());
    EXPECT_EQ(w.main->WindowState(), TWindowState::wsNormal) << "its recorded state does not change";
    w.app->Restore();
    Settle();
    EXPECT_TRUE(w.main->isVisible());
    EXPECT_FALSE(w.main->isMinimized()) << "shown normal, not iconified";
}

// The window manager's requests while the default error display is open:
// close (its button, Alt+F4) and minimise change nothing, for the main window
// (which would end or minimise the program), a dialog and the program's icon.
TEST(FormTest, WhileTheErrorBoxIsOpenCloseAndMinimiseRequestsChangeNothing) {
    Windows w;
    w.main->Show();
    w.first->Show();
    Settle();
    int loopResult = -1;
    bool firstShown = false;
    bool mainShownNormal = false;
    bool firstShownNormal = false;
    bool programMinimised = true;
    w.services.messageBox.whileOpen = [&] {
        // A loop of the box's own: the main window's close would end it with 0.
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            for (QWidget* window : {static_cast<QWidget*>(w.main), static_cast<QWidget*>(w.first),
                                    w.app->ApplicationWindow()}) {
                QCloseEvent close;
                QCoreApplication::sendEvent(window, &close);
            }
            w.main->setWindowState(Qt::WindowMinimized);
            w.first->setWindowState(Qt::WindowMinimized);
            QTimer::singleShot(100, &loop, [&] { loop.exit(7); });
        });
        loopResult = loop.exec();
        firstShown = w.first->isVisible();
        mainShownNormal = w.main->isVisible() && !w.main->isMinimized();
        firstShownNormal = !w.first->isMinimized();
        programMinimised = w.app->IsMinimised();
    };
    EXPECT_FALSE(w.app->BoxOpen());
    w.app->ShowException("'abc' is not a valid time");
    EXPECT_FALSE(w.app->BoxOpen());
    ASSERT_EQ(w.services.messageBox.calls.size(), 1u);
    EXPECT_EQ(loopResult, 7) << "closing the main window ended the program";
    EXPECT_TRUE(firstShown) << "closing the dialog hid it";
    EXPECT_TRUE(mainShownNormal) << "the main window's minimise was not undone";
    EXPECT_TRUE(firstShownNormal) << "the dialog's minimise was not undone";
    EXPECT_FALSE(programMinimised) << "the program was minimised behind the box";
    EXPECT_EQ(w.main->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(w.first->WindowState(), TWindowState::wsNormal);

    // Once the box is gone the same requests act again.
    w.services.messageBox.whileOpen = nullptr;
    QCloseEvent close;
    QCoreApplication::sendEvent(w.first, &close);
    EXPECT_FALSE(w.first->isVisible());
}

TEST(FormTest, RestoringAWindowActsOnlyWhenItsRecordedStateIsNotNormal) {
    Windows w;
    w.first->SetWindowState(TWindowState::wsNormal);
    EXPECT_FALSE(w.first->isVisible()) << "already normal: not shown";

    w.first->Show();
    Settle();
    // Another program maximises the dialog directly: the state is recorded.
    w.first->setWindowState(Qt::WindowMaximized);
    Settle();
    EXPECT_EQ(w.first->WindowState(), TWindowState::wsMaximized);
    w.first->SetWindowState(TWindowState::wsNormal);
    Settle();
    EXPECT_EQ(w.first->WindowState(), TWindowState::wsNormal);
    EXPECT_FALSE(w.first->isMaximized());
    EXPECT_TRUE(w.first->isVisible());
}

TEST(FormTest, AFullScreenStateTheSystemAppliesIsTakenBack) {
    Windows w;
    w.main->Show();
    w.first->Show();
    Settle();
    for (TForm* form : {static_cast<TForm*>(w.main), static_cast<TForm*>(w.first)}) {
        const QRect normal = form->geometry();
        // A window manager's full-screen command, as the toolkit reports it.
        form->setWindowState(Qt::WindowFullScreen);
        EXPECT_TRUE(WaitFor([&] { return !(form->windowState() & Qt::WindowFullScreen); }))
            << form->objectName().toStdString() << " stayed full-screen";
        Settle();
        EXPECT_EQ(form->geometry(), normal) << form->objectName().toStdString();
        EXPECT_EQ(form->WindowState(), TWindowState::wsNormal) << form->objectName().toStdString();
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_FALSE(w.app->IsMinimised());
}

TEST(FormTest, ShowingAWindowTheSystemMinimisedRestoresIt) {
    struct Row {
        const char* why;
        bool visibleWhenShown;
    };
    for (const Row& row :
         {Row{"shown while still an icon", true}, Row{"hidden as an icon, then shown", false}}) {
        Windows w;
        w.main->Show();
        w.first->Show();
        Settle();
        // The user minimises the dialog with the window manager's button.
        w.first->setWindowState(Qt::WindowMinimized);
        Settle();
        ASSERT_EQ(w.first->WindowState(), TWindowState::wsMinimized) << row.why;
        if (!row.visibleWhenShown)
            w.first->Hide();
        w.first->Show();  // File > Set Alarms, Help > About
        Settle();
        EXPECT_TRUE(w.first->isVisible()) << row.why;
        EXPECT_FALSE(w.first->isMinimized()) << row.why << ": still an icon";
        EXPECT_EQ(w.first->WindowState(), TWindowState::wsNormal) << row.why;
        // Raised and activated too: offscreen does not activate a window that was
        // minimised, so that part is checked on a real desktop (e2e_test_window_states).
    }
}

TEST(FormTest, AWindowTheProgramMinimisedIsShownMinimisedAsBefore) {
    Windows w;
    w.main->Show();
    Settle();
    w.first->SetWindowState(TWindowState::wsMinimized);
    w.first->Show();
    Settle();
    EXPECT_TRUE(w.first->isVisible());
    EXPECT_TRUE(w.first->isMinimized()) << "its recorded state is kept";
    EXPECT_EQ(w.first->WindowState(), TWindowState::wsMinimized);
}

}  // namespace
