#pragma once

#include "core/stats/GridCells.h"
#include "core/stats/GroupTotals.h"
#include "core/stats/KeywordQuality.h"
#include "core/stats/StatColumn.h"
#include "core/stats/StatGrid.h"

#include <QString>

#include <vector>

// A node's statistics over a range as the grid shows them: one row per group in the order
// given, a blank row and the summary row last. Every text a figure is shown in comes from
// cellText, so the window, the report and the command line show the same figures.
class StatTable
{
public:
    // The empty layout: no groups, "Campaigns" above the names and the summary's placeholders.
    StatTable() = default;
    StatTable(QString levelCaption, std::vector<GroupTotals> groups);

    int groupCount() const { return int(m_groups.size()); }
    int rowCount() const { return groupCount() + 2; }
    int blankRow() const { return groupCount(); }
    int summaryRow() const { return groupCount() + 1; }

    QString headerText(StatColumn column) const;
    // The text of a cell; rows count from 0, the first group, to summaryRow().
    QString cellText(int row, StatColumn column) const;

    // Whether some line of the row came from a report that carried the column's figures; a
    // figure not known shows as unknownFigureText().
    bool isKnown(int row, StatColumn column) const;

    // Whether the row's conversion value is below its cost as the user reads both.
    bool losesMoney(int row) const;
    // A row's text colour: with colour coding, red where it loses money and green elsewhere,
    // black where its conversion value or its cost is unknown; black throughout without it.
    Rgb rowColor(int row, bool colorGrid) const;

    // The table as a text grid (header row 0 above the rows), for the readers of grid texts.
    StatGrid grid(bool colorGrid) const;

    // The Quality Scores of a keyword's or a match type's rows, shown after the figures.
    void setQuality(KeywordQuality quality) { m_quality = std::move(quality); }
    // The values with a column (QualityScores::valueColumns() indices): those some line of the
    // rows came with; none without Quality Scores.
    QList<int> qualityValues() const;
    static QString qualityHeader(int value);
    // A row's value; unknownFigureText() where its report wrote none, empty on the blank row.
    QString qualityText(int row, int value) const;
    // The quality columns as grid() rows them (the header first), for the texts that add them
    // to the grid's; none without quality values.
    ExtraColumns qualityColumns() const;

private:
    const GroupTotals* totalsOf(int row) const;
    // Whether a row's colour differs from the grid's default colour under colour coding.
    bool hasOwnColor(int row) const;

    QString m_caption;
    std::vector<GroupTotals> m_groups;
    GroupTotals m_summary;
    KeywordQuality m_quality;
};
