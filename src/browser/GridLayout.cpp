/*
 * Writes a StatGrid's captions and placeholder texts and sets its column widths. initGrid fixes
 * the row count, and initSummary finds its row from the count at that moment, so it has to run
 * once the rows are in place.
 */
#include "browser/GridLayout.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace GridLayout {

void initGrid(StatGrid& grid, bool colorGrid)
{
    grid.setColWidth(kPositionCountCol, 0);
    grid.setColWidth(kCpcCountCol, 0);
    grid.setRows(3);
    static const char* const captions[] = {
        "Campaigns", "Clicks",     "Impr.",   "CTR",        "Avg.CPC", "Cost",        "Conv.",
        "Conv.Rate", "Cost/Conv.", "Avg.Pos", "Conv. Val.", "ROI",     "Transactions"};
    for (int c = 0; c < 13; ++c)
        grid.setText(0, c, QString::fromLatin1(captions[c]));
    grid.setForeColor(colorGrid ? kRgbGreen : kRgbBlack);
}

void initSummary(StatGrid& grid)
{
    static const char* const placeholders[] = {"Summary", "0",    "0",   "0.00%", "0",     "0", "0",
                                               "0.00%",   "0.00", "0.0", ".00",   "0.00%", "0"};
    const int s = grid.rows() - 1;
    for (int c = 0; c < 13; ++c)
        grid.setText(s, c, QString::fromLatin1(placeholders[c]));
}

void fitColumns(StatGrid& grid, int column, const std::function<double(const QString&)>& twips)
{
    const bool all = column < 0 || column >= grid.cols();
    const int first = all ? 0 : column;
    const int last = all ? grid.cols() - 1 : column;
    for (int c = first; c <= last; ++c) {
        // Width 0 hides the count columns; fitting them would bring them back into view.
        if (grid.colWidth(c) < 1)
            continue;
        float widest = 0;
        for (int r = 0; r < grid.rows(); ++r)
            widest = std::max(widest, float(twips(grid.text(r, c))));
        // A widest text of 779 twips ends at 770 + 120 = 890, one of 780 at 900.
        if (widest < 780)
            widest = 770;
        grid.setColWidth(c, std::nearbyint(double(widest) + 120));
    }
}

} // namespace GridLayout
