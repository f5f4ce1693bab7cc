#pragma once

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QString>

// Copies a database and overwrites the cell pointers of one of its b-tree pages (the root page
// of the table or index named) with 0xFF, as a failing disk or a stray write would.
inline bool writeDamagedCopy(const QString& from, const QString& to, const char* tree)
{
    int root = 0;
    int pageSize = 0;
    {
        SQLite::Database db(QFile::encodeName(from).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT rootpage FROM sqlite_master WHERE name = ?");
        q.bind(1, tree);
        if (!q.executeStep())
            return false;
        root = q.getColumn(0).getInt();
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
    }
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile f(to);
    if (!f.setPermissions(f.permissions() | QFile::WriteOwner) || !f.open(QIODevice::ReadWrite))
        return false;
    // A leaf page's 8-byte header is followed by its cell pointers (page 1 has the file header).
    const qint64 header = root == 1 ? 100 : 0;
    return f.seek(qint64(root - 1) * pageSize + header + 8) &&
           f.write(QByteArray(4, char(0xFF))) == 4;
}
