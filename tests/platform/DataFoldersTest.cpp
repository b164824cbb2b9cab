/*
 * Checks the search for data files along the XDG folders in two layers. The folder list and the
 * file lookup take their input as arguments, so tables of cases cover them directly. The bell
 * lookup takes no arguments, so its test builds a temporary folder tree and points environment
 * variables at it before each call. Expected values are full paths, which show both the folder
 * that answered and the name that matched.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "platform/services/BellFile.h"
#include "platform/services/DataFolders.h"

namespace {

// Makes the parent folders first, since opening a file for writing doesn't create them. A failed
// ASSERT here returns from this helper only; the calling test is marked failed but runs on.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Sets an environment variable (or unsets it) for the life of the guard.
class EnvSetting {
public:
    // The old value is read in the initializer list, before the body overwrites it. A variable
    // that was set but empty is kept as an empty array, distinct from nullopt, so the destructor
    // restores it as empty and not as unset.
    EnvSetting(const char* name, const std::optional<QString>& value)
        : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~EnvSetting() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps after a later guard had changed it.
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<QByteArray> old_;
};

}  // namespace

TEST(DataFolders, XdgFoldersAreTheUsersThenEachAbsoluteSystemFolder) {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* why;
        std::string dataDirs;
        std::string user;
        Folders expected;
    };
    // An empty user folder adds no entry. "relative/dir::/opt/b/:" splits into "relative/dir", "",
    // "/opt/b/" and ""; only "/opt/b/" is absolute, and it keeps its trailing slash.
    const Case cases[] = {
        {"the user's folder first, the system folders in their order", "/opt/a:/usr/share",
         "/home/u/.local/share", Folders{"/home/u/.local/share", "/opt/a", "/usr/share"}},
        {"an empty value means the default", "", "", Folders{"/usr/local/share", "/usr/share"}},
        {"relative and empty entries are ignored", "relative/dir::/opt/b/:", "", Folders{"/opt/b/"}},
        {"nothing absolute leaves the user's folder alone", "a:b", "/home/u/.local/share",
         Folders{"/home/u/.local/share"}},
    };
    for (const Case& c : cases) EXPECT_EQ(XdgDataFolders(c.dataDirs, c.user), c.expected) << c.why;
}

TEST(DataFolders, FirstFileTriesEachNameInAFolderBeforeTheNextFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string first = root.filePath("first").toStdString(),
                      second = root.filePath("second").toStdString();
    Touch(root.filePath("first/b"));
    Touch(root.filePath("second/a"));
    Touch(root.filePath("second/c"));
    // A folder named like a wanted file, placed in the earlier folder, so a lookup that tested
    // mere existence would stop at it.
    QDir().mkpath(root.filePath("first/c"));
    struct Case {
        const char* why;
        std::vector<std::string> folders;
        std::vector<std::string> names;
        std::string expected;
    };
    const Case cases[] = {
        {"a later name in the first folder wins over an earlier name in the next",
         {first, second},
         {"a", "b"},
         first + "/b"},
        {"a later folder answers when the first has none", {first, second}, {"a"}, second + "/a"},
        {"a folder of that name is not a file", {first, second}, {"c"}, second + "/c"},
        {"a trailing slash adds none", {first + "/"}, {"b"}, first + "/b"},
        {"no folder has it", {first, second}, {"d"}, ""},
        {"no folders", {}, {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstFile(c.folders, c.names), c.expected) << c.why;
}

TEST(BellFile, UsersDataFolderComesFirstThenEachSystemFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString theme = "/sounds/freedesktop/stereo/";
    const QString user = root.filePath("user"), home = root.filePath("home"),
                  system1 = root.filePath("system1"), system2 = root.filePath("system2");
    Touch(user + theme + "bell.wav");
    Touch(home + "/.local/share" + theme + "bell.ogg");
    Touch(system1 + theme + "bell.ogg");
    Touch(system2 + theme + "bell.oga");
    const EnvSetting dirs("XDG_DATA_DIRS", system1 + ":" + system2);
    const EnvSetting homeFolder("HOME", home);
    struct Case {
        const char* why;
        std::optional<QString> dataHome;
        QString expected;
    };
    // In the last case home still holds a bell, yet system1 answers: a valid XDG_DATA_HOME
    // replaces ~/.local/share even when it has no bell.
    const Case cases[] = {
        {"XDG_DATA_HOME", user, user + theme + "bell.wav"},
        {"unset XDG_DATA_HOME means ~/.local/share", std::nullopt,
         home + "/.local/share" + theme + "bell.ogg"},
        {"a relative XDG_DATA_HOME is ignored", QString("user"), home + "/.local/share" + theme + "bell.ogg"},
        {"a user folder without a bell leaves the system's", root.filePath("nothing"),
         system1 + theme + "bell.ogg"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the original XDG_DATA_HOME.
        const EnvSetting dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(BellFilePath(), c.expected.toStdString()) << c.why;
    }
}
