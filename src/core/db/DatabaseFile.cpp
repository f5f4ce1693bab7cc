/*
 * Opens, checks, creates, replaces and empties Ventarel's database files, and words engine errors
 * for the user. An open first makes the refusals that need no writing (name, existence,
 * permissions, schema), then looks for damage, and only then upgrades an old format, so that
 * damage is found before the upgrade writes. A creation builds the whole database under a hidden
 * temporary name in the target's folder and moves it into place once complete. CleanClose ties
 * these paths together: a mark is taken after a sound check or a creation, and a later open for
 * writing that still matches it skips the full check.
 */
#include "core/db/DatabaseFile.h"

#include "core/db/CleanClose.h"
#include "core/db/DatabaseCheck.h"
#include "core/db/EngineFailure.h"
#include "core/db/PeriodLines.h"
#include "core/db/QualityScores.h"
#include "core/db/SearchTermLines.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SchemaSteps.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqlTransaction.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The reason follows a full stop, so it must be a whole sentence. Both values go into one arg()
// call, so a "%2" inside the path is not taken for a placeholder.
QString cannotOpen(const QString& path, const QString& reason)
{
    return u"The file \"%1\" cannot be opened as a Ventarel database. %2"_s.arg(
        QDir::toNativeSeparators(path), reason);
}

// SQLite reads ":memory:" as a database that lives only in the process; Ventarel keeps files.
std::optional<QString> inMemoryName(const QString& path)
{
    // Only this exact spelling is special; "./:memory:" passes as an ordinary path.
    if (path != u":memory:"_s)
        return std::nullopt;
    return u"\":memory:\" names a database kept in memory, which would be lost when the "
           u"program ends; give the path of a .vtr file (\"./:memory:\" for a file of that "
           u"name)."_s;
}

