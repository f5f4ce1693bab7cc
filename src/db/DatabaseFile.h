#pragma once

#include "db/Result.h"

#include <QString>

#include <memory>

namespace SQLite {
class Database;
class Exception;
} // namespace SQLite

using DatabasePtr = std::unique_ptr<SQLite::Database>;

// How long a statement waits for another Ventarel that holds the file before giving up.
inline constexpr int kBusyTimeoutMs = 5000;

// Opens an existing Ventarel database for reading and writing, after checking that it is one.
// Every failure text names the file.
Result<DatabasePtr> openDatabaseFile(const QString& path, int busyTimeoutMs = kBusyTimeoutMs);

// Writes an empty Ventarel database at path. It is built beside the target and moved into
// place only when complete, so a failure leaves any file that was there untouched.
Status createDatabaseFile(const QString& path);

// Opens the database at path, first creating its folder and an empty database when missing.
Result<DatabasePtr> openOrCreateDatabaseFile(const QString& path,
                                             int busyTimeoutMs = kBusyTimeoutMs);

// Erases every line of tblGoogleDays and every sum of them; the file stays.
Status cleanDatabase(SQLite::Database& db);

// A user-facing reason for an engine failure ("in use by another program", "damaged", ...).
QString engineErrorText(const SQLite::Exception& e);
