/*
 * Tests a help engine that lives in a shared module and is loaded only once a request needs it.
 * Each fixture test builds an engine over a list of search folders, sends it WinHelp requests and
 * judges the outcome by the return value, the engine's state and the boxes collected by the
 * recording message box. What the folders hold decides the case: nothing, a planted file or the
 * real module. The open-file limit is the other condition varied; it belongs to the whole process,
 * so it is lowered only within a scope. The module must have been built beforehand.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/services/CompanionFolders.h"
#include "platform/services/FreeDescriptors.h"
#include "platform/services/HelpEngineModule.h"
#include "platform/services/IMessageBox.h"
#include "platform/services/ModuleHelpEngine.h"
#include "tests/support/doubles/RecordingMessageBox.h"

namespace {

// The top of the build tree, where the build writes the module and the help files.
QString BuildFolder() {
    // The environment wins, so the test program can run from any place. Without it the build tree
    // is taken to be the parent of the executable's folder, which needs the application object to
    // exist.
    QString given = qEnvironmentVariable("WEKKARY_BINARY_DIR");
    if (!given.isEmpty())
        return given;
    return QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath();
}

QString BuiltModule() {
    return BuildFolder() + "/" + kHelpEngineModuleName;
}

// A shared object this process has loaded already, which exports no factory.
QString LoadedQtCore() {
    // The address of a Qt function leads dladdr to the file it was loaded from, so no library path
    // has to be written into the test. An empty result means the lookup failed, and the caller
    // checks for that.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&qVersion), &info) || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

// Counts this process's own top-level widgets. That is enough here because the module's engine
// runs in the same process; compare a count with an earlier one, since other windows may be open.
int VisibleWindows() {
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets()) count += w->isVisible() ? 1 : 0;
    return count;
}

// Lowers the process's limit on open files until exactly `free` descriptor
// numbers are left free below it, and puts the limit back afterwards.
class FewFreeDescriptors {
public:
    explicit FewFreeDescriptors(int free) {
        // Read before anything can return early, because the destructor writes saved_ back in
        // every case.
        getrlimit(RLIMIT_NOFILE, &saved_);
        std::vector<bool> used;
        DIR* listing = opendir("/proc/self/fd");
        if (listing == nullptr) {
            ADD_FAILURE() << "cannot list /proc/self/fd";
            return;
        }
        // The listing's own descriptor shows up in the listing but is closed before the limit is
        // set, so it must count as free.
        const int own = dirfd(listing);
        while (const dirent* entry = readdir(listing)) {
            const int fd = std::atoi(entry->d_name);
            // The entries "." and ".." would come out of atoi as 0 and be mistaken for descriptor
            // 0.
            if (entry->d_name[0] == '.' || fd == own)
                continue;
            if (used.size() <= static_cast<std::size_t>(fd))
                used.resize(static_cast<std::size_t>(fd) + 1, false);
            used[static_cast<std::size_t>(fd)] = true;
        }
        closedir(listing);
        // Descriptors above the limit stay open; only new ones are refused.
        rlim_t limit = 0;
        // With 0, 1, 2 and 5 in use and free = 3, the loop counts 3, 4 and 6 and stops with limit
        // = 7. The limit is one more than the highest number allowed, and numbers past the end of
        // the vector count as free.
        for (int unused = 0; unused < free; ++limit) unused += (limit >= used.size() || !used[limit]) ? 1 : 0;
        rlimit lowered = saved_;
        // Only the soft limit changes. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        lowered.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~FewFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }
    FewFreeDescriptors(const FewFreeDescriptors&) = delete;
    FewFreeDescriptors& operator=(const FewFreeDescriptors&) = delete;

private:
    rlimit saved_{};
};

// Asks on both sides of the boundary, then once more at the boundary: descriptors kept from the
// first call would make the third one fail.
TEST(FreeDescriptors, CountsWhatCanReallyBeOpened) {
    FewFreeDescriptors few(3);
    EXPECT_TRUE(CanOpenDescriptors(3));
    EXPECT_FALSE(CanOpenDescriptors(4));
    EXPECT_TRUE(CanOpenDescriptors(3)) << "every descriptor taken is given back";
}

class ModuleHelpEngineTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so an unbuilt module gives this one
    // message and not a row of misleading ones.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QFile::exists(BuiltModule()))
            << "build the wekkary_help_engine target first (" << BuiltModule().toStdString() << ")";
    }
    QString InFolder(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    bool Request(ModuleHelpEngine& engine, const char* file, std::uint16_t command, std::uintptr_t data = 0) {
        return engine.WinHelp(nullptr, file, command, data);
    }

    // Exists but starts empty, so as a search folder it stands for one without the module.
    QTemporaryDir folder_;
    // A fixture member, so it outlives the engines, which are locals of the test bodies.
    RecordingMessageBox messages_;
};

TEST_F(ModuleHelpEngineTest, MissingModuleIsReportedEachTimeUntilItAppears) {
    // Only a path for now. The folder is not created until later, so the first attempts also cover
    // a search folder that does not exist.
    const QString other = InFolder("other");
    ModuleHelpEngine engine(messages_, {folder_.path(), other});
    const QString expected = QStringLiteral(
                                 "The help engine cannot be loaded: libwekkary-help.so is in none of "
                                 "the folders %1, %2.")
                                 .arg(folder_.path(), other);

    // The second round shows that a failed search is not remembered silently: each request adds
    // exactly one box.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_FALSE(Request(engine, "WEKKARY.HLP", HELP_CONTENTS)) << attempt;
        ASSERT_EQ(messages_.calls.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(messages_.calls.back().text, expected);
        EXPECT_EQ(messages_.calls.back().caption, "Help");
        EXPECT_EQ(messages_.calls.back().flags, MB_OK | MB_ICONSTOP);
        EXPECT_FALSE(engine.IsLoaded());
    }

    // Put in place now, the module is found by the next request, which goes
    // to its engine: a help file that does not exist gives the engine's box.
    ASSERT_TRUE(QDir().mkpath(other));
    // A symbolic link is enough, and the engine is expected to report the link's path, not the
    // path of its target.
    ASSERT_TRUE(QFile::link(BuiltModule(), other + "/" + kHelpEngineModuleName));
    EXPECT_FALSE(Request(engine, "NOSUCH.HLP", HELP_CONTEXT, 1));
    EXPECT_TRUE(engine.IsLoaded());
    EXPECT_EQ(engine.LoadedModule(), other + "/" + kHelpEngineModuleName);
    // The return value is false as before, so the box is what tells the cases apart: it is the
    // third one, and its text comes from the loaded engine.
    ASSERT_EQ(messages_.calls.size(), 3u);
    EXPECT_EQ(messages_.calls.back().text, "Cannot find the help file NOSUCH.HLP.");
}

TEST_F(ModuleHelpEngineTest, ModuleThatDoesNotLoadOrMakesNoEngineIsReported) {
    struct Case {
        const char* why;
        std::function<bool(const QString& path)> place;
        const char* reason;  // part of the loader's own text
    };
    // The two cases fail at different steps. The 256 bytes of 'x' are refused on loading, while
    // Qt's core library loads but lacks the factory symbol.
    const Case cases[] = {
        {"not a shared object",
         [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write(QByteArray(256, 'x')) == 256;
         },
         ": invalid ELF header"},
        {"a shared object without the factory",
         [](const QString& path) { return !LoadedQtCore().isEmpty() && QFile::link(LoadedQtCore(), path); },
         "undefined symbol: wekkary_make_help_engine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir folder;
        const QString path = folder.filePath(kHelpEngineModuleName);
        ASSERT_TRUE(c.place(path));
        messages_.calls.clear();
        // The build folder comes second and holds a working module, so an engine that went on
        // searching after a failure would end up loaded.
        ModuleHelpEngine engine(messages_, {folder.path(), BuildFolder()});

        EXPECT_FALSE(Request(engine, "WEKKARY.HLP", HELP_CONTEXT, 1));
        EXPECT_FALSE(engine.IsLoaded()) << "the first module found is the one used";
        ASSERT_EQ(messages_.calls.size(), 1u);
        const QString& text = messages_.calls.front().text;
        EXPECT_TRUE(text.startsWith("The help engine cannot be loaded: ")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(".")) << text.toStdString();
    }
}

TEST_F(ModuleHelpEngineTest, TooFewFreeDescriptorsRefuseTheRequestWithTheHelpsBox) {
    const QString refused = "The help cannot be shown: too many files are open.";
    ModuleHelpEngine engine(messages_, {BuildFolder()});
    {
        // Four free numbers are too few for the engine to go on. The scope ends before the next
        // request, which puts the limit back.
        FewFreeDescriptors few(4);
        EXPECT_FALSE(Request(engine, "NOSUCH.HLP", HELP_CONTEXT, 1)) << "before the module is loaded";
        EXPECT_FALSE(engine.IsLoaded());
        ASSERT_EQ(messages_.calls.size(), 1u);
        EXPECT_EQ(messages_.calls.back().text, refused);
        EXPECT_EQ(messages_.calls.back().caption, "Help");
        EXPECT_EQ(messages_.calls.back().flags, MB_OK | MB_ICONSTOP);
        EXPECT_TRUE(Request(engine, "NOSUCH.HLP", HELP_QUIT)) << "closing needs nothing";
        EXPECT_EQ(messages_.calls.size(), 1u);
    }
    // With the limit back the module loads, and its engine answers.
    EXPECT_FALSE(Request(engine, "NOSUCH.HLP", HELP_CONTEXT, 1));
    EXPECT_TRUE(engine.IsLoaded());
    ASSERT_EQ(messages_.calls.size(), 2u);
    EXPECT_EQ(messages_.calls.back().text, "Cannot find the help file NOSUCH.HLP.");
    {
        // The same shortage with the module already loaded. The file does not exist, so a request
        // that reached the module's engine would give the "Cannot find" text; the refusal shows
        // that the check comes first.
        FewFreeDescriptors few(4);
        EXPECT_FALSE(Request(engine, "NOSUCH.HLP", HELP_CONTENTS)) << "once the module is loaded";
        ASSERT_EQ(messages_.calls.size(), 3u);
        EXPECT_EQ(messages_.calls.back().text, refused);
    }
}

TEST_F(ModuleHelpEngineTest, QuitBeforeAnyHelpLoadsNothing) {
    // No module can be found here, so an attempt to load one would show up as a box.
    ModuleHelpEngine engine(messages_, {folder_.path()});
    EXPECT_TRUE(Request(engine, "WEKKARY.HLP", HELP_QUIT));
    EXPECT_FALSE(engine.IsLoaded());
    EXPECT_TRUE(messages_.calls.empty());
}

TEST_F(ModuleHelpEngineTest, EveryRequestGoesToTheModulesEngine) {
    ModuleHelpEngine engine(messages_, {folder_.path(), BuildFolder()});
    // A named variable, because the requests below take pointers into its bytes.
    const QByteArray helpFile = QFile::encodeName(BuildFolder() + "/WEKKARY.HLP");
    ASSERT_TRUE(QFile::exists(QFile::decodeName(helpFile))) << "build the help_file target first";
    const int before = VisibleWindows();

    EXPECT_TRUE(Request(engine, helpFile.constData(), HELP_CONTENTS));
    EXPECT_EQ(engine.LoadedModule(), BuiltModule());
    EXPECT_EQ(VisibleWindows(), before + 1) << "the engine's help window";
    // An unknown command is refused by return value alone; the last check of the test confirms
    // that it raised no box.
    EXPECT_FALSE(Request(engine, helpFile.constData(), 0x7777)) << "a command the engine does not know";
    EXPECT_TRUE(Request(engine, helpFile.constData(), HELP_QUIT));
    EXPECT_EQ(VisibleWindows(), before);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(messages_.calls.empty()) << messages_.calls.front().text.toStdString();
}

}  // namespace

// The installed module folder is found from the executable's folder, wherever
// the installed tree was moved to.
TEST(CompanionFolders, InstalledFolderFollowsTheExecutable) {
    struct Case {
        const char* name;
        QString executableDir;
        QString relative;
        QStringList expected;
    };
    const QString multiarch = QStringLiteral("../lib/x86_64-linux-gnu/wekkary");
    // For example, "/opt/x/bin" with "../lib/wekkary" gives "/opt/x/lib/wekkary" after the
    // executable's own folder. A relative path of "." names that same folder, which is then listed
    // once, and an empty executable folder gives an empty list rather than paths relative to the
    // working directory.
    const Case cases[] = {
        {"installed for /usr", "/usr/bin", multiarch, {"/usr/bin", "/usr/lib/x86_64-linux-gnu/wekkary"}},
        {"moved to /opt/x", "/opt/x/bin", multiarch, {"/opt/x/bin", "/opt/x/lib/x86_64-linux-gnu/wekkary"}},
        {"plain lib folder", "/opt/x/bin", "../lib/wekkary", {"/opt/x/bin", "/opt/x/lib/wekkary"}},
        {"module beside the program", "/opt/x/bin", ".", {"/opt/x/bin"}},
        {"no executable folder", "", multiarch, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanionFolders::From(c.executableDir, c.relative), c.expected) << c.name;
}
