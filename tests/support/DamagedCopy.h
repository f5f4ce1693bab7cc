#pragma once

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QString>

// Overwrites the type byte of one b-tree page of a database file (the root page of the table
// or index named) with 0xFF, as a failing disk or a stray write would: every read or write of
// that page fails. The file change counter goes up, so a connection that has the file open
// reads its pages anew.
inline bool damageTree(const QString& file, const char* tree)
{
    int root = 0;
    int pageSize = 0;
    {
        SQLite::Database db(QFile::encodeName(file).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT rootpage FROM sqlite_master WHERE name = ?");
        q.bind(1, tree);
        if (!q.executeStep())
            return false;
        root = q.getColumn(0).getInt();
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
    }
    QFile f(file);
    if (!f.setPermissions(f.permissions() | QFile::WriteOwner) || !f.open(QIODevice::ReadWrite))
        return false;
    if (!f.seek(24))
        return false;
    QByteArray counter = f.read(4);
    counter[3] = char(counter[3] + 1);
    // Page 1 starts with the file header.
    const qint64 header = root == 1 ? 100 : 0;
    return f.seek(24) && f.write(counter) == 4 && f.seek(qint64(root - 1) * pageSize + header) &&
           f.write(QByteArray(1, char(0xFF))) == 1;
}

// A copy of a database with one b-tree page damaged, as damageTree does.
inline bool writeDamagedCopy(const QString& from, const QString& to, const char* tree)
{
    QFile::remove(to);
    return QFile::copy(from, to) && damageTree(to, tree);
}

// Changes one byte of text in the root page of the index named, as a stray write would, and
// nothing else: the page stays well formed, so PRAGMA quick_check still passes, but the index no
// longer matches its table. The file change counter stays as it was.
inline bool changeIndexText(const QString& file, const char* index, const QByteArray& text)
{
    int root = 0;
    int pageSize = 0;
    {
        SQLite::Database db(QFile::encodeName(file).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT rootpage FROM sqlite_master WHERE name = ?");
        q.bind(1, index);
        if (!q.executeStep())
            return false;
        root = q.getColumn(0).getInt();
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(root - 1) * pageSize))
        return false;
    const qint64 pageStart = f.pos();
    const QByteArray page = f.read(pageSize);
    const qsizetype at = page.indexOf(text);
    if (at < 0)
        return false;
    // "Boots" becomes "Bpots": another name, whatever the letter case.
    return f.seek(pageStart + at + 1) && f.write(QByteArray(1, char(page[at + 1] + 1))) == 1;
}
