#pragma once

// Makes every SQLite database this process opens from now on open read-only.
// Qt Help opens its collection for reading and writing even in its read-only
// mode; the program writes no file, so the help engine calls this before it
// loads a help file. Safe to call more than once. Returns false when SQLite
// has no default file system layer to wrap.
bool MakeSqliteReadOnly();
