#pragma once

#include "core/db/Result.h"

#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

// The campaigns the database holds, in the engine's order, for choosing the campaign of a
// report that has no Campaign column.
Result<QStringList> campaignNames(SQLite::Database& db);

// The ad groups of a campaign (of every campaign when it is empty).
Result<QStringList> adgroupNames(SQLite::Database& db, const QString& campaign);
