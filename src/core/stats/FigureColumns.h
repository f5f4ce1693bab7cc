#pragma once

#include "core/stats/GroupTotals.h"

#include <QString>

#include <span>

// Which way a figure should move for the advertiser: more clicks is good, a higher cost per
// conversion is bad, more cost is neither.
enum class BetterWhen
{
    Higher,
    Lower,
    Neither
};

// One figure column of the grid (1 to 12): how its value comes from a group's totals and how
// its text is written.
struct FigureColumn
{
    int col;
    double (*value)(const GroupTotals&);
    int decimals; // -1: the plain text of the unrounded sum
    bool percent; // a ratio in %, whose change is told in points
    bool leadingZero;
    BetterWhen better;
    int needs; // the figures a report must carry for it to be known (CarriedFigures bits)

    QString text(double v) const;
};

// What a figure no line's report carried shows in place of a number.
QString unknownFigureText();

// The twelve figure columns in grid order, Clicks to Transactions.
std::span<const FigureColumn> figureColumns();

// The figure column c of the grid, nullptr for column 0 and the hidden counts.
const FigureColumn* figureColumn(int c);
