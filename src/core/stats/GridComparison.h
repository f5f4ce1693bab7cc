#pragma once

#include "core/stats/GroupTotals.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

class StatGrid;

// How a figure's change reads for the advertiser, for its colour.
enum class ChangeTone
{
    Neutral, // unchanged, or a figure that is neither good nor bad when it grows
    Good,
    Bad
};

// One figure against the same figure of the other period.
struct ComparedFigure
{
    QString other;  // the other period's text, as the grid would show it
    QString change; // "+12.5%", "-0.75 pt" (a ratio in %), "0%"; empty without a base
    ChangeTone tone = ChangeTone::Neutral;
};

// The figures of grid columns 1 to 12 (index 0 unused).
using ComparedRow = std::array<ComparedFigure, 13>;

// The change of one figure from other to current, as shown: a ratio in % changes in points,
// every other figure in % of the other value.
ComparedFigure compareFigure(int col, const QString& current, const QString& other);

// The grid's figures against another period's, row by row and for the summary.
class GridComparison
{
public:
    // Both periods' groups side by side: every group of either period once, in the grid's
    // order, with zeros where a period has no line of it.
    struct Aligned
    {
        std::vector<GroupTotals> current;
        std::vector<GroupTotals> other;
    };
    static Aligned align(const std::vector<GroupTotals>& current,
                         const std::vector<GroupTotals>& other);

    GridComparison() = default;
    // grid and other were filled from the two sides of one Aligned, so their rows match.
    GridComparison(const StatGrid& grid, const StatGrid& other);

    bool isEmpty() const { return m_rows.isEmpty(); }
    // The row of a group (the text of its first cell); nullptr for a group not compared.
    const ComparedRow* row(const QString& group) const;
    const ComparedRow& summary() const { return m_summary; }
    // The figures of grid row r: a data row by its group, the last row as the summary.
    const ComparedRow* rowOf(const StatGrid& grid, int r) const;

private:
    QHash<QString, ComparedRow> m_rows;
    ComparedRow m_summary;
};
