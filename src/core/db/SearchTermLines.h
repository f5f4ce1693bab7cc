#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace SQLite {
class Database;
}

// Lines of search terms reports, in tblSearchTerms: what people typed, under which campaign,
// ad group and keyword, for a day (GoogleDate and GoogleLastDate equal) or a whole period.
// Terms have no sums kept ahead: the downloads are small, so a node's terms are summed when read.
// The functions throw SQLite::Exception when the engine fails.
namespace SearchTermLines {

inline constexpr const char* kTableName = "tblSearchTerms";
// The line a report's "Total: Other search terms" row is kept as.
inline constexpr const char* kOtherTerms = "(other search terms)";

// Creates the table and its identity: day or period, campaign, ad group, keyword, term and
// match type.
void create(SQLite::Database& db);

// INSERT OR IGNORE of one line, parameters in order: GoogleDate, GoogleLastDate, Campaign,
// Adgroup, KeyWord, SearchTerm, MatchType, AddedExcluded, CampaignType, Clicks, Impressions,
// Cost (millionths), Conversions, ConvValue (millionths), Currency.
const char* insertOrIgnoreSql();

// Erases every term line, in the caller's transaction.
void eraseAll(SQLite::Database& db);

// The first and last day the term lines cover; an open start counts from its last day.
std::optional<std::pair<QDate, QDate>> daySpan(SQLite::Database& db);

} // namespace SearchTermLines
