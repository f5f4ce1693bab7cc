#pragma once

#include <QString>

struct sqlite3;
namespace SQLite {
class Database;
}

// An engine failure as it happened: SQLite's result code, the system's error number behind it
// and SQLite's message, taken before another call replaces them.
struct EngineFailure
{
    int code = 0;
    int systemError = 0;
    QString message;
    // The write that failed was to SQLite's temporary files (the sorter, the staged lines), not
    // to the database or its journal: their folder is full, not the database's disk.
    bool inTemporaryFiles = false;

    static EngineFailure of(sqlite3* handle, int code);

    // The disk, a quota or the file size limit stopped a write (SQLITE_FULL, or an I/O error
    // whose system error is ENOSPC, EFBIG or EDQUOT).
    bool diskFull() const;
    bool damaged() const;
    // A failure after which nothing more of a report can be stored.
    bool endsEverything() const { return diskFull() || damaged(); }

    // The user-facing reason, as engineErrorText words it.
    QString userText() const;

    // For a full disk or a damaged file: the user's text naming the database file of db (or the
    // temporary folder, when that is what is full), which says that nothing of the report was
    // stored.
    QString text(SQLite::Database& db) const;
};
