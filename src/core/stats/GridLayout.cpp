/*
 * Sets up the fixed texts of an empty grid and works out its column widths. initGrid gives the
 * grid its rows, and initSummary then writes to whichever row is last at that moment, so it has to
 * follow any change of the row count. Widths are kept apart from the grid, in points, with 0
 * standing for a hidden column.
 */
#include "core/stats/GridLayout.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace GridLayout {

QString caption(int c)
{
    static const char* const captions[] = {
        "Campaigns", "Clicks",     "Impr.",   "CTR",        "Avg.CPC", "Cost",        "Conv.",
        "Conv.Rate", "Cost/Conv.", "Avg.Pos", "Conv. Val.", "ROI",     "Transactions"};
    // The list has 13 entries, so the check also keeps the hidden columns' numbers from indexing
    // past its end.
    return isShownColumn(c) ? QString::fromLatin1(captions[c]) : QString();
}

QString placeholder(int c)
{
    static const char* const placeholders[] = {"Summary", "0",    "0",   "0.00%", "0",     "0", "0",
                                               "0.00%",   "0.00", "0.0", ".00",   "0.00%", "0"};
    return isShownColumn(c) ? QString::fromLatin1(placeholders[c]) : QString();
}

void initGrid(StatGrid& grid, bool colorGrid)
{
    grid.setRows(3);
    for (int c = 0; c < kPositionCountCol; ++c)
        grid.setText(0, c, caption(c));
    grid.setForeColor(colorGrid ? kRgbGreen : kRgbBlack);
}

void initSummary(StatGrid& grid)
{
    const int s = grid.rows() - 1;
    for (int c = 0; c < kPositionCountCol; ++c)
        grid.setText(s, c, placeholder(c));
}

ColumnWidths initialWidths()
{
    ColumnWidths widths;
    widths.fill(kDefaultColumnWidth);
    widths[kPositionCountCol] = 0;
    widths[kCpcCountCol] = 0;
    return widths;
}

void fitColumns(ColumnWidths& widths, const StatGrid& grid, int column,
                const std::function<double(const QString&)>& points)
{
    // The rule works in twentieths of a point, to which the widths are rounded.
    constexpr double kSteps = 20;
    const bool all = column < 0 || column >= kStatColumns;
    const int first = all ? 0 : column;
    const int last = all ? kStatColumns - 1 : column;
    for (int c = first; c <= last; ++c) {
        // A column of width 0 is skipped, so fitting does not bring a hidden column back.
        if (widths[size_t(c)] * kSteps < 1)
            continue;
        float widest = 0;
        for (int r = 0; r < grid.rows(); ++r)
            widest = std::max(widest, float(points(grid.text(r, c)) * kSteps));
        // In twentieths, 780 is 39 points, and 770 plus the margin of 120 makes 890, or 44.5
        // points. A widest text of 50 points gives 1000 + 120 = 1120, so 56 points.
        if (widest < 780)
            widest = 770;
        widths[size_t(c)] = std::nearbyint(double(widest) + 120) / kSteps;
    }
}

} // namespace GridLayout
