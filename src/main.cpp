#include <QApplication>
#include <QSessionManager>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/Application.h"
#include "app/DisplayCheck.h"
#include "app/Guard.h"
#include "app/ProcessEnd.h"
#include "app/ProgramIdentity.h"
#include "app/StartSequence.h"
#include "app/TerminationSignals.h"
#include "app/ToolkitDefaults.h"
#include "app/ToolkitStart.h"
#include "help/InstalledHelp.h"
#include "platform/DisplayScaling.h"
#include "platform/Fonts.h"
#include "platform/accessibility/AccessibleFactory.h"
#include "platform/components/ToolkitStyle.h"
#include "platform/services/CanberraSound.h"
#include "platform/services/EchoingMessageBox.h"
#include "platform/services/LcTimeProfile.h"
#include "platform/services/ProcessHelpEngine.h"
#include "platform/services/QtMessageBox.h"
#include "platform/services/SystemClock.h"
#include "platform/services/TimerfdTimerService.h"
#include "ui/ProgramForms.h"
#include "ui/TForm1.h"

namespace {

// Test hook: with WEKKARY_TEST_PRINT_TICKS=1 every tick prints the label's
// text and the wall-clock milliseconds it was written at to stderr.
void PrintTick(const TForm1& form, const QString& text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const QPoint client = form.ClientArea()->mapToGlobal(QPoint(0, 0));
    std::fprintf(stderr, "tick %lld %s|client %d %d %d %d\n", static_cast<long long>(ms),
                 text.toUtf8().constData(), client.x(), client.y(), form.ClientArea()->width(),
                 form.ClientArea()->height());
}

bool TestHookOn(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '1';
}

// The program's windows; with the tick hook on, the clock window's observer
// goes in once every window exists.
std::vector<FormFactory> FormsToCreate() {
    std::vector<FormFactory> forms = ProgramForms();
    if (TestHookOn("WEKKARY_TEST_PRINT_TICKS")) {
        forms.push_back([](TApplication&) {
            if (Form1)
                Form1->SetTickObserver(PrintTick);
        });
    }
    return forms;
}

// The program's services and windows, from the start to the end of its
// event loop; all of them are gone when it returns.
int RunProgram() {
    SystemClock clock;
    LcTimeProfile profile;
    TimerfdTimerService timers;
    QtMessageBox systemBox;
    EchoingMessageBox echoingBox(systemBox);
    IMessageBox& messageBox = qEnvironmentVariable("WEKKARY_TEST_PRINT_BOXES") == "1"
                                  ? static_cast<IMessageBox&>(echoingBox)
                                  : systemBox;
    CanberraSound sound;
    ProcessHelpEngine help(messageBox);
    const Services services{clock, timers, messageBox, sound, help, profile};

    // SIGTERM, SIGINT and SIGHUP close the main window: the normal end.
    TerminationSignals termination([] {
        RunGuarded([] {
            if (Application && Application->MainForm())
                Application->MainForm()->Close();
        });
    });

    return StartSequence(services, FormsToCreate(), {}, [](TApplication& app) { InstallHelp(app); });
}

}  // namespace

int main(int argc, char** argv) {
    // Qt aborts without a display; say so in one line instead.
    DisplayChoice display = ChooseDisplay();
    if (!display.problem.empty()) {
        std::fprintf(stderr, "%s\n", display.problem.c_str());
        return 1;
    }
    if (!display.notice.empty())
        std::fprintf(stderr, "%s\n", display.notice.c_str());
    if (const std::string note = PrepareDisplayScaling(); !note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    ApplyToolkitDefaults();
    // The menu stays in the clock window: no global menu, so no session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    ToolkitStart toolkit(argc > 0 ? argv[0] : nullptr);
    QApplication qt(toolkit.Argc(), toolkit.Argv());
    toolkit.Started();
    display.held.reset();
    NameTheProgram();
    // What the program's own components are, for a screen reader.
    InstallAccessibleFactory();
    // Before the first window: no image-format plugin is loaded for an arrow
    // the menu bar shows only when it does not fit.
    QApplication::setStyle(new ToolkitStyle);
    UseSystemFontForTheApplication();
    // A session logout is never refused or delayed.
    QObject::connect(&qt, &QGuiApplication::commitDataRequest, [](QSessionManager&) {});

    return EndOfProgram(RunProgram());
}