std::filesystem::path fsPath(const QString& path)
{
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

namespace {

// Runs the check that sees index damage and, when the file is sound and nobody wrote to it
// meanwhile, records it as closed cleanly.
Status verifyForWriting(SQLite::Database& db, const QString& path, const QString& notDone)
{
    // The mark is taken before the check, so that a write by another program during the check
    // shows as a difference afterwards.
    const std::optional<CleanClose::FileMark> before = CleanClose::markOf(path);
    const QStringList found = findDamage(db, CheckDepth::Thorough, 1);
    if (!found.isEmpty())
        return Status::failure(damagedText(path, found.first(), notDone));
    // With no mark, or a changed one, the check still succeeds but nothing is recorded, because
    // the findings may describe an older state of the file. The next open for writing then checks
    // again.
    if (before && CleanClose::markOf(path) == before)
        CleanClose::take(path);
    return Status::success();
}

} // namespace

QString fileOf(SQLite::Database& db)
{
    const char* file = sqlite3_db_filename(db.getHandle(), "main");
    return file ? QString::fromUtf8(file) : QString();
}

bool isReadOnly(SQLite::Database& db)
{
    return sqlite3_db_readonly(db.getHandle(), "main") == 1;
}

Result<DatabasePtr> openDatabaseFile(const QString& path, int busyTimeoutMs, OpenFor purpose,
                                     const char* notDoneWhenDamaged)
{
    // This comes before the file tests because SQLite would open a database in memory for this
    // name whatever is on the disk.
    if (const auto why = inMemoryName(path))
        return Result<DatabasePtr>::failure(*why);
    const QFileInfo info(path);
    if (!info.exists())
        return Result<DatabasePtr>::failure(cannotOpen(path, u"It does not exist."_s));
    if (info.isDir())
        return Result<DatabasePtr>::failure(cannotOpen(path, u"It is a folder."_s));
    // Checked by the permission bits too, which hold even for an administrator.
    const bool readOnly = !info.isWritable() || !(info.permissions() & QFile::WriteOwner);
    // A read-only file is refused for writing only; for reading, the same flag selects the open
    // mode below.
    if (readOnly && purpose == OpenFor::Writing)
        return Result<DatabasePtr>::failure(cannotOpen(path, u"It is read-only."_s));
    const QString notDone = QString::fromLatin1(notDoneWhenDamaged);
    try {
        auto db = std::make_unique<SQLite::Database>(
            path.toUtf8().toStdString(), readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE,
            busyTimeoutMs);
        if (Status s = checkSchema(*db); !s)
            return Result<DatabasePtr>::failure(cannotOpen(path, s.error));
        // SQLite may quietly open a write-protected file read-only although read-write was asked
        // for, so the connection itself is asked as well as the permission bits.
        if (purpose == OpenFor::Writing && isReadOnly(*db))
            return Result<DatabasePtr>::failure(cannotOpen(path, u"It is read-only."_s));
        // user_version holds the format's number; a file below kSchemaVersion must be upgraded
        // even when it is opened for reading, and is then checked for damage as if for writing.
        const bool outdated =
            int(SqlStatement::queryInt64(*db, "PRAGMA user_version")) < kSchemaVersion;
        if (outdated && isReadOnly(*db))
            return Result<DatabasePtr>::failure(cannotOpen(
                path, u"It is read-only and of an earlier version, which must be brought up to "
                      u"date by writing to it."_s));
        // A damaged file is found before anything is written to it, unless it is as Ventarel
        // left it: then it is used at once, without reading it whole.
        if ((purpose == OpenFor::Writing || outdated) && !CleanClose::matches(path)) {
            if (Status s = verifyForWriting(*db, path, notDone); !s)
                return Result<DatabasePtr>::failure(s.error);
        }
        // The upgrade comes after the damage check because it is the first step here that changes
        // the file's format. Its failure is passed to the write scope before returning.
        if (outdated) {
            CleanClose::WriteScope writing(path);
            if (Status s = upgradeSchema(*db); !s) {
                writing.failed();
                return Result<DatabasePtr>::failure(cannotOpen(path, s.error));
            }
        }
        return Result<DatabasePtr>::success(std::move(db));
    } catch (const SQLite::Exception& e) {
        // Damage can also surface as an exception from a statement above, before or during the
        // check; it gets the same wording as a finding of the check, including what was not done.
        if ((e.getErrorCode() & 0xff) == SQLITE_CORRUPT)
            return Result<DatabasePtr>::failure(
                damagedText(path, QString::fromUtf8(e.what()), notDone));
        return Result<DatabasePtr>::failure(cannotOpen(path, engineErrorText(e)));
    }
}

// Unlike openDatabaseFile, this neither tests the schema nor upgrades it. A missing file is not
// created, since neither mode includes SQLite's create flag: opening it throws and becomes a
// failure text.
Status checkForWriting(const QString& path, const char* notDoneWhenDamaged)
{
    const QString notDone = QString::fromLatin1(notDoneWhenDamaged);
    try {
        // Read-write when allowed, so that a journal a killed program left is played back first.
        const int mode =
            QFileInfo(path).isWritable() ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY;
        SQLite::Database db(QFile::encodeName(path).toStdString(), mode, kBusyTimeoutMs);
        return verifyForWriting(db, path, notDone);
    } catch (const SQLite::Exception& e) {
        if ((e.getErrorCode() & 0xff) == SQLITE_CORRUPT)
            return Status::failure(damagedText(path, QString::fromUtf8(e.what()), notDone));
        return Status::failure(cannotOpen(path, engineErrorText(e)));
    }
}

namespace {

// Files of a creation still under way or killed: ".NAME.new-PID-RANDOM" and its journal (and
// ".NAME.new-RANDOM" of earlier versions).
const QRegularExpression& litterPattern()
{
    // ".a.vtr.new-1234-ff-journal" matches and captures 1234 as the process; ".a.vtr.new-ff"
    // matches without a capture, so only its age can be judged.
    static const QRegularExpression re(u"^\\..+\\.new-(?:(\\d+)-)?[0-9a-f]+(?:-journal)?$"_s);
    return re;
}

// Files older than this belong to creations that ended before this process began.
const QDateTime kProcessStarted = QDateTime::currentDateTimeUtc();

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
    // belongs to another user. Zero and negative numbers are kept out because kill() would address
    // process groups with them.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

const QString kDiskFullReason = u"The disk is full (or a file size limit was reached)."_s;

QString cannotCreate(const QString& path, const QString& reason)
{
    return u"The database \"%1\" cannot be created. %2"_s.arg(QDir::toNativeSeparators(path),
                                                              reason);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + u'.';
}

// An ordinary file at the target passes: whether it is kept or replaced is for the caller to
// decide.
Status checkTarget(const QFileInfo& target)
{
    const QString native = QDir::toNativeSeparators(target.filePath());
    if (!target.absoluteDir().exists())
        return Status::failure(
            u"The database \"%1\" cannot be created: its folder does not exist."_s.arg(native));
    if (target.isDir())
        return Status::failure(
            u"The database \"%1\" cannot be created: it is a folder."_s.arg(native));
    return Status::success();
}

void removeTemp(const QString& temp)
{
    // The journal goes first, so that a stop between the two removals does not leave a journal
    // without its database.
    QFile::remove(temp + u"-journal"_s);
    QFile::remove(temp);
}

// Builds a complete empty database in a new file of our own beside target; returns its path.
Result<QString> buildBeside(const QFileInfo& target)
{
    removeCreationLitter(target.absolutePath());
    // The same folder means the same file system, which the later rename or hard link needs. For
    // "/data/a.vtr", process 1234 and random number 255 the name is "/data/.a.vtr.new-1234-ff", a
    // form that litterPattern recognises if the process is killed.
    const QString temp = target.absolutePath() + u"/."_s + target.fileName() + u".new-"_s +
                         QString::number(::getpid()) + u'-' +
                         QString::number(QRandomGenerator::global()->generate(), 16);
    const QByteArray tempName = QFile::encodeName(temp);
    // O_EXCL makes the call fail if the name is taken, so the file is surely ours. SQLite then
    // opens this empty file as a new database, without needing its create flag.
    const int fd = ::open(tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return Result<QString>::failure(cannotCreate(
            target.filePath(), isDiskFullErrno(errno) ? kDiskFullReason : systemText(errno)));
    ::close(fd);
    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(tempName.toStdString(), SQLite::OPEN_READWRITE);
        createSchema(*db);
    } catch (const SQLite::Exception& e) {
        // The failure's details are read from the connection before it is closed. When the open
        // itself threw there is no connection, and the exception's code alone decides the text.
        const EngineFailure f =
            db ? EngineFailure::of(db->getHandle(), e.getErrorCode()) : EngineFailure{};
        db.reset();
        removeTemp(temp);
        return Result<QString>::failure(
            cannotCreate(target.filePath(), f.diskFull() ? kDiskFullReason : engineErrorText(e)));
    }
    // The connection is a local, so it is closed by the time the caller gets the path and moves
    // the file.
    return Result<QString>::success(temp);
}

// Moves from to to unless a file is at to; 0 or the errno (EEXIST: a file is there).
int moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    // The kernel tests for a file at the target and renames in one step, so no other program can
    // slip a file in between.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only the errors that mean the flag or call is not supported lead to the fallback; others,
    // EEXIST among them, are the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without that rename: a hard link never replaces a file either.
    if (::link(f.constData(), t.constData()) != 0)
        return errno;
    ::unlink(f.constData());
    return 0;
}

// A journal beside a missing database is another file's: SQLite would play it back into ours.
QString journalInTheWay(const QFileInfo& target)
{
    // For "a.vtr" this looks for "a.vtr-journal" and "a.vtr-wal"; an empty result means that
    // neither is there.
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString journal = target.absoluteFilePath() + QLatin1StringView(suffix);
        if (QFileInfo::exists(journal))
            return u"The journal \"%1\" of an earlier database of that name is in the way; move "
                   u"it away first."_s.arg(QDir::toNativeSeparators(journal));
    }
    return {};
}

} // namespace

