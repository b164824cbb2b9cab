/*
 * Tests the engine that passes WinHelp requests to a separate viewer process, from the text lines
 * between them to how the viewer starts, fails and ends. The protocol tests encode and decode
 * lines without any process. The engine tests run the viewer from the build tree, or a small file
 * put in its place, and watch its pid, the recorded message boxes and its stderr. A request may
 * return true before a failure is known, so later outcomes are awaited with QTRY macros, which
 * keep the event loop running. The viewer and the help file must be built beforehand, which the
 * fixture checks.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/CompanionFolders.h"
#include "platform/services/FreeDescriptors.h"
#include "platform/services/HelpViewerProtocol.h"
#include "platform/services/IMessageBox.h"
#include "platform/services/ProcessHelpEngine.h"
#include "tests/support/FewFreeDescriptors.h"
#include "tests/support/doubles/RecordingMessageBox.h"

namespace {

// The top of the build tree, where the build writes the viewer and the help files.
QString BuildFolder() {
    // The environment variable wins. If it is unset or empty, the build tree is taken to be the
    // parent of the folder holding the test executable.
    QString given = qEnvironmentVariable("WEKKARY_BINARY_DIR");
    if (!given.isEmpty())
        return given;
    return QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath();
}

const QString kViewer = QString::fromLatin1(ProcessHelpEngine::kViewerName);

QString BuiltViewer() {
    return BuildFolder() + "/" + kViewer;
}

// The engine takes file names as bytes. Used as BuiltHelpFile().constData() within a call, the
// temporary array lives until that call has returned.
QByteArray BuiltHelpFile() {
    return QFile::encodeName(BuildFolder() + "/WEKKARY.HLP");
}

// A finished process keeps its /proc entry until its parent has collected it, so false means both
// ended and collected.
bool Exists(qint64 pid) {
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// While it lives, this process's stderr (and so the viewer's, which it
// inherits) goes to a file.
class StderrToFile {
public:
    // Must be created before the viewer is started, since a child gets the descriptors as they are
    // at that moment.
    explicit StderrToFile(const QString& path) {
        // Text still buffered belongs to the old stderr and has to leave before the switch.
        std::fflush(stderr);
        // Keeps the original stderr open under another number, because dup2 below closes
        // descriptor 2 before reusing it.
        saved_ = dup(2);
        const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        // Descriptor 2 now refers to the file by itself, so this one is no longer needed.
        close(fd);
    }
    ~StderrToFile() {
        // What was written during the redirection goes to the file before descriptor 2 is switched
        // back.
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }
    // A copy would put back and close the same saved descriptor twice.
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
    int saved_ = -1;
};

TEST(FreeDescriptors, CountsWhatCanReallyBeOpened) {
    FewFreeDescriptors few(3);
    EXPECT_TRUE(CanOpenDescriptors(3));
    // The failing attempt also has to give back whatever it opened, or the repeated 3 below would
    // fail.
    EXPECT_FALSE(CanOpenDescriptors(4));
    EXPECT_TRUE(CanOpenDescriptors(3)) << "every descriptor taken is given back";
}

TEST(HelpViewerProtocol, NoTextMakesASecondLineOrField) {
    // Texts a keyword or a file name could hold, each of which would read as
    // more requests or other fields if it went into the line as it is.
    const QByteArray texts[] = {
        "",
        "clock",
        "two words",
        "line\n2 2 0 WEKKARY.HLP \n3 3 0 WEKKARY.HLP ",
        "\r\n\t%0A%25 \\",
        QByteArray("\xc3\xa9\xff\x01", 4),
    };
    // The same text goes in as file name and as argument, so a missing escape in either field
    // shows up.
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const HelpViewerRequest sent{7, HELP_PARTIALKEY, 0x2a00005, text, text};
        const QByteArray line = EncodeHelpViewerRequest(sent);
        ASSERT_TRUE(line.endsWith('\n'));
        // One newline at the end and none inside, even for the text that holds two further request
        // lines.
        EXPECT_EQ(line.count('\n'), 1);
        // The decoder expects a line without its newline, so that is cut off first.
        const auto read = DecodeHelpViewerRequest(QByteArrayView(line).chopped(1));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->seq, 7u);
        EXPECT_EQ(read->command, HELP_PARTIALKEY);
        EXPECT_EQ(read->window, 0x2a00005u);
        EXPECT_EQ(read->fileName, text);
        EXPECT_EQ(read->argument, text);
    }
    // The first entries have the wrong number of fields: an empty argument still needs the space
    // before it, as in "3 3 0 WEKKARY.HLP ". Among the large numbers, 4294967297 cut to 32 bits
    // would be 1 and thus an ordinary context, and 65536 cut to 16 bits would be command 0.
    for (const char* line : {"", "1 3 0 WEKKARY.HLP", "1 3 0 WEKKARY.HLP 0 0", "x 3 0 F 0", "1 70000 0 F 0",
                             "1 -3 0 F 0", "taken 1",
                             // an encoded NUL would cut the text short
                             "1 3 0 WEKKARY.HLP%00junk ", "1 261 0 WEKKARY.HLP clock%00", "1 1 0 F 4%00",
                             // numbers beyond their range, which would wrap
                             "18446744073709551616 3 0 F ", "1 65536 0 F ", "1 3 18446744073709551616 F ",
                             "1 1 0 F 4294967296", "1 1 0 F 4294967297", "1 1 0 F 18446744073709551617",
                             // a context that is no number
                             "1 1 0 F ", "1 1 0 F x", "1 1 0 F -1", "1 1 0 F %2B4", "1 1 0 F 4%20"})
        EXPECT_FALSE(DecodeHelpViewerRequest(line).has_value()) << line;
    // The edges that are still requests.
    const auto largest = DecodeHelpViewerRequest("18446744073709551615 1 18446744073709551615 F 4294967295");
    ASSERT_TRUE(largest.has_value());
    // Sequence number and window may use the full 64 bits, while a context ends at 32 bits.
    EXPECT_EQ(largest->seq, 18446744073709551615u);
    EXPECT_EQ(largest->window, 18446744073709551615u);
    EXPECT_EQ(largest->argument, "4294967295");
    // The argument is decoded before it is judged as a number, so an escaped digit counts. "%2B4"
    // above decodes to "+4" and is refused, because a sign is not accepted.
    const auto encodedNumber = DecodeHelpViewerRequest("1 1 0 F %34");
    ASSERT_TRUE(encodedNumber.has_value());
    EXPECT_EQ(encodedNumber->argument, "4");
    for (const auto kind :
         {HelpViewerReply::Kind::Taken, HelpViewerReply::Kind::Idle, HelpViewerReply::Kind::Stays}) {
        const auto reply = DecodeHelpViewerReply(EncodeHelpViewerReply({kind, 12}).chopped(1));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->kind, kind);
        EXPECT_EQ(reply->seq, 12u);
    }
    // Pins the text itself. The round trip above would still pass if encoder and decoder changed
    // together.
    EXPECT_EQ(EncodeHelpViewerReply({HelpViewerReply::Kind::Stays, 3}), "stays 3\n");
    for (const char* line : {"idle", "idle x", "done 1", "taken 1 2"})
        EXPECT_FALSE(DecodeHelpViewerReply(line).has_value()) << line;
}

// Each test creates its own engines, which report into messages_. As a member of the fixture it
// outlives those local engines.
class ProcessHelpEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so a missing build product
        // gives one clear message.
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QFile::exists(BuiltViewer()))
            << "build the wekkary_help target first (" << BuiltViewer().toStdString() << ")";
        ASSERT_TRUE(QFile::exists(QFile::decodeName(BuiltHelpFile()))) << "build the help_file target first";
    }
    QString InFolder(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    bool Request(ProcessHelpEngine& engine, const char* file, std::uint16_t command,
                 std::uintptr_t data = 0) {
        return engine.WinHelp(nullptr, file, command, data);
    }
    // HELP_QUIT closes the viewer's window; it then asks to be let go and ends.
    void QuitAndWaitForTheEnd(ProcessHelpEngine& engine) {
        // Remembered before quitting, because ViewerPid turns to 0 once the engine has noticed the
        // end.
        const qint64 pid = engine.ViewerPid();
        // Leaves only this helper, not the test that called it.
        ASSERT_NE(pid, 0);
        EXPECT_TRUE(Request(engine, BuiltHelpFile().constData(), HELP_QUIT));
        // Two steps: first the engine lets go of the viewer, then the process itself has to
        // vanish.
        QTRY_COMPARE_WITH_TIMEOUT(engine.ViewerPid(), 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!Exists(pid), 30000);
    }

    QTemporaryDir folder_;
    RecordingMessageBox messages_;
};

TEST_F(ProcessHelpEngineTest, MissingViewerIsReportedEachTimeUntilItAppears) {
    const QString other = InFolder("other");
    ProcessHelpEngine engine(messages_, {folder_.path(), other});
    // The folders appear in the order in which they were given to the engine.
    const QString expected = QStringLiteral(
                                 "The help engine cannot be loaded: wekkary-help is in none of "
                                 "the folders %1, %2.")
                                 .arg(folder_.path(), other);

    // The second attempt shows that a failed search is neither kept quiet nor reported twice: each
    // request adds exactly one box.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_FALSE(Request(engine, "WEKKARY.HLP", HELP_CONTENTS)) << attempt;
        ASSERT_EQ(messages_.calls.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(messages_.calls.back().text, expected);
        EXPECT_EQ(messages_.calls.back().caption, "Help");
        EXPECT_EQ(messages_.calls.back().flags, MB_OK | MB_ICONSTOP);
        EXPECT_EQ(engine.ViewerPid(), 0);
    }

    // Put in place now, the viewer is started by the next request, which it
    // carries out: the help window is shown, and no box.
    ASSERT_TRUE(QDir().mkpath(other));
    // A link in the second folder, so the search has to go past the first one. ViewerPath is
    // expected to name the link and not the file it points to.
    ASSERT_TRUE(QFile::link(BuiltViewer(), other + "/" + kViewer));
    EXPECT_TRUE(Request(engine, BuiltHelpFile().constData(), HELP_CONTENTS));
    EXPECT_NE(engine.ViewerPid(), 0);
    EXPECT_EQ(engine.ViewerPath(), other + "/" + kViewer);
    QuitAndWaitForTheEnd(engine);
    // Still the two boxes of the failed attempts, so the successful start added none.
    EXPECT_EQ(messages_.calls.size(), 2u);
}

// Every case is requested twice of the same engine, which must try the same file again and report
// it again.
TEST_F(ProcessHelpEngineTest, ViewerThatCannotRunOrEndsAtOnceIsReportedAndTriedAgain) {
    struct Case {
        const char* why;
        QByteArray contents;
        QFile::Permissions permissions;
        // A missing execute permission is seen before anything is started, so only that case
        // returns false. The others fail once the start is under way.
        bool handedOver;     // the request returns true: the failure is seen later
        const char* reason;  // what the box says after the path
    };
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const Case cases[] = {
        {"not executable", "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner, false, " is not executable."},
        {"ends at once", "#!/bin/sh\nexit 3\n", runnable, true,
         " ended with exit code 3 before it took the request."},
        {"killed at once", "#!/bin/sh\nkill -9 $$\n", runnable, true, " crashed before it took the request."},
        {"cannot be executed", QByteArray(64, 'x'), runnable, true, " cannot be started ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir folder;
        const QString path = folder.filePath(kViewer);
        {
            // The block closes the file before it is run. Linux refuses to execute a file that is
            // still open for writing, and the contents must have reached it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.contents), c.contents.size());
        }
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        // The cases share the recorder, and the box counts below start from zero.
        messages_.calls.clear();
        // The second folder holds a working viewer. The engine must not turn to it when the first
        // one found fails.
        ProcessHelpEngine engine(messages_, {folder.path(), BuildFolder()});
        for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_EQ(Request(engine, BuiltHelpFile().constData(), HELP_CONTEXT, 1), c.handedOver);
            // Waits for this attempt's box before the next request, so every box can be matched to
            // its attempt.
            QTRY_COMPARE_WITH_TIMEOUT(messages_.calls.size(), attempt, 20000);
            const QString& text = messages_.calls.back().text;
            // Compared by its beginning, because the text after "cannot be started (" is left open
            // by the table.
            EXPECT_TRUE(text.startsWith("The help engine cannot be loaded: " + path + c.reason))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(".")) << text.toStdString();
            EXPECT_EQ(messages_.calls.back().caption, "Help");
            EXPECT_EQ(engine.ViewerPid(), 0) << "the first viewer found is the one used";
        }
    }
}

TEST_F(ProcessHelpEngineTest, TooFewFreeDescriptorsRefuseToStartAViewer) {
    const QString refused = "The help cannot be shown: too many files are open.";
    ProcessHelpEngine engine(messages_, {BuildFolder()});
    {
        // Four descriptors are too few for a start, and the engine has to notice that before it
        // launches anything. The limit lasts until the end of the block.
        FewFreeDescriptors few(4);
        EXPECT_FALSE(Request(engine, BuiltHelpFile().constData(), HELP_CONTEXT, 1));
        EXPECT_EQ(engine.ViewerPid(), 0);
        ASSERT_EQ(messages_.calls.size(), 1u);
        EXPECT_EQ(messages_.calls.back().text, refused);
        EXPECT_EQ(messages_.calls.back().caption, "Help");
        EXPECT_EQ(messages_.calls.back().flags, MB_OK | MB_ICONSTOP);
        // With no viewer running there is nothing to close, so quitting succeeds even under the
        // limit and shows no box.
        EXPECT_TRUE(Request(engine, BuiltHelpFile().constData(), HELP_QUIT)) << "closing needs nothing";
        EXPECT_EQ(messages_.calls.size(), 1u);
    }
    // With the limit back the viewer starts.
    EXPECT_TRUE(Request(engine, BuiltHelpFile().constData(), HELP_CONTENTS));
    QuitAndWaitForTheEnd(engine);
    EXPECT_EQ(messages_.calls.size(), 1u);
}

// Quitting without a viewer counts as done and returns true, whereas an unknown command returns
// false. Neither shows a box, and the empty ViewerPath shows that no viewer was chosen.
TEST_F(ProcessHelpEngineTest, QuitOrAnUnknownCommandStartsNothing) {
    ProcessHelpEngine engine(messages_, {BuildFolder()});
    EXPECT_TRUE(Request(engine, "WEKKARY.HLP", HELP_QUIT));
    EXPECT_FALSE(Request(engine, "WEKKARY.HLP", 0x7777));
    EXPECT_EQ(engine.ViewerPid(), 0);
    EXPECT_TRUE(engine.ViewerPath().isEmpty());
    EXPECT_TRUE(messages_.calls.empty());
}

// The keyword is the user's text: whatever it holds, the viewer carries out
// one search for it, and nothing else.
TEST_F(ProcessHelpEngineTest, AKeywordHoldingLinesAndCommandsIsOneSearch) {
    const QString log = InFolder("viewer-stderr.txt");
    const QByteArray file = BuiltHelpFile();
    // The inserted lines have the form of real requests with command 2, which is HELP_QUIT. If the
    // keyword went out unescaped, the viewer would be told to close.
    const QByteArray keyword = "clock\n2 2 0 " + file + " \n3 3 0 " + file + " \nquit";
    // Set before the viewer starts, since it inherits the environment, and removed afterwards so
    // that viewers of later tests do not print.
    qputenv("WEKKARY_TEST_PRINT_REQUESTS", "1");
    {
        StderrToFile redirected(log);
        // Declared after the redirection and so destroyed before it: stderr still goes to the file
        // when the engine is torn down.
        ProcessHelpEngine engine(messages_, {BuildFolder()});
        // The keyword travels as a pointer inside an integer, so the array has to stay alive
        // during the call.
        EXPECT_TRUE(Request(engine, file.constData(), HELP_PARTIALKEY,
                            reinterpret_cast<std::uintptr_t>(keyword.constData())));
        // An ordinary request after the search shows that the viewer is still reading lines
        // correctly.
        EXPECT_TRUE(Request(engine, file.constData(), HELP_CONTEXT, 4));
        QuitAndWaitForTheEnd(engine);
    }
    qunsetenv("WEKKARY_TEST_PRINT_REQUESTS");
    // Read only after the viewer has ended, when its output is complete.
    QFile read(log);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    std::vector<std::string> requests;
    for (const QByteArray& line : read.readAll().split('\n')) {
        // Other messages on stderr are passed over; the 8 characters dropped are the word
        // "request" and its space.
        if (line.startsWith("request "))
            requests.push_back(line.mid(8).toStdString());
    }
    const std::string name = file.toStdString();
    // The viewer prints a newline as a backslash and an n, so the expected keyword is put in the
    // same form.
    const std::string escaped = QByteArray(keyword).replace("\n", "\\n").toStdString();
    // Three requests and no more: the search as 261, the context as 1 and the final quit as 2, the
    // last with an empty argument.
    EXPECT_EQ(requests, (std::vector<std::string>{"261 " + name + "|" + escaped, "1 " + name + "|4",
                                                  "2 " + name + "|"}));
    EXPECT_TRUE(messages_.calls.empty());
}

// The viewer fed lines that are not the program's: each is reported once on
// stderr, escaped, and none is carried out; the well-formed request after them is.
TEST_F(ProcessHelpEngineTest, TheViewerCarriesOutNoLineThatIsNotARequest) {
    // Started directly and without an engine, so the test decides every byte the viewer reads.
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEKKARY_TEST_PRINT_REQUESTS"), QStringLiteral("1"));
    viewer.setProcessEnvironment(env);
    viewer.start(BuiltViewer(), {BuildFolder()});
    ASSERT_TRUE(viewer.waitForStarted(30000));
    // 69632 is 4096 bytes over the limit of 65536. The end of the same line looks like a request
    // and must be dropped with the rest, not taken for a new line.
    viewer.write(QByteArray(69632, 'x') + "1 2 0 TAIL.HLP \n");
    viewer.write("2 2 0 WEKKARY.HLP%00junk \n");
    // One more than 32 bits can hold plus one: cut short, it would open context 1.
    viewer.write("3 1 0 WEKKARY.HLP 4294967297\n");
    // Carriage return, escape and other control bytes must come out as \x codes, so that a
    // terminal showing the report does not act on them.
    viewer.write("back\rspace\x1b[2J\xc2\x9b\n");
    viewer.write("5 2 0 GOOD.HLP \n");
    // The channel closes once the queued lines have been written. The viewer then sees the end of
    // its input.
    viewer.closeWriteChannel();
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 0);
    std::vector<std::string> reported;
    // Only the viewer's own reports and printed requests are compared, so unrelated messages on
    // stderr do not disturb the test.
    for (const QByteArray& line : viewer.readAllStandardError().split('\n')) {
        if (line.startsWith("wekkary-help: ") || line.startsWith("request "))
            reported.push_back(line.toStdString());
    }
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "wekkary-help: not a request: a line longer than 65536 bytes, dropped",
                            "wekkary-help: not a request: 2 2 0 WEKKARY.HLP%00junk ",
                            "wekkary-help: not a request: 3 1 0 WEKKARY.HLP 4294967297",
                            "wekkary-help: not a request: back\\x0dspace\\x1b[2J\\xc2\\x9b",
                            "request 2 GOOD.HLP|",
                        }));
    // The first reply already carries number 5, so the four refused lines got no answer. Whatever
    // follows it is left open.
    EXPECT_TRUE(viewer.readAllStandardOutput().startsWith("taken 5\n"));
}

}  // namespace

// The installed companion folder is found from the executable's folder, wherever
// the installed tree was moved to.
TEST(CompanionFolders, InstalledFolderFollowsTheExecutable) {
    // Works on the path text alone, so the folders need not exist. From /usr/bin, "../lib/wekkary"
    // leads to /usr/lib/wekkary. The path "." leads back to the executable's folder, which is
    // listed once, and an empty executable folder gives an empty list instead of paths relative to
    // the current folder.
    struct Case {
        const char* name;
        QString executableDir;
        QString relative;
        QStringList expected;
    };
    const QString multiarch = QStringLiteral("../lib/x86_64-linux-gnu/wekkary");
    const Case cases[] = {
        {"installed for /usr", "/usr/bin", multiarch, {"/usr/bin", "/usr/lib/x86_64-linux-gnu/wekkary"}},
        {"moved to /opt/x", "/opt/x/bin", multiarch, {"/opt/x/bin", "/opt/x/lib/x86_64-linux-gnu/wekkary"}},
        {"plain lib folder", "/opt/x/bin", "../lib/wekkary", {"/opt/x/bin", "/opt/x/lib/wekkary"}},
        {"companion beside the program", "/opt/x/bin", ".", {"/opt/x/bin"}},
        {"no executable folder", "", multiarch, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanionFolders::From(c.executableDir, c.relative), c.expected) << c.name;
}
