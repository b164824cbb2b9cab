// wekkary-help, the help viewer: the help engine and its window in a process
// of their own, started by the program at its first help request. It reads
// the requests from its standard input and ends at the end of it, or, when
// a help window or box is open then, once the user has closed the last. Its
// only argument is the program's folder, from which the help files are found.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "app/ApplicationIcon.h"
#include "app/ProgramIdentity.h"
#include "app/ToolkitDefaults.h"
#include "app/ToolkitStart.h"
#include "platform/DisplayScaling.h"
#include "platform/Fonts.h"
#include "platform/components/ToolkitStyle.h"
#include "platform/helpengine/HelpFileLocator.h"
#include "platform/helpengine/HelpViewer.h"
#include "platform/helpengine/QtHelpEngine.h"
#include "platform/services/EchoingMessageBox.h"
#include "platform/services/QtMessageBox.h"
#include "platform/windowing/X11WindowClass.h"

namespace {

bool TestHookOn(const char* name) {
    return qEnvironmentVariable(name) == QLatin1String("1");
}

// A viewer that outlives the program holds nothing the program's end should
// give back: its standard input, output and error (the program's pipes, and
// the terminal or whatever the program's error output went to) are pointed at
// /dev/null, and its working folder is the root, not the program's.
void LetGoOfTheProgram() {
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
        close(null);
    }
    // A failure leaves the working folder as it was; nothing depends on it.
    if (chdir("/") != 0)
        return;
}

}  // namespace

int main(int argc, char** argv) {
    // A reply to a program that is gone fails; the end of the input follows.
    std::signal(SIGPIPE, SIG_IGN);
    // The program has made its choices of the environment already; these
    // keep the viewer the same when it is started on its own.
    if (const std::string note = PrepareDisplayScaling(); !note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    ApplyToolkitDefaults();
    const QString programDir = argc > 1 ? QFile::decodeName(argv[1]) : QString();
    ToolkitStart toolkit(argc > 0 ? argv[0] : nullptr);
    QApplication qt(toolkit.Argc(), toolkit.Argv());
    toolkit.Started();
    // The name a screen reader gives this application.
    QApplication::setApplicationName(QStringLiteral("Wekkary Help"));
    // To the desktop its windows are the program's: the program's class,
    // desktop entry and icon, so that a shell groups them with the program.
    const X11WindowClass windowClass(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit(), kProgramClass);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileId));
    QApplication::setWindowIcon(LoadApplicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ToolkitStyle);
    UseSystemFontForTheApplication();

    QtMessageBox systemBox;
    EchoingMessageBox echoingBox(systemBox);
    IMessageBox& messageBox =
        TestHookOn("WEKKARY_TEST_PRINT_BOXES") ? static_cast<IMessageBox&>(echoingBox) : systemBox;
    QtHelpEngine engine(messageBox, HelpFileLocator::ForProgramIn(programDir.isEmpty()
                                                                      ? QCoreApplication::applicationDirPath()
                                                                      : programDir));
    HelpViewer viewer(
        engine, messageBox, [&systemBox](std::uint64_t window) { systemBox.SetForeignOwner(window); }, 0, 1);
    viewer.EchoRequests(TestHookOn("WEKKARY_TEST_PRINT_REQUESTS"));
    viewer.OnOutliving(LetGoOfTheProgram);
    return qt.exec();
}
