/*
 * Opens, creates and empties SQLite database files, turning engine exceptions into sentences for
 * the user. openOrCreateDatabaseFile builds a missing file with createDatabaseFile and then goes
 * through openDatabaseFile, so a new file passes the same checks as an old one. Creation works on
 * a temporary file that is closed before it is renamed over the target.
 */
#include "db/DatabaseFile.h"

#include "db/Migrations.h"
#include "db/Rollups.h"
#include "db/Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

QString cannotOpen(const QString& path, const QString& reason)
{
    return u"The file \"%1\" cannot be opened as a Ventarel database. %2"_s.arg(
        QDir::toNativeSeparators(path), reason);
}

std::filesystem::path fsPath(const QString& path)
{
    // A char16_t string is taken as UTF-16 on every platform, so the name does not depend on the
    // narrow encoding.
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

QString engineErrorText(const SQLite::Exception& e)
{
    // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (e.getErrorCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"It is in use by another program; try again when that program is done."_s;
    case SQLITE_NOTADB:
        return u"It is not a database file."_s;
    case SQLITE_CORRUPT:
        return u"It is damaged."_s;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return u"It cannot be written."_s;
    case SQLITE_CANTOPEN:
        return u"It cannot be opened."_s;
    case SQLITE_FULL:
        return u"The disk is full."_s;
    default:
        return QString::fromUtf8(e.what()) + u"."_s;
    }
}

Result<DatabasePtr> openDatabaseFile(const QString& path, int busyTimeoutMs)
{
    // The checks ahead of the engine give a precise reason where SQLite would report only a
    // general failure to open.
    const QFileInfo info(path);
    if (!info.exists())
        return Result<DatabasePtr>::failure(cannotOpen(path, u"It does not exist."_s));
    if (info.isDir())
        return Result<DatabasePtr>::failure(cannotOpen(path, u"It is a folder."_s));
    // Checked by the permission bits too, which hold even for an administrator.
    if (!info.isWritable() || !(info.permissions() & QFile::WriteOwner))
        return Result<DatabasePtr>::failure(cannotOpen(path, u"It is read-only."_s));
    try {
        // Without OPEN_CREATE, a file that vanishes after the check above gives an error, not a
        // new empty database.
        auto db = std::make_unique<SQLite::Database>(path.toUtf8().toStdString(),
                                                     SQLite::OPEN_READWRITE, busyTimeoutMs);
        // Runs before upgradeSchema, so a file that fails the check is refused before an upgrade
        // writes to it.
        if (Status s = checkSchema(*db); !s)
            return Result<DatabasePtr>::failure(cannotOpen(path, s.error));
        // SQLite may fall back to a read-only connection without an error when the system denies
        // writing, so the open connection is asked as well.
        if (sqlite3_db_readonly(db->getHandle(), "main") == 1)
            return Result<DatabasePtr>::failure(cannotOpen(path, u"It is read-only."_s));
        if (Status s = upgradeSchema(*db); !s)
            return Result<DatabasePtr>::failure(cannotOpen(path, s.error));
        // Ownership passes to the caller; on the failure returns above, the unique_ptr closes the
        // connection.
        return Result<DatabasePtr>::success(std::move(db));
    } catch (const SQLite::Exception& e) {
        return Result<DatabasePtr>::failure(cannotOpen(path, engineErrorText(e)));
    }
}

Status createDatabaseFile(const QString& path)
{
    const QFileInfo target(path);
    const QString native = QDir::toNativeSeparators(path);
    if (!target.absoluteDir().exists())
        return Status::failure(
            u"The database \"%1\" cannot be created: its folder does not exist."_s.arg(native));
    if (target.isDir())
        return Status::failure(
            u"The database \"%1\" cannot be created: it is a folder."_s.arg(native));

    // The temporary file shares the target's folder so that the rename stays within one file
    // system. For "stats.db" the name looks like ".stats.db.new-1a2b"; the random part keeps
    // parallel attempts apart.
    const QString temp = target.absolutePath() + u"/."_s + target.fileName() + u".new-"_s +
                         QString::number(QRandomGenerator::global()->generate(), 16);
    try {
        // db lives only inside the try block, so the connection is closed before the rename, or
        // before the handler removes the files.
        SQLite::Database db(temp.toUtf8().toStdString(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        createSchema(db);
    } catch (const SQLite::Exception& e) {
        QFile::remove(temp);
        QFile::remove(temp + u"-journal"_s);
        return Status::failure(
            u"The database \"%1\" cannot be created. %2"_s.arg(native, engineErrorText(e)));
    }
    // A journal left behind by the replaced file would be replayed into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target.absoluteFilePath() + QLatin1StringView(suffix));
    std::error_code ec;
    // Unlike QFile::rename, this replaces an existing target. The error_code overload reports a
    // failure in ec instead of throwing, which the handler above would not catch.
    std::filesystem::rename(fsPath(temp), fsPath(target.absoluteFilePath()), ec);
    if (ec) {
        QFile::remove(temp);
        return Status::failure(u"The database \"%1\" cannot be created. %2."_s.arg(
            native, QString::fromLocal8Bit(ec.message().c_str())));
    }
    return Status::success();
}

Result<DatabasePtr> openOrCreateDatabaseFile(const QString& path, int busyTimeoutMs)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(info.absolutePath()))
            return Result<DatabasePtr>::failure(u"The folder \"%1\" cannot be created."_s.arg(
                QDir::toNativeSeparators(info.absolutePath())));
        if (Status s = createDatabaseFile(path); !s)
            return Result<DatabasePtr>::failure(s.error);
    }
    return openDatabaseFile(path, busyTimeoutMs);
}

Status cleanDatabase(SQLite::Database& db)
{
    try {
        // Unless commit is reached, the transaction's destructor rolls back, so a failed erase
        // leaves the contents as they were.
        SQLite::Transaction tx(db);
        Rollups::eraseAll(db);
        tx.commit();
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"The database cannot be emptied. "_s + engineErrorText(e));
    }
}
