#pragma once

#include "core/db/QualityScores.h"
#include "core/db/Result.h"
#include "core/stats/NodeFilter.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// The Quality Score of a grid row: the values of the row's latest line in the range that came
// from a report with Quality Score columns. Unknown values (" --" in the report) are empty.
struct QualityValues
{
    QString group; // the grid row's group value, trimmed
    QDate day;     // of the line: its day, or a period line's last day
    std::optional<int> score;
    std::array<QString, QualityScores::kValueCount - 1> components; // Exp. CTR, Ad relevance, ...

    // The text of one value (QualityScores::valueColumns() order); empty when unknown.
    QString text(int value) const;
    // How a component's text ranks in a sort: "Above average" 3, "Average" 2, "Below average"
    // 1, any other text 0.
    static int componentRank(const QString& text);
};

// The latest values of each group of a node and of the whole node over a range, with which of
// the four values some line's report carried (QualityScores bits): a value no report carried
// has no column.
struct KeywordQuality
{
    int carried = 0;
    std::vector<QualityValues> groups; // in no particular order
    std::optional<QualityValues> node;

    // The group's values (text compared as the grid tells groups apart), or none.
    const QualityValues* ofGroup(const QString& group) const;
};

// The day lines with days from start to end and the period lines the range counts
// (PeriodCounting). Among the lines of a group the latest day wins; on one day a known score
// wins over an unknown one, then a day line over a period line, then the line stored first.
Result<KeywordQuality> queryKeywordQuality(SQLite::Database& db, const NodeFilter& node,
                                           const QDate& start, const QDate& end);