void removeCreationLitter(const QString& folder)
{
    // Hidden is needed because the names start with a dot. The wildcard only narrows the list; the
    // stricter pattern below decides.
    const QFileInfoList entries =
        QDir(folder).entryInfoList({u".*.new-*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch m = litterPattern().match(entry.fileName());
        // A file changed since this process began may belong to a creation now running, here or
        // elsewhere, so it stays whatever its name says.
        if (!m.hasMatch() || entry.lastModified().toUTC() >= kProcessStarted)
            continue;
        // Names without a process number skip this test. A number too large for toLongLong becomes
        // 0, which counts as not running.
        if (m.hasCaptured(1) && processAlive(m.captured(1).toLongLong()))
            continue;
        QFile::remove(entry.absoluteFilePath());
    }
}

Result<Creation> createNewDatabaseFile(const QString& path)
{
    const QFileInfo target(path);
    if (Status s = checkTarget(target); !s)
        return Result<Creation>::failure(s.error);
    // The contents of the existing file are not looked at; openDatabaseFile judges them when it is
    // opened.
    if (target.exists())
        return Result<Creation>::success({true});
    if (const QString why = journalInTheWay(target); !why.isEmpty())
        return Result<Creation>::failure(cannotCreate(path, why));
    auto temp = buildBeside(target);
    if (!temp)
        return Result<Creation>::failure(temp.error());
    const int rc = moveWithoutReplacing(temp.value(), target.absoluteFilePath());
    // After a successful move the temporary name is gone; after any failure, EEXIST included, our
    // copy is of no more use.
    if (rc != 0)
        removeTemp(temp.value());
    // Another program made the file first; it is complete, as ours would have been.
    if (rc == EEXIST)
        return Result<Creation>::success({true});
    if (rc != 0)
        return Result<Creation>::failure(cannotCreate(path, systemText(rc)));
    CleanClose::take(path); // just built whole: nothing to check
    return Result<Creation>::success({false});
}

Status createDatabaseFile(const QString& path, int busyTimeoutMs)
{
    const QFileInfo target(path);
    if (Status s = checkTarget(target); !s)
        return s;
    if (!target.exists()) {
        auto created = createNewDatabaseFile(path);
        if (!created)
            return Status::failure(created.error());
        // If another program made the file between the two tests, control falls through and that
        // file is replaced like any other.
        if (!created.value().existed)
            return Status::success();
    }
    // The replacement is built before the lock is asked for, so other programs are shut out only
    // for the rename.
    auto temp = buildBeside(target);
    if (!temp)
        return Status::failure(temp.error());
    // Replaced only while this exclusive lock shows that no other program reads or writes it.
    std::unique_ptr<SQLite::Database> holder;
    // Declared after holder, so that on any early exit the transaction ends before its connection
    // closes.
    std::optional<SqlTransaction> lock;
    try {
        holder = std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(),
                                                    SQLite::OPEN_READWRITE, busyTimeoutMs);
        lock.emplace(holder->getHandle(), SqlTransaction::Mode::Exclusive);
        lock->throwUnlessBegun();
    } catch (const SQLite::Exception& e) {
        lock.reset();
        holder.reset();
        const int code = e.getErrorCode() & 0xff;
        // Only a file in use stops the replacement. After other engine errors the code goes on
        // without a lock, so that a file that is no database can be replaced too.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            removeTemp(temp.value());
            return Status::failure(u"The database \"%1\" cannot be replaced. %2"_s.arg(
                QDir::toNativeSeparators(path), engineErrorText(e)));
        }
        // Not a database, or not readable as one: no Ventarel can be using it.
    }
    std::error_code ec;
    // The rename puts the new file in place of the old in one step while the lock is still held;
    // releasing the lock first would let another program start using the old file.
    std::filesystem::rename(fsPath(temp.value()), fsPath(target.absoluteFilePath()), ec);
    lock.reset();
    holder.reset();
    if (ec) {
        removeTemp(temp.value());
        return Status::failure(
            cannotCreate(path, QString::fromLocal8Bit(ec.message().c_str()) + u'.'));
    }
    CleanClose::take(path);
    return Status::success();
}

