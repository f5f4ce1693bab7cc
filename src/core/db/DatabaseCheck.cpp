/*
 * Looks for damage in a SQLite database and words the messages for damage and full disks.
 * checkDatabaseFile opens a file, checks its schema and passes it to findDamage, which can also
 * run on a connection already open. A success with an empty list means nothing was found, a
 * success with entries means damage, and a failure means the check could not be made. The text
 * functions only build messages; the temporary folder they name is worked out from the environment
 * at each call.
 */
#include "core/db/DatabaseCheck.h"

#include "core/db/DatabaseFile.h"
#include "core/db/Schema.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <string>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The quick check skips comparing index contents with their tables, which makes it faster but lets
// such mismatches through. limit caps the findings SQLite reports, not the lines returned here.
QStringList findDamage(SQLite::Database& db, CheckDepth depth, int limit)
{
    const std::string sql = std::string(depth == CheckDepth::Quick ? "PRAGMA quick_check("
                                                                   : "PRAGMA integrity_check(") +
                            std::to_string(limit) + ")";
    QStringList found;
    try {
        SqlStatement check(db, sql);
        while (check.step()) {
            // A row may hold several findings under a heading naming the schema.
            const QString row = check.columnText(0);
            for (const QString& line : row.split(u'\n', Qt::SkipEmptyParts)) {
                // SQLite answers a single "ok" when it finds nothing, so an undamaged database
                // gives an empty list.
                if (line != u"ok"_s && !line.startsWith(u"*** in database"_s))
                    found << line.trimmed();
            }
        }
        // Brings out an error that ended the loop, so that a check cut short does not pass for one
        // without findings.
        check.throwIfFailed();
    } catch (const SQLite::Exception& e) {
        // The check stops at a page it cannot read; what it found before says more.
        if (found.isEmpty())
            found << QString::fromUtf8(e.what());
    }
    return found;
}

Result<QStringList> checkDatabaseFile(const QString& path, int limit)
{
    const QString native = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        return Result<QStringList>::failure(
            u"The file \"%1\" cannot be checked. It does not exist."_s.arg(native));
    try {
        // Read-write when allowed, so that a journal a killed program left is played back
        // first, as any open does; nothing else is written.
        const int mode =
            QFileInfo(path).isWritable() ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY;
        // Neither mode includes the create flag, so a file that vanishes after the test above is
        // not made anew as an empty database.
        SQLite::Database db(QFile::encodeName(path).toStdString(), mode, kBusyTimeoutMs);
        if (Status s = checkSchema(db); !s)
            return Result<QStringList>::failure(
                u"The file \"%1\" cannot be checked. %2"_s.arg(native, s.error));
        return Result<QStringList>::success(findDamage(db, CheckDepth::Thorough, limit));
    } catch (const SQLite::Exception& e) {
        // The schema itself cannot be read: that is damage too.
        if ((e.getErrorCode() & 0xff) == SQLITE_CORRUPT)
            return Result<QStringList>::success({QString::fromUtf8(e.what())});
        return Result<QStringList>::failure(
            u"The file \"%1\" cannot be checked. %2"_s.arg(native, engineErrorText(e)));
    }
}

QString damagedText(const QString& path, const QString& finding, const QString& notDone)
{
    QString why = finding.trimmed();
    if (!why.endsWith(u'.'))
        why += u'.';
    // One arg call fills all three places, so a "%2" inside the path stays as it is.
    return u"%1 is damaged: %2 %3 Make a copy of the file before trying to repair it."_s.arg(
        QDir::toNativeSeparators(path), why, notDone);
}

QString diskFullText(const QString& path)
{
    return u"The disk is full (or a file size limit was reached) while writing %1: nothing of "
           u"this report was stored."_s.arg(QDir::toNativeSeparators(path));
}

QString sqliteTemporaryFolder()
{
    // The same places in the same order as SQLite searches on Unix, so that the message names the
    // folder it would use. Changing the order would send the user to the wrong one.
    QStringList candidates{qEnvironmentVariable("SQLITE_TMPDIR"), qEnvironmentVariable("TMPDIR"),
                           u"/var/tmp"_s, u"/usr/tmp"_s, u"/tmp"_s};
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() &&
            ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 &&
            QFileInfo(folder).isDir())
            return folder;
    }
    return u"."_s;
}

QString temporaryFolderFullText(const QString& path)
{
    return u"The temporary folder (TMPDIR) %1 is full (or a file size limit was reached) while "
           u"storing a report in %2: nothing of this report was stored. Free some space there, "
           u"or set TMPDIR to a folder with more room."_s.arg(
               QDir::toNativeSeparators(sqliteTemporaryFolder()), QDir::toNativeSeparators(path));
}

bool isDiskFullErrno(int error)
{
    // No space left, a file size limit reached and a disk quota used up all count as full, which
    // is why the texts mention a limit as well.
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}
