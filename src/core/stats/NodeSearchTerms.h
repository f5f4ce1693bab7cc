#pragma once

#include "core/db/Result.h"
#include "core/stats/GroupTotals.h"
#include "core/stats/NodeFilter.h"

#include <QDate>
#include <QString>

#include <vector>

namespace SQLite {
class Database;
}

// One term of a node over a range: its lines of every campaign and ad group added up.
struct SearchTermRow
{
    QString term;
    QString matchType;
    QString keyword; // empty when the report had no Keyword column
    QString addedExcluded;
    GroupTotals totals; // money in currency units; carried tells the figures some line had
};

// The search terms of a tree node over a range, by cost, highest first. A line counts when the
// range holds its whole day or period; a period line gives way to day lines of its term that
// lie in its period. A keyword node takes the lines its keyword matched; where the ad group's
// reports had no Keyword column, the whole ad group's terms with a note saying so.
struct NodeSearchTerms
{
    std::vector<SearchTermRow> rows;
    bool keywordKnown = false; // some row names the keyword it matched
    QString note;

    static Result<NodeSearchTerms> read(SQLite::Database& db, const NodeFilter& node,
                                        const QDate& start, const QDate& end);
};
