#include "browser/GridFigures.h"

#include "browser/FigureColumns.h"
#include "browser/GridLayout.h"
#include "browser/NumberText.h"

using NumberText::plain;

namespace GridFigures {

namespace {

constexpr int kConvValueCol = 10;
constexpr int kCostCol = 5;

void writeFigures(StatGrid& grid, int r, const GroupTotals& t)
{
    for (const FigureColumn& f : figureColumns())
        grid.setText(r, f.col, f.text(f.value(t)));
}

// Compared on the final texts, as the user reads them.
bool valueBelowCost(const StatGrid& grid, int r)
{
    return NumberText::value(grid.text(r, kConvValueCol)) <
           NumberText::value(grid.text(r, kCostCol));
}

void colorRow(StatGrid& grid, int r, Rgb color)
{
    for (int c = 0; c < grid.cols(); ++c)
        grid.setCellColor(r, c, color);
}

} // namespace

void sumup(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid)
{
    GridLayout::initSummary(grid);
    const int s = grid.rows() - 1;
    GroupTotals summary;
    for (int i = 0; i < int(groups.size()); ++i) {
        const int r = i + 1;
        const GroupTotals& t = groups[size_t(i)];
        writeFigures(grid, r, t);
        grid.setText(r, GridLayout::kPositionCountCol, plain(double(t.posCount)));
        grid.setText(r, GridLayout::kCpcCountCol, plain(double(t.cpcCount)));
        summary.add(t);
        if (colorGrid && valueBelowCost(grid, r))
            colorRow(grid, r, kRgbRed);
    }
    writeFigures(grid, s, summary);
    if (colorGrid)
        colorRow(grid, s, valueBelowCost(grid, s) ? kRgbRed : kRgbGreen);
}

void fillGrid(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid)
{
    if (groups.empty()) {
        grid.clear();
        GridLayout::initGrid(grid, colorGrid);
        GridLayout::initSummary(grid);
        return;
    }
    for (int n = grid.rows() - 3; n > 0; --n)
        grid.removeItem(1);
    for (const GroupTotals& g : groups)
        grid.addItem(g.group, grid.rows() - 2);
    sumup(grid, groups, colorGrid);
}

} // namespace GridFigures
