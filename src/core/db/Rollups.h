#pragma once

#include "core/db/Result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace SQLite {
class Database;
}
class LineSums;

// Sums of tblGoogleDays kept ahead by the import, so that a click reads a few hundred rows
// instead of millions of lines. Their keys are the tree's merged names: trimmed and compared
// without letter case. A count, the ids and a checksum of what the sums read of the lines, kept
// by triggers on every change of tblGoogleDays, tell whether the sums still match the lines.
// The functions that change the file or read it for a caller's transaction throw
// SQLite::Exception when the engine fails, so that the caller's transaction rolls back; the
// ones returning Status or bool catch it.
namespace Rollups {

// The tables that hold sums, finest first; each is keyed by its group columns and its period.
enum class Table
{
    Day,           // day: the root's totals, the budget summed over campaigns
    CampaignDay,   // campaign, day
    CampaignMonth, // campaign, month
    AdgroupDay,    // campaign, ad group, network, day
    AdgroupMonth,  // campaign, ad group, network, month
    KeywordMonth,  // campaign, ad group, network, keyword, match type, month
    Keywords       // campaign, ad group, keyword, match type: the tree's entries
};

// The SQL name of a table.
const char* tableName(Table t);

// The aggregate over lines that a sum column ("clicks", "posWeighted", ...) holds, so that a
// reader summing lines for the days the sums do not cover adds up exactly the same.
std::string lineAggregate(const std::string& column);

// Creates the sum tables and their state as the file format's step 4 made them; the sums are
// then out of date until rebuild() runs. addChecksums() completes them. Throws
// SQLite::Exception.
void create(SQLite::Database& db);

// Gives the sum tables of a file made before lines carried their report's figures the column
// that holds them: every line of such a file counts as carrying them all. Throws
// SQLite::Exception.
void addCarriedColumn(SQLite::Database& db);

// Adds the checksum of the lines to the state and (re)creates the triggers that keep the count,
// the ids and the checksum of the lines on every change of tblGoogleDays; the sums of a file
// with lines are then out of date until rebuild() runs. Throws SQLite::Exception.
void addChecksums(SQLite::Database& db);

// An import counts its own lines: inside its transaction it turns the triggers off, so that each
// of its inserts costs no more than the insert, and says whether they were all there and on.
// Throws SQLite::Exception.
bool suspendCounting(SQLite::Database& db);
// Even switched off, a trigger costs each insert its condition: an import that appends a whole
// report takes them away in its transaction and puts them back before it ends. Throw
// SQLite::Exception.
void dropCountingTriggers(SQLite::Database& db);
void createCountingTriggers(SQLite::Database& db);
// Adds the sums of the lines an import stored, added up as it stored them, to the sum tables and
// turns the triggers on again, inside the caller's transaction. wasCounting is what
// suspendCounting said: without counting before, the sums stay out of date. Throws
// SQLite::Exception.
void addOwnLines(SQLite::Database& db, LineSums& sums, bool wasCounting);

// The upsert of one row of a table: its keys, then its measures, as parameters from 1 in the
// table's column order; a row of the same key takes them into its own.
std::string upsertRowSql(Table t);
// Computes the root's days from first to last (YYYY-MM-DD) afresh from the campaigns' days.
// Throws SQLite::Exception.
void refreshDays(SQLite::Database& db, std::string_view first, std::string_view last);

// The largest GoogleDayId, or 0 for an empty table: lines inserted later lie above it. Throws
// SQLite::Exception.
int64_t lastLineId(SQLite::Database& db);

// Whether the sums match the lines: no line was inserted, deleted or changed around them; false
// when the engine cannot tell.
bool current(SQLite::Database& db);

// Computes every sum afresh from the lines, in one transaction. step runs before each of the
// steps with its number (from 1) and their count.
Status rebuild(SQLite::Database& db, const std::function<void(int step, int steps)>& step = {});
// The count of those steps, known before the rebuild starts.
int rebuildSteps();

// Erases every line and every sum, in the caller's transaction. Throws SQLite::Exception.
void eraseAll(SQLite::Database& db);

// Compares every sum with the lines; the failure names the first table that differs.
Status verify(SQLite::Database& db);

} // namespace Rollups
