#pragma once

#include "core/db/Result.h"

#include <QString>

#include <memory>

namespace SQLite {
class Database;
class Exception;
} // namespace SQLite

using DatabasePtr = std::unique_ptr<SQLite::Database>;

// How long a statement waits for another Ventarel that holds the file before giving up.
inline constexpr int kBusyTimeoutMs = 5000;

enum class OpenFor
{
    // The file is checked for damage first (PRAGMA integrity_check), unless it is as Ventarel
    // left it after its last write (CleanClose); a read-only file is refused.
    Writing,
    // No damage check, unless the file's format must be brought up to date; a read-only file is
    // opened read-only.
    Reading,
};

// What a damaged file's message says was not done.
inline constexpr const char* kNotOpened = "It was not opened.";
inline constexpr const char* kNothingImported = "Nothing was imported.";

// Opens an existing Ventarel database for reading and writing, after checking that it is one,
// and brings a file of an earlier version up to date. Every failure text names the file.
Result<DatabasePtr> openDatabaseFile(const QString& path, int busyTimeoutMs = kBusyTimeoutMs,
                                     OpenFor purpose = OpenFor::Writing,
                                     const char* notDoneWhenDamaged = kNotOpened);

// Checks the database at path for damage on a connection of its own (PRAGMA integrity_check)
// and, when it is sound, records it as closed cleanly so that the next open for writing uses it
// at once. The failure is the damaged text.
Status checkForWriting(const QString& path, const char* notDoneWhenDamaged = kNotOpened);

// The file of a connection; empty for a database kept in memory.
QString fileOf(SQLite::Database& db);

// Whether the connection cannot write (the file or its folder is read-only).
bool isReadOnly(SQLite::Database& db);

// Writes an empty Ventarel database at path, replacing a file there (New Database). It is
// built beside the target and moved into place only when complete, and only while no other
// program has the file open in a transaction, so a failure leaves any file there untouched.
Status createDatabaseFile(const QString& path, int busyTimeoutMs = kBusyTimeoutMs);

// Writes an empty Ventarel database at path only when no file is there: built beside it and
// moved into place without ever replacing a file. When another program made the file first,
// that file stays and existed says so.
struct Creation
{
    bool existed = false;
};
Result<Creation> createNewDatabaseFile(const QString& path);

// Opens the database at path, first creating its folder and an empty database when missing.
Result<DatabasePtr> openOrCreateDatabaseFile(const QString& path,
                                             int busyTimeoutMs = kBusyTimeoutMs,
                                             const char* notDoneWhenDamaged = kNotOpened,
                                             OpenFor purpose = OpenFor::Writing);

// Removes the half-built databases a killed creation left in folder: only files of the
// creation's own naming whose process is gone and that are older than this process.
void removeCreationLitter(const QString& folder);

// Erases every line of tblGoogleDays and every sum of them; the file stays.
Status cleanDatabase(SQLite::Database& db);

// A user-facing reason for an engine failure ("in use by another program", "damaged", ...).
QString engineErrorText(const SQLite::Exception& e);
