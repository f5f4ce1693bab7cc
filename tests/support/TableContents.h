#pragma once

#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>

#include <QCryptographicHash>
#include <QMap>
#include <QString>

// Every table of the file (lines, sums, their state, the import log) with its row count and a
// digest of every value in the table's own order: equal when the contents are the same.
inline QMap<QString, QString> tableContents(SQLite::Database& db)
{
    QMap<QString, QString> out;
    SqlStatement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    QStringList names;
    while (tables.step())
        names << tables.columnText(0);
    for (const QString& name : names) {
        SqlStatement rows(db, ("SELECT * FROM \"" + name + "\"").toStdString());
        QCryptographicHash digest(QCryptographicHash::Sha1);
        int count = 0;
        while (rows.step()) {
            ++count;
            for (int c = 0; c < rows.columnCount(); ++c) {
                const std::string_view v = rows.columnView(c);
                digest.addData(QByteArrayView(v.data(), qsizetype(v.size())));
                digest.addData(rows.columnIsNull(c) ? QByteArrayView("\1N") : QByteArrayView("\1"));
            }
        }
        out.insert(name,
                   QString::number(count) + u' ' + QString::fromLatin1(digest.result().toHex()));
    }
    return out;
}
