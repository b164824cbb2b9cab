#include "platform/helpengine/ReadOnlySqlite.h"

#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <cstring>

namespace {

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_readOnly{};

// Opens every database read-only; the layer below then reports it so, and
// SQLite refuses any write to it. Journals are never needed for reading.
int OpenReadOnly(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE);
    flags |= SQLITE_OPEN_READONLY;
    return g_base->xOpen(g_base, name, file, flags, outFlags);
}

int RefuseDelete(sqlite3_vfs*, const char*, int) {
    return SQLITE_IOERR_DELETE;
}

}  // namespace

bool MakeSqliteReadOnly() {
    static const bool installed = [] {
        g_base = sqlite3_vfs_find(nullptr);
        if (!g_base)
            return false;
        // Every other method is the default layer's own, which reads its
        // settings through the structure it is handed: a copy serves.
        g_readOnly = *g_base;
        g_readOnly.pNext = nullptr;
        g_readOnly.zName = "wekkary-read-only";
        g_readOnly.xOpen = OpenReadOnly;
        g_readOnly.xDelete = RefuseDelete;
        return sqlite3_vfs_register(&g_readOnly, 1) == SQLITE_OK;
    }();
    return installed;
}

bool IsIntactSqliteFile(const QString& path) {
    sqlite3* db = nullptr;
    // A handle comes back even when opening fails; it is closed either way.
    const bool opened =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    bool intact = false;
    sqlite3_stmt* check = nullptr;
    if (opened && sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        intact = verdict && std::strcmp(verdict, "ok") == 0 && sqlite3_step(check) == SQLITE_DONE;
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return intact;
}
