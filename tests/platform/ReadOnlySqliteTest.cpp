/*
 * Builds a small database through an ordinary read-write connection, notes the file's bytes, calls
 * MakeSqliteReadOnly and then opens the same path with the same flags. From then on reads must
 * work, writes must fail and the bytes must stay as they were. The order is essential: the table
 * has to exist before the switch, because nothing here turns it back and later connections cannot
 * create one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/helpengine/ReadOnlySqlite.h"

namespace {

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// What Qt's SQLite driver does: open for reading and writing, creating.
sqlite3* OpenAsQtDoes(const std::string& path, int* rc) {
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return db;
}

TEST(ReadOnlySqliteTest, DatabasesOpenedForWritingCanOnlyBeRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("data.db").toStdString();
    int rc = 0;
    sqlite3* db = OpenAsQtDoes(path, &rc);
    ASSERT_EQ(rc, SQLITE_OK);
    ASSERT_EQ(Exec(db, "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('kept');"), SQLITE_OK);
    sqlite3_close(db);
    // Read only after the connection is closed, so the file is complete. If the open failed this
    // would be empty, and the comparison at the end would fail against a database that has
    // content.
    const QByteArray before = [&] {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    ASSERT_TRUE(MakeSqliteReadOnly());
    ASSERT_TRUE(MakeSqliteReadOnly()) << "a second call changes nothing";

    db = OpenAsQtDoes(path, &rc);
    ASSERT_EQ(rc, SQLITE_OK);
    EXPECT_EQ(sqlite3_db_readonly(db, "main"), 1);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &select, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "kept");
    // The text pointer from the column is valid only until this call, and an unfinalized statement
    // would make sqlite3_close refuse with SQLITE_BUSY.
    sqlite3_finalize(select);
    EXPECT_EQ(Exec(db, "INSERT INTO t VALUES ('new')"), SQLITE_READONLY);
    EXPECT_EQ(Exec(db, "CREATE TABLE u (v TEXT)"), SQLITE_READONLY);
    sqlite3_close(db);

    QFile after(QString::fromStdString(path));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"data.db"}))
        << "no journal left behind";

    // A database that does not exist is not made.
    const std::string missing = folder.filePath("missing.db").toStdString();
    db = OpenAsQtDoes(missing, &rc);
    EXPECT_NE(rc, SQLITE_OK);
    // A failed sqlite3_open_v2 usually still hands out a handle that must be closed; closing null
    // does nothing.
    sqlite3_close(db);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

}  // namespace
