/*
 * Checks where help files are looked for and which one is found. FoldersFrom is tested on plain
 * strings, giving the ordered folder list, and Locate on real files in a temporary tree.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/helpengine/HelpFileLocator.h"

namespace {

// Creates the parent folders and an empty file. It has to return void for ASSERT_TRUE, which on
// failure leaves only this helper, not the calling test.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(HelpFileLocatorTest, SearchOrderIsExecutableInstallThenEachXdgFolder) {
    const QString beside = "/opt/x/bin", installed = "/inst/wekkary";
    struct Case {
        const char* why;
        QByteArray xdg;
        QStringList expected;
    };
    // The second folder is derived from the first: /opt/x/bin leads to /opt/x/share/wekkary. XDG
    // entries get /wekkary appended after a trailing slash is dropped, so /opt/b/ becomes
    // /opt/b/wekkary.
    const Case cases[] = {
        {"two XDG folders keep their order",
         "/opt/a:/usr/share",
         {beside, "/opt/x/share/wekkary", installed, "/opt/a/wekkary", "/usr/share/wekkary"}},
        {"unset XDG_DATA_DIRS means the XDG default",
         "",
         {beside, "/opt/x/share/wekkary", installed, "/usr/local/share/wekkary", "/usr/share/wekkary"}},
        {"relative and empty entries are ignored",
         "relative/dir::/opt/b/",
         {beside, "/opt/x/share/wekkary", installed, "/opt/b/wekkary"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFileLocator::FoldersFrom(beside, installed, c.xdg), c.expected) << c.why;
    // Installed where it was configured for: each folder is listed once.
    EXPECT_EQ(HelpFileLocator::FoldersFrom("/usr/bin", "/usr/share/wekkary", "/usr/local/share:/usr/share/"),
              QStringList({"/usr/bin", "/usr/share/wekkary", "/usr/local/share/wekkary"}));
}

TEST(HelpFileLocatorTest, LocatesTheFirstMatchExactlyAsNamed) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString first = root.filePath("first"), second = root.filePath("second"),
                  third = root.filePath("third");
    // The upper-case name exists only in the second and third folders and the first holds just the
    // lower-case one, so finding it in the second shows both the order and the exact case. This
    // needs a file system that tells case apart.
    Touch(second + "/WEKKARY.HLP");
    Touch(third + "/WEKKARY.HLP");
    Touch(first + "/wekkary.hlp");
    Touch(first + "/OTHER.HLP");
    QDir().mkpath(first + "/FOLDER.HLP");
    const HelpFileLocator locator({first, second, third});

    struct Case {
        const char* why;
        QString name;
        QString expected;
    };
    // A name with a directory is checked at that path alone: OTHER.HLP exists in the first folder,
    // yet asking for it under the third gives an empty string.
    const Case cases[] = {
        {"a later folder answers when the earlier has no such file", "WEKKARY.HLP", second + "/WEKKARY.HLP"},
        {"the case of the name is kept", "wekkary.hlp", first + "/wekkary.hlp"},
        {"the first folder wins", "OTHER.HLP", first + "/OTHER.HLP"},
        {"a folder of that name is not a file", "FOLDER.HLP", ""},
        {"no folder has it", "MISSING.HLP", ""},
        {"an empty name finds nothing", "", ""},
        {"a name with a directory is taken as it is", third + "/WEKKARY.HLP", third + "/WEKKARY.HLP"},
        {"a missing file with a directory is not searched for", third + "/OTHER.HLP", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(locator.Locate(c.name), c.expected) << c.why;
}
