/*
 * Sends WinHelp requests to a help engine and checks what follows: topics, contents tree, keyword
 * index, message boxes and file access. The fixture gives each of its tests a fresh engine over
 * the built help files, with a recorder in place of real message boxes. The window comes into
 * being with a request, so helpers that reach into it may be used only after one; index and focus
 * are waited for where they may arrive later. The fault test builds a folder and an engine for
 * each case, and the trace test starts this executable again under strace and reads the log.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "platform/helpengine/HelpTopicView.h"
#include "platform/helpengine/HelpWindow.h"
#include "platform/helpengine/QtHelpEngine.h"
#include "platform/services/IMessageBox.h"
#include "tests/support/Requirements.h"
#include "tests/support/WaitFor.h"

namespace {

// Answers every message box at once and remembers it.
class AnsweringMessageBox : public IMessageBox {
public:
    // The arguments of one call. The strings are held by value, so they can still be compared
    // after the call has returned.
    struct Shown {
        QWidget* owner;
        QString text;
        QString caption;
        unsigned flags;
    };
    // Waits for nobody, so a request that reports an error runs to its end inside WinHelp and the
    // test can check the outcome on its next line.
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override {
        shown.push_back({owner, text, caption, flags});
        return 1;
    }
    // In call order. It grows for the life of the object, so a test that counts the messages of a
    // single request clears it first.
    std::vector<Shown> shown;
};

// What these tests wait for (the help window, its index) is given 5 s.
constexpr std::chrono::milliseconds kEngineWait(5000);

// The folder the build writes WEKKARY.HLP and WEKKARY.GID into: the top of the
// build tree, which holds the tests/ folder of this executable.
QString BuiltHelpFolder() {
    // A non-empty variable wins and is used exactly as given; an empty one counts as unset.
    QString given = qEnvironmentVariable("WEKKARY_BINARY_DIR");
    if (!given.isEmpty())
        return given;
    // With the executable in build/tests, "build/tests/.." becomes "build". canonicalPath also
    // resolves symbolic links and gives an empty string for a folder that does not exist. The
    // application object must exist before applicationDirPath is called.
    return QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath();
}

// A bare name without a folder: the folder comes from the HelpFileLocator, which lets the fault
// test aim the same requests at other copies.
const char* const kHelpFile = "WEKKARY.HLP";

class QtHelpEngineTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use engine_ without
    // testing it for null.
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(BuiltHelpFolder() + "/WEKKARY.HLP"))
            << "build the help_file target first (WEKKARY_BINARY_DIR=" << BuiltHelpFolder().toStdString()
            << ")";
        engine_ = std::make_unique<QtHelpEngine>(messages_, HelpFileLocator({BuiltHelpFolder()}));
    }
    // Ends the engine while the fixture is still whole. The test that expects no help window
    // before the first request looks at all top-level widgets of the process, so a window left
    // over from an earlier test would make it fail.
    void TearDown() override { engine_.reset(); }

    bool Context(std::uint32_t context) {
        return engine_->WinHelp(nullptr, kHelpFile, HELP_CONTEXT, context);
    }
    // HELP_PARTIALKEY carries its keyword as a pointer cast to an integer, so the string must be
    // zero-terminated and stay alive for the whole call.
    bool PartialKey(const char* keyword) {
        return engine_->WinHelp(nullptr, kHelpFile, HELP_PARTIALKEY,
                                reinterpret_cast<std::uintptr_t>(keyword));
    }
    // Dereferences without a check: the pointer is null until a request has created the window.
    HelpWindow& Window() { return *engine_->Window(); }
    QString TopicTitle() { return Window().TopicView().documentTitle(); }
    // Tests the pointer before using Window(), so it can be polled at any time. A list narrowed by
    // a filter, such as the single keyword left by "typ", does not count as ready; at least 21
    // must be listed.
    bool IndexReady() { return engine_->Window() && Window().ListedKeywords().size() > 20; }

    // Declared before engine_, so it is destroyed after the engine that was given it.
    AnsweringMessageBox messages_;
    std::unique_ptr<QtHelpEngine> engine_;
};

TEST_F(QtHelpEngineTest, LoadsNothingBeforeTheFirstRequest) {
    EXPECT_FALSE(engine_->IsLoaded());
    EXPECT_EQ(engine_->Window(), nullptr);
    // A null Window() alone would not reveal a window built early and kept elsewhere, so the
    // application's own list is searched as well.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<HelpWindow*>(w), nullptr);
    ASSERT_TRUE(Context(1));
    EXPECT_TRUE(engine_->IsLoaded());
}

TEST_F(QtHelpEngineTest, EachContextShowsItsTopicInTheOneHelpWindow) {
    struct Case {
        std::uint32_t context;
        const char* title;
        const char* page;
    };
    // The first context is asked for again at the end, which shows that going back neither opens a
    // second window nor leaves the previous topic in place.
    const Case cases[] = {
        {1, "The clock window", "clock.html"},
        {2, "Setting alarms", "alarms.html"},
        {4, "The About box", "about.html"},
        {1, "The clock window", "clock.html"},  // back again, same window
    };
    HelpWindow* first = nullptr;
    for (const Case& c : cases) {
        ASSERT_TRUE(Context(c.context)) << c.context;
        // Taken after the first request, since there is no window before it; the later rounds
        // compare their window's address with this one.
        if (!first)
            first = &Window();
        EXPECT_EQ(&Window(), first) << "one help window for every request";
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(TopicTitle(), c.title);
        // Only the end of the path is compared, so the folder the page has inside the help file
        // does not matter.
        EXPECT_TRUE(Window().TopicView().source().path().endsWith(c.page)) << c.page;
        EXPECT_TRUE(Window().windowTitle().startsWith(c.title));
    }
    EXPECT_TRUE(messages_.shown.empty());
    int helpWindows = 0;
    // topLevelWidgets includes hidden windows, so a spare one that was created but not shown would
    // be counted too.
    for (QWidget* w : QApplication::topLevelWidgets()) helpWindows += qobject_cast<HelpWindow*>(w) ? 1 : 0;
    EXPECT_EQ(helpWindows, 1);
}

TEST_F(QtHelpEngineTest, ContentsShowTheTreeAndTheFirstTopic) {
    ASSERT_TRUE(engine_->WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    EXPECT_EQ(Window().Tabs().currentWidget(), &Window().ContentsView());
    // The title is polled after this first contents request; after the second one, at the end of
    // the test, it must be right as soon as WinHelp returns.
    ASSERT_TRUE(WaitFor([&] { return TopicTitle() == "Wekkary Help"; }, kEngineWait))
        << TopicTitle().toStdString();
    QAbstractItemModel* tree = Window().ContentsView().model();
    ASSERT_EQ(tree->rowCount(), 1);
    const QModelIndex root = tree->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Wekkary Help");
    // Collected in row order, and the list comparison respects order, so a chapter in the wrong
    // place fails as much as an absent one.
    QStringList chapters;
    for (int row = 0; row < tree->rowCount(root); ++row)
        chapters << tree->index(row, 0, root).data().toString();
    EXPECT_EQ(chapters, QStringList({"The clock window", "Setting alarms", "The About box", "Keyboard"}));

    // A context request afterwards shows its topic, and contents again go back
    // to the first topic.
    ASSERT_TRUE(Context(2));
    EXPECT_EQ(TopicTitle(), "Setting alarms");
    ASSERT_TRUE(engine_->WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    EXPECT_EQ(TopicTitle(), "Wekkary Help");
}

TEST_F(QtHelpEngineTest, EmptyPartialKeyOpensTheIndexWithAnEmptyFocusedFilter) {
    // A typed filter from an earlier search must not survive the empty key.
    ASSERT_TRUE(PartialKey("clo"));
    ASSERT_TRUE(
        WaitFor([&] { return engine_->Window() && !Window().ListedKeywords().isEmpty(); }, kEngineWait));
    // Leaves the index page, so that finding it current after the next request proves that the
    // request itself switched to it.
    Window().Tabs().setCurrentIndex(0);

    // A pointer to a terminating zero, not a null pointer: the request still carries a keyword,
    // one of length zero.
    const char empty[] = "";
    ASSERT_TRUE(PartialKey(empty));
    // The filter line's parent is the index page, which is how the tests recognise that tab
    // without relying on its position.
    EXPECT_EQ(Window().Tabs().currentWidget(), Window().FilterLine().parentWidget());
    EXPECT_EQ(Window().FilterLine().text(), "");
    // Focus is delivered through the event loop and so may not be there yet when WinHelp returns.
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == &Window().FilterLine(); }, kEngineWait));
    ASSERT_TRUE(WaitFor([&] { return IndexReady(); }, kEngineWait));
    const QStringList keywords = Window().ListedKeywords();
    // Further keywords are allowed; only these must be present.
    for (const char* required : {"alarm", "beep", "clear", "clock", "exit", "format", "help", "keyboard",
                                 "minimise", "regional settings", "time", "typing a time"})
        EXPECT_TRUE(keywords.contains(required)) << required;
}

TEST_F(QtHelpEngineTest, TheFilterListsTheKeywordsBeginningWithIt) {
    const char empty[] = "";
    ASSERT_TRUE(PartialKey(empty));
    ASSERT_TRUE(WaitFor([&] { return IndexReady(); }, kEngineWait));
    // The full list under an empty filter, from which the expected result of each case is
    // computed.
    const QStringList all = Window().ListedKeywords();

    struct Case {
        const char* typed;
        QStringList mustList;
        QStringList mustNotList;  // contain the text, but do not begin with it
    };
    // For "al", "regional settings" has the letters inside "regional" and "Clear All" has them in
    // its second word, so a filter that searched anywhere in the keyword would wrongly list both.
    // "AL" must find "alarm" despite its case.
    const Case cases[] = {
        {"al", {"alarm", "alarm, clearing", "alarm dialog"}, {"regional settings", "Clear All"}},
        {"AL", {"alarm"}, {"regional settings"}},
        {"typ", {"typing a time"}, {}},
        {"zzz", {}, {}},
        {"*", {}, {}},  // a wildcard character is taken literally
    };
    for (const Case& c : cases) {
        Window().FilterLine().setText(c.typed);
        // Read straight after setText with no wait, so filtering has to be finished when setText
        // returns.
        const QStringList listed = Window().ListedKeywords();
        // Keeps the order of the full list, so the comparison also requires that filtering does
        // not reorder the keywords. For "zzz" it stays empty.
        QStringList expected;
        for (const QString& k : all)
            if (k.startsWith(c.typed, Qt::CaseInsensitive))
                expected << k;
        EXPECT_EQ(listed, expected) << c.typed;
        for (const QString& k : c.mustList)
            EXPECT_TRUE(listed.contains(k)) << c.typed << ": " << k.toStdString();
        for (const QString& k : c.mustNotList)
            EXPECT_FALSE(listed.contains(k)) << c.typed << ": " << k.toStdString();
    }

    // Down in the filter line moves through the list; Enter opens the keyword.
    Window().FilterLine().setText("al");
    EXPECT_EQ(Window().IndexView().currentIndex().row(), 0);
    // Sent directly to the filter line, so this works whether or not that line has the focus.
    // sendEvent does not take ownership, hence the event on the stack.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&Window().FilterLine(), &down);
    // Row 0 was current, so one step leads to row 1. value(1) gives an empty string instead of
    // failing if fewer than two keywords are listed.
    EXPECT_EQ(Window().IndexView().currentIndex().data().toString(), Window().ListedKeywords().value(1));
    EXPECT_EQ(Window().FilterLine().text(), "al");

    // A keyword given with the request fills the filter line.
    ASSERT_TRUE(PartialKey("typ"));
    EXPECT_EQ(Window().FilterLine().text(), "typ");
    EXPECT_EQ(Window().ListedKeywords(), QStringList({"typing a time"}));

    // Enter in the filter line opens the keyword's topic.
    Window().FilterLine().returnPressed();
    EXPECT_EQ(TopicTitle(), "Setting alarms");
}

TEST_F(QtHelpEngineTest, AnUndefinedContextIsReportedAndTheEngineGoesOn) {
    // 3 lies between the defined contexts 2 and 4. 4000000000 exceeds the signed 32-bit maximum of
    // 2147483647, so a signed conversion on the way would put -294967296 in the message.
    for (std::uint32_t context : {3u, 0u, 4000000000u}) {
        // Cleared in each round so that the count of one below belongs to this request alone.
        messages_.shown.clear();
        EXPECT_FALSE(Context(context)) << context;
        ASSERT_EQ(messages_.shown.size(), 1u) << context;
        EXPECT_EQ(messages_.shown[0].text,
                  QString("The help file WEKKARY.HLP has no topic for context %1.").arg(context));
        EXPECT_EQ(messages_.shown[0].caption, "Help");
    }
    messages_.shown.clear();
    EXPECT_TRUE(Context(1));
    EXPECT_EQ(TopicTitle(), "The clock window");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(QtHelpEngineTest, ClosingTheHelpWindowDoesNotEndTheProgram) {
    ASSERT_TRUE(Context(1));
    // Inside a running event loop, closing the last visible window would end
    // it; the loop must instead run on until its own time is up.
    constexpr int kStillRunning = 7;
    // A zero timer fires only once the loop runs, so the close happens inside exec() and not
    // before it.
    QTimer::singleShot(0, &Window(), [this] { Window().close(); });
    // Leaves 300 ms in which a quit caused by the close could take effect. Such a quit would make
    // exec() return 0, and not 7.
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(kStillRunning); });
    EXPECT_EQ(QApplication::exec(), kStillRunning);
    // The window object outlives its closing: it is only hidden, and the next request shows it
    // again.
    EXPECT_FALSE(Window().isVisible());
    ASSERT_TRUE(Context(4));
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(QtHelpEngineTest, AClosedHelpWindowShownAgainKeepsWhatItShows) {
    // Puts both the filter text and the index tab into a state that can be recognised after
    // closing and reopening.
    ASSERT_TRUE(PartialKey("alarm"));
    HelpWindow* window = &Window();
    const QSize size = window->size();
    window->close();
    QApplication::processEvents();

    ASSERT_TRUE(Context(4));
    EXPECT_EQ(&Window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(TopicTitle(), "The About box");
    EXPECT_EQ(window->FilterLine().text(), "alarm");
    // A context request changes the topic but leaves the navigation tab where the user had it.
    EXPECT_EQ(window->Tabs().currentWidget(), window->FilterLine().parentWidget());
}

// A folder holding a broken help file, and the message each gives.
TEST(QtHelpEngineFaultsTest, MissingOrBrokenHelpFilesAreReportedAndRefused) {
    const QString built = BuiltHelpFolder();
    ASSERT_TRUE(QFile::exists(built + "/WEKKARY.HLP"));
    // cutTail: the real file without the second half of its last page, whose
    // end holds table rows; SQLite opens it and reads its first pages.
    enum class Hlp { none, real, garbage, cutTail };
    enum class Gid { none, real, garbage };
    struct Case {
        const char* why;
        Hlp hlp;
        Gid gid;
        const char* message;  // %1: the folder; null: the requests succeed
    };
    // The first case is the control: it shows that copying alone does not cause a refusal, so the
    // refusals in the others come from what was left out or damaged.
    const Case cases[] = {
        {"a copied pair with new file times works", Hlp::real, Gid::real, nullptr},
        {"no help file anywhere", Hlp::none, Gid::real, "Cannot find the help file WEKKARY.HLP."},
        {"the help file is not one", Hlp::garbage, Gid::real,
         "%1/WEKKARY.HLP is not a help file, or it is damaged."},
        {"the help file lost the end of its last page", Hlp::cutTail, Gid::real,
         "%1/WEKKARY.HLP is not a help file, or it is damaged."},
        {"the collection is missing", Hlp::real, Gid::none,
         "%1/WEKKARY.HLP is not a help file, or it is damaged."},
        {"the collection is not one", Hlp::real, Gid::garbage,
         "%1/WEKKARY.HLP is not a help file, or it is damaged."},
    };
    for (const Case& c : cases) {
        // Declared before the engine, so the engine is destroyed before the folder and its files
        // are deleted.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Writes one file in one of three forms. cutTail is tested first because a cut file is
        // also passed as real; with both flags false the file gets plain text. A failed ASSERT
        // leaves only this lambda, with the test already marked as failed.
        auto place = [&](const char* name, bool real, bool cutTail) {
            const QString target = folder.filePath(name);
            if (cutTail) {
                QFile original(built + "/" + name);
                ASSERT_TRUE(original.open(QIODevice::ReadOnly));
                const QByteArray whole = original.readAll();
                // The page size is the big-endian 16-bit number at offset 16.
                const int pageSize =
                    (static_cast<unsigned char>(whole[16]) << 8) | static_cast<unsigned char>(whole[17]);
                // 512 is the smallest page size SQLite allows, so a smaller number means that the
                // header was not read correctly.
                ASSERT_GE(pageSize, 512);
                // With pages of 4096 bytes this is the last 2048 bytes of the file.
                const QByteArray lost = whole.right(pageSize / 2);
                ASSERT_TRUE(std::any_of(lost.begin(), lost.end(), [](char b) { return b != 0; }))
                    << "the end of the last page is free space: the cut would lose nothing";
                QFile cut(target);
                ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
                cut.write(whole.left(whole.size() - lost.size()));
                return;
            }
            if (real) {
                // As an installed copy: same contents, other file times.
                ASSERT_TRUE(QFile::copy(built + "/" + name, target));
                QFile copy(target);
                ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
                ASSERT_TRUE(copy.setFileTime(QDateTime::currentDateTime().addDays(1),
                                             QFileDevice::FileModificationTime));
                return;
            }
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("this is not a help file\n");
        };
        // Nothing is placed for none, so the file is simply absent from the folder.
        if (c.hlp != Hlp::none)
            place("WEKKARY.HLP", c.hlp != Hlp::garbage, c.hlp == Hlp::cutTail);
        if (c.gid != Gid::none)
            place("WEKKARY.GID", c.gid == Gid::real, false);

        AnsweringMessageBox messages;
        // The locator knows just this case's folder, so the good files of the build cannot stand
        // in for the damaged ones.
        QtHelpEngine engine(messages, HelpFileLocator({folder.path()}));
        const char empty[] = "";
        const struct {
            std::uint16_t command;
            std::uintptr_t data;
        } requests[] = {{HELP_CONTEXT, 1},
                        {HELP_CONTENTS, 0},
                        {HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(empty)}};
        // A null message means that all three requests must succeed; otherwise each of them must
        // fail.
        for (const auto& r : requests)
            EXPECT_EQ(engine.WinHelp(nullptr, kHelpFile, r.command, r.data), c.message == nullptr)
                << c.why << " " << r.command;
        if (!c.message) {
            EXPECT_TRUE(messages.shown.empty()) << c.why;
            continue;
        }
        // One message for each of the three requests: a failure is reported again every time and
        // not only at the first attempt.
        ASSERT_EQ(messages.shown.size(), 3u) << c.why;
        // replace leaves a message without %1 unchanged, whereas arg would print a warning for it.
        EXPECT_EQ(messages.shown[0].text, QString(c.message).replace("%1", folder.path())) << c.why;
        EXPECT_EQ(messages.shown[0].caption, "Help");
        EXPECT_EQ(engine.Window(), nullptr) << c.why;
    }
}

// Runs every kind of request under strace and looks for any file opened for
// writing, created, renamed or removed while they ran. The child is this same
// test, run again by the parent in the child role.
void RunEveryKindOfRequest() {
    // The path need not exist: strace records the call with its name even when it fails, and the
    // result is of no interest.
    auto mark = [](const char* name) { static_cast<void>(::access(name, F_OK)); };  // a line in the trace
    mark("/wekkary-help-trace-begin");
    {
        AnsweringMessageBox messages;
        QtHelpEngine engine(messages, HelpFileLocator({BuiltHelpFolder()}));
        const char empty[] = "";
        engine.WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0);
        engine.WinHelp(nullptr, kHelpFile, HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(empty));
        // Holds the child between the two marks until the index has filled, so that the work of
        // filling it is traced too.
        WaitFor([&] { return engine.Window()->ListedKeywords().size() > 20; }, kEngineWait);
        engine.Window()->FilterLine().setText("al");
        // Context 3 is undefined, so the error path is traced along with the three successes.
        for (std::uint32_t context : {1u, 2u, 4u, 3u})
            engine.WinHelp(nullptr, kHelpFile, HELP_CONTEXT, context);
        engine.Window()->ContentsView().expandAll();
        // Lets queued work such as repaints run before the engine goes.
        QCoreApplication::processEvents();
    }
    // Placed after the inner block, so that destroying the engine and its message box still falls
    // within the traced span.
    mark("/wekkary-help-trace-end");
}

TEST(QtHelpEngineWritesTest, NoFileIsOpenedForWritingWhileHelpIsShown) {
    // Separates the two roles. Without this return the child would start strace in its turn, and
    // so on without end.
    if (qEnvironmentVariableIsSet("WEKKARY_HELP_TRACE_CHILD")) {
        RunEveryKindOfRequest();
        return;
    }
    WEKKARY_SKIP_IF_MISSING(requirements::MissingProgram("strace", "strace"));
    ASSERT_TRUE(QFile::exists(BuiltHelpFolder() + "/WEKKARY.HLP"));
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString log = scratch.filePath("trace.log");
    QProcess child;
    // Starts from the parent's environment, so settings such as WEKKARY_BINARY_DIR reach the child
    // as well.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WEKKARY_HELP_TRACE_CHILD", "1");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");  // the leak checker cannot run under a tracer
    child.setProcessEnvironment(env);
    // -f also follows threads and child processes, whose file access would otherwise go unseen.
    // access is traced for the sake of the marks. The filter names this very test: if the test is
    // renamed without it, the child runs nothing and no marks appear.
    child.start("strace", {"-f", "-qq", "-o", log, "-e",
                           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one argument on two lines
                           "trace=access,open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,"
                           "unlink,unlinkat,rmdir,truncate,link,linkat,symlink,symlinkat",
                           QCoreApplication::applicationFilePath(),
                           "--gtest_filter=QtHelpEngineWritesTest.NoFileIsOpenedForWritingWhileHelpIsShown"});
    ASSERT_TRUE(child.waitForFinished(120000));
    // strace passes on the exit code of the program it ran, so this also covers failures within
    // the child.
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // The first half matches opens by their flags: O_RDONLY|O_CLOEXEC passes, O_RDWR|O_CREAT does
    // not. The second half matches calls that alter files or folders whatever their arguments.
    // Return values are not looked at, so a failed attempt counts too.
    const QRegularExpression writing(
        R"(\b(open|openat|openat2)\(.*O_(WRONLY|RDWR|CREAT|TRUNC)|\b(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate|link|linkat|symlink|symlinkat)\()");
    // Device and kernel paths are exempt, so opening "/dev/null" for writing is no offence.
    const QRegularExpression systemPath(R"re("/(dev|proc|sys)/)re");
    // The three saw flags guard against an empty success: a log with no marks or no help file
    // would hold no offending lines either.
    bool inside = false, sawBegin = false, sawEnd = false, sawHelpFile = false;
    QStringList offending;
    for (const QString& line : lines) {
        if (line.contains("/wekkary-help-trace-begin")) {
            inside = sawBegin = true;
            continue;
        }
        if (line.contains("/wekkary-help-trace-end")) {
            inside = false;
            sawEnd = true;
            continue;
        }
        // Skips what the process does while starting up and shutting down, which is not the help
        // engine's doing.
        if (!inside)
            continue;
        if (line.contains("WEKKARY.HLP") || line.contains("WEKKARY.GID"))
            sawHelpFile = true;
        if (writing.match(line).hasMatch() && !systemPath.match(line).hasMatch())
            offending << line;
    }
    ASSERT_TRUE(sawBegin && sawEnd) << "the child's requests were not traced";
    EXPECT_TRUE(sawHelpFile) << "the traced requests never opened the help file";
    EXPECT_TRUE(offending.isEmpty()) << offending.join('\n').toStdString();
}

}  // namespace
