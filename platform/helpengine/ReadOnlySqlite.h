#pragma once

class QString;

// Makes every SQLite database this process opens from now on open read-only.
// Qt Help opens its collection for reading and writing even in its read-only
// mode; the program writes no file, so the help engine calls this before it
// loads a help file. Safe to call more than once. Returns false when SQLite
// has no default file system layer to wrap.
bool MakeSqliteReadOnly();

// Whether the SQLite database at path opens read-only and passes SQLite's
// own structural check (PRAGMA quick_check). A file cut short or overwritten
// in part opens, and may even read its first tables, yet has lost rows; this
// finds it before it is used. A file that is no database: false (an empty
// file is an empty database to SQLite, and passes).
bool IsIntactSqliteFile(const QString& path);
