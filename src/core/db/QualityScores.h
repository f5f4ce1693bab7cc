#pragma once

#include <QLatin1StringView>

#include <array>

namespace SQLite {
class Database;
}

// The Quality Score of a keyword and its three components as a keyword report gave them on a
// line, kept in tblQualityScores beside the line they came with (its id in tblGoogleDays, or
// in tblGooglePeriods for a period line), so the 36 columns and their sums stay as they are.
// A value the report wrote as " --" is NULL: unknown, not 0.
namespace QualityScores {

inline constexpr const char* kTableName = "tblQualityScores";

// The four values in their order, as bits of a row's Carried mask: which of them the line's
// report had a column for.
enum Value : int
{
    Score = 1,
    ExpectedCtr = 2,
    AdRelevance = 4,
    LandingPage = 8
};
inline constexpr int kValueCount = 4;

struct ValueColumn
{
    Value value;
    QLatin1StringView column; // of tblQualityScores
    QLatin1StringView header; // of a keyword report, and the grid's caption
};
const std::array<ValueColumn, kValueCount>& valueColumns();

void create(SQLite::Database& db);

// INSERT OR IGNORE of one line's values: ?1 the line's id, ?2 1 for a period line, ?3 the score,
// ?4 to ?6 the three components, ?7 the Carried mask.
const char* insertOrIgnoreSql();

// Erases every row, in the caller's transaction.
void eraseAll(SQLite::Database& db);

} // namespace QualityScores
