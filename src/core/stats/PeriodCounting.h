#pragma once

#include "core/db/Result.h"
#include "core/import/ReportPeriod.h"
#include "core/stats/NodeFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace SQLite {
class Database;
}

// Which period lines a node's figures over a range take: a period line counts when the range
// holds its whole period and no day line of its keyword, match type, network, campaign and
// ad group lies in that period (day lines are finer and win). A period that starts with the
// account is held by a range that starts on or before the first day the database holds.
namespace PeriodCounting {

// Whether the range holds the whole day or period of line p (GoogleDate to GoogleLastDate):
// ?1 start, ?2 end, ?3 the open start, ?4 the first day held, as values() gives them.
QString heldCondition();

// " FROM tblGooglePeriods AS p WHERE ..." selecting the counted lines of the node; its
// parameters are values() in order.
QString countedFrom(const NodeFilter& node);
// The parameters of countedFrom and partlyOutside, read from the database.
QStringList values(SQLite::Database& db, const NodeFilter& node, const QDate& start,
                   const QDate& end);

// The distinct periods of the node's counted lines, in order.
Result<std::vector<ReportPeriod>> countedPeriods(SQLite::Database& db, const NodeFilter& node,
                                                 const QDate& start, const QDate& end);
// The distinct periods of the node's lines that the range holds only in part, in order.
Result<std::vector<ReportPeriod>> partlyOutside(SQLite::Database& db, const NodeFilter& node,
                                                const QDate& start, const QDate& end);
// Every stored period, in order, for the date range list.
Result<std::vector<ReportPeriod>> storedPeriods(SQLite::Database& db);

// "1 report without days (1 May – 8 May 2026) lies partly outside this range and is not
// counted."; empty for no period.
QString partlyOutsideNote(const std::vector<ReportPeriod>& periods);
// "Not on the chart: the figures of 2 reports without days."; empty for none.
QString chartNote(int periods);

} // namespace PeriodCounting
