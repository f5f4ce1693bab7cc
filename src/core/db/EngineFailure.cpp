#include "core/db/EngineFailure.h"

#include "core/db/DatabaseCheck.h"
#include "core/db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace {

// The error number of the last failed system call on the database file or its journal: the
// engine's own record of it is lost once it has rolled the transaction back.
int fileErrno(sqlite3* handle)
{
    int error = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK &&
        error != 0)
        return error;
    sqlite3_file* journal = nullptr;
    // A journal in memory (of a database in memory, or kept there) has no file control.
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal && journal->pMethods && journal->pMethods->xFileControl &&
        journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK)
        return error;
    return 0;
}

} // namespace

EngineFailure EngineFailure::of(sqlite3* handle, int code)
{
    int error = sqlite3_system_errno(handle);
    const int onFiles = fileErrno(handle);
    if (!isDiskFullErrno(error))
        error = onFiles ? onFiles : error;
    EngineFailure f{code, error, QString::fromUtf8(sqlite3_errmsg(handle))};
    // Neither the database nor its journal failed to grow: a temporary file did.
    f.inTemporaryFiles = f.diskFull() && isDiskFullErrno(error) && !isDiskFullErrno(onFiles);
    return f;
}

bool EngineFailure::diskFull() const
{
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || (primary == SQLITE_IOERR && isDiskFullErrno(systemError));
}

bool EngineFailure::damaged() const
{
    return (code & 0xff) == SQLITE_CORRUPT;
}

QString EngineFailure::userText() const
{
    return engineErrorText(SQLite::Exception(message.toUtf8().toStdString(), code));
}

QString EngineFailure::text(SQLite::Database& db) const
{
    const QString path = QString::fromUtf8(sqlite3_db_filename(db.getHandle(), "main"));
    if (diskFull() && inTemporaryFiles)
        return temporaryFolderFullText(path);
    if (diskFull())
        return diskFullText(path);
    const QStringList found = findDamage(db, CheckDepth::Quick, 1);
    return damagedText(path, found.isEmpty() ? message : found.first(),
                       QString::fromLatin1(kNothingImported));
}
