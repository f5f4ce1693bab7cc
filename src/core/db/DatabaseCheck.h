#pragma once

#include "core/db/Result.h"

#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

enum class CheckDepth
{
    Quick,    // PRAGMA quick_check: every page and record, not whether indexes match the table
    Thorough, // PRAGMA integrity_check: also that every index matches the table
};

// What the check found wrong, at most limit findings; empty when the file is sound. A failure
// of the check itself (the file unreadable) is reported as a finding too.
QStringList findDamage(SQLite::Database& db, CheckDepth depth, int limit = 20);

// Opens the Ventarel database at path read-only and runs PRAGMA integrity_check: its findings,
// empty when the file is sound; a failure when the file is missing or not a Ventarel file.
Result<QStringList> checkDatabaseFile(const QString& path, int limit = 100);

// "F is damaged: FINDING. NOTDONE Make a copy of the file before trying to repair it."
QString damagedText(const QString& path, const QString& finding, const QString& notDone);

// The words every writer uses when the disk or the file size limit stops it.
QString diskFullText(const QString& path);

// The words for SQLite's temporary files stopped by a full disk or a size limit while writing to
// the database at path: they name the temporary folder, not the database's disk.
QString temporaryFolderFullText(const QString& path);

// The folder SQLite makes its temporary files in: SQLITE_TMPDIR, TMPDIR, /var/tmp, /usr/tmp or
// /tmp, the first that is a folder it may write to.
QString sqliteTemporaryFolder();

// Whether errno (ENOSPC, EFBIG, EDQUOT) says the disk or a size limit is full.
bool isDiskFullErrno(int error);