Result<DatabasePtr> openOrCreateDatabaseFile(const QString& path, int busyTimeoutMs,
                                             const char* notDoneWhenDamaged, OpenFor purpose)
{
    // openDatabaseFile refuses this name too, but by then the folder and a file would already have
    // been created.
    if (const auto why = inMemoryName(path))
        return Result<DatabasePtr>::failure(*why);
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return Result<DatabasePtr>::failure(u"The folder \"%1\" cannot be created."_s.arg(
                QDir::toNativeSeparators(info.absolutePath())));
        // Whether the file was made here or by another program does not matter: either way there
        // is now one to open.
        if (auto created = createNewDatabaseFile(path); !created)
            return Result<DatabasePtr>::failure(created.error());
    }
    return openDatabaseFile(path, busyTimeoutMs, purpose, notDoneWhenDamaged);
}

Status cleanDatabase(SQLite::Database& db)
{
    CleanClose::WriteScope writing(fileOf(db));
    try {
        // The erasures share one transaction, so that the lines, their sums and the import records
        // go together; an exception on the way skips the commit.
        SqlTransaction tx(db.getHandle());
        tx.throwUnlessBegun();
        Rollups::eraseAll(db);
        PeriodLines::eraseAll(db);
        SearchTermLines::eraseAll(db);
        QualityScores::eraseAll(db);
        // The imports go with their lines, so that an emptied file warns of no old currency.
        SqlConnection::run(db, "DELETE FROM tblImports");
        tx.commitOrThrow();
        return Status::success();
    } catch (const SQLite::Exception& e) {
        writing.failed();
        return Status::failure(u"The database cannot be emptied. "_s + engineErrorText(e));
    }
}
