#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace SQLite {
class Database;
}

// Lines of reports without days: the figures of a whole period, stored beside the day lines
// in tblGooglePeriods with the period's first day in GoogleDate and its last in GoogleLastDate.
// The functions that read or change the file throw SQLite::Exception when the engine fails.
namespace PeriodLines {

inline constexpr const char* kTableName = "tblGooglePeriods";

// The first day stored for a period that starts with the account ("All time" downloads):
// the first day of the All range, so that only a range over every stored day holds it.
QDate openStart();

// Creates the table and its identity index (the day lines' identity and the last day), and
// the period columns of tblImports.
void create(SQLite::Database& db);

// INSERT OR IGNORE of one period line: the 36 data columns in their order, then the last day.
QString insertOrIgnoreSql();

// The largest GooglePeriodId, or 0 for an empty table.
int64_t lastLineId(SQLite::Database& db);

// Whether any period line is stored.
bool any(SQLite::Database& db);

// Erases every period line, in the caller's transaction.
void eraseAll(SQLite::Database& db);

// The first and last day the period lines cover; an open start counts from its last day.
std::optional<std::pair<QDate, QDate>> daySpan(SQLite::Database& db);
// The same of any table of lines by day or period (GoogleDate, GoogleLastDate), named by the
// code, never by input; none when the table is not there.
std::optional<std::pair<QDate, QDate>> daySpanOf(SQLite::Database& db, const char* table);

} // namespace PeriodLines
