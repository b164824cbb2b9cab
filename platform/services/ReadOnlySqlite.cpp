#include "ReadOnlySqlite.h"

#include <sqlite3.h>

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
