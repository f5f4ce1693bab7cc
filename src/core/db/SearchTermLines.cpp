/*
 * Holds the SQL for the table of search terms: its creation as a schema step, the insert, the
 * erasing and the days it covers. The unique index and the OR IGNORE of the insert work together,
 * so a line whose identity is already stored is skipped without an error and the stored one stays.
 */
#include "core/db/SearchTermLines.h"

#include "core/db/PeriodLines.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>

namespace SearchTermLines {

void create(SQLite::Database& db)
{
    // Money in millionths as on the keyword lines, so sums are exact; NULL for a figure the
    // report did not carry.
    SqlConnection::run(db, "CREATE TABLE tblSearchTerms (\n"
                           "  SearchTermId INTEGER PRIMARY KEY,\n"
                           "  GoogleDate TEXT NOT NULL,\n"
                           "  GoogleLastDate TEXT NOT NULL,\n"
                           "  Campaign TEXT NOT NULL DEFAULT '' COLLATE NOCASE,\n"
                           "  Adgroup TEXT NOT NULL DEFAULT '' COLLATE NOCASE,\n"
                           "  KeyWord TEXT NOT NULL DEFAULT '' COLLATE NOCASE,\n"
                           "  SearchTerm TEXT NOT NULL COLLATE NOCASE,\n"
                           "  MatchType TEXT NOT NULL DEFAULT '' COLLATE NOCASE,\n"
                           "  AddedExcluded TEXT NOT NULL DEFAULT '',\n"
                           "  CampaignType TEXT NOT NULL DEFAULT '',\n"
                           "  Clicks INTEGER,\n"
                           "  Impressions INTEGER,\n"
                           "  Cost INTEGER,\n"
                           "  Conversions REAL,\n"
                           "  ConvValue INTEGER,\n"
                           "  Currency TEXT NOT NULL DEFAULT ''\n"
                           ")");
    // Figures, currency, campaign type and AddedExcluded are not part of the identity, so a second
    // line that differs only in clicks is ignored. Both dates are, so a line for May 1 alone and
    // one for May 1 to May 31 can stand side by side.
    SqlConnection::run(db, "CREATE UNIQUE INDEX ixSearchTermsIdentity ON tblSearchTerms "
                           "(Campaign, Adgroup, KeyWord, SearchTerm, MatchType, GoogleDate, "
                           "GoogleLastDate)");
}

const char* insertOrIgnoreSql()
{
    // SearchTermId is left out, so the engine numbers the line. The 15 marks follow the column
    // list; a change of either must reach the code that binds them by number.
    return "INSERT OR IGNORE INTO tblSearchTerms (GoogleDate, GoogleLastDate, Campaign, Adgroup, "
           "KeyWord, SearchTerm, MatchType, AddedExcluded, CampaignType, Clicks, Impressions, "
           "Cost, Conversions, ConvValue, Currency) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
}

void eraseAll(SQLite::Database& db)
{
    SqlConnection::run(db, "DELETE FROM tblSearchTerms");
}

std::optional<std::pair<QDate, QDate>> daySpan(SQLite::Database& db)
{
    // Shares the query with the period lines, so this table must keep the date columns that query
    // reads.
    return PeriodLines::daySpanOf(db, kTableName);
}

} // namespace SearchTermLines
