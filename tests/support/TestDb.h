#pragma once

#include "core/db/Columns.h"
#include "core/db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QString>
#include <QVariantMap>

// Writes one line straight into tblGoogleDays: the named columns as given, every other
// column as a report without it would leave it ('' or 0; GoogleDate must be given).
inline void insertLine(SQLite::Database& db, const QVariantMap& values)
{
    QStringList names, marks;
    for (const ColumnDef& c : dataColumns()) {
        names << QString(c.name);
        marks << QStringLiteral("?");
    }
    SQLite::Statement st(db, (QStringLiteral("INSERT INTO tblGoogleDays (") + names.join(u',') +
                              QStringLiteral(") VALUES (") + marks.join(u',') + u')')
                                 .toStdString());
    int i = 1;
    for (const ColumnDef& c : dataColumns()) {
        const QVariant v = [&] {
            for (auto it = values.begin(); it != values.end(); ++it) {
                if (it.key().compare(QString(c.name), Qt::CaseInsensitive) == 0)
                    return it.value();
            }
            return QVariant();
        }();
        if (c.type == ColumnType::Number) {
            if (v.typeId() == QMetaType::Double)
                st.bind(i, v.toDouble());
            else
                st.bind(i, static_cast<int64_t>(v.toLongLong()));
        } else {
            st.bind(i, v.toString().toStdString());
        }
        ++i;
    }
    st.exec();
}

inline long long lineCount(SQLite::Database& db)
{
    return db.execAndGet("SELECT COUNT(*) FROM tblGoogleDays").getInt64();
}

// One day's line of a campaign with a single ad group, search keyword and match type; figures
// names the other columns.
inline void insertCampaignDay(SQLite::Database& db, const QString& campaign, const QString& day,
                              QVariantMap figures)
{
    figures.insert(QStringLiteral("Campaign"), campaign);
    figures.insert(QStringLiteral("Adgroup"), QStringLiteral("A"));
    figures.insert(QStringLiteral("AdwordsTyp"), QStringLiteral("Search Only"));
    figures.insert(QStringLiteral("KeyWord"), QStringLiteral("k"));
    figures.insert(QStringLiteral("kwType"), QStringLiteral("Broad"));
    figures.insert(QStringLiteral("GoogleDate"), day);
    insertLine(db, figures);
}
