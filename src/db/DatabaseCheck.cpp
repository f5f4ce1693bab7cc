#include "db/DatabaseCheck.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>

#include <cerrno>
#include <string>

using namespace Qt::StringLiterals;

// An empty list means the check reported nothing but "ok". limit caps how many problems SQLite
// lists; the quick check skips comparing index contents with their tables.
QStringList findDamage(SQLite::Database& db, CheckDepth depth, int limit)
{
    const std::string sql = std::string(depth == CheckDepth::Quick ? "PRAGMA quick_check("
                                                                   : "PRAGMA integrity_check(") +
                            std::to_string(limit) + ")";
    QStringList found;
    try {
        SQLite::Statement check(db, sql);
        while (check.executeStep()) {
            const QString line = QString::fromUtf8(check.getColumn(0).getText());
            if (line != u"ok"_s)
                found << line;
        }
    } catch (const SQLite::Exception& e) {
        // A file too damaged to be checked throws instead of returning rows; the error becomes a
        // finding beside those already collected, so the list cannot come back empty.
        found << QString::fromUtf8(e.what());
    }
    return found;
}

QString damagedText(const QString& path, const QString& finding, const QString& notDone)
{
    // "bad page" and "bad page." both end in one full stop.
    QString why = finding.trimmed();
    if (!why.endsWith(u'.'))
        why += u'.';
    return u"%1 is damaged: %2 %3 Make a copy of the file before trying to repair it."_s.arg(
        QDir::toNativeSeparators(path), why, notDone);
}

QString diskFullText(const QString& path)
{
    return u"The disk is full (or a file size limit was reached) while writing %1: nothing of "
           u"this report was stored."_s.arg(QDir::toNativeSeparators(path));
}

bool isDiskFullErrno(int error)
{
    // A file size limit and a used-up quota stop a write just as a full disk does.
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}
