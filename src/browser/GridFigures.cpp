#include "browser/GridFigures.h"

#include "browser/FigureColumns.h"
#include "browser/GridLayout.h"
#include "browser/NumberText.h"
#include "browser/StatColumn.h"

using NumberText::plain;

namespace GridFigures {

namespace {

void writeFigures(StatGrid& grid, int r, const GroupTotals& t)
{
    for (const FigureColumn& f : figureColumns())
        grid.setText(r, f.col, f.text(f.value(t)));
}

// A row turns red when its conversion value is below its cost as the user reads them: both
// are compared at the value of their cell texts (rounded to two decimals, half to even, at
// most 15 digits), so a difference the grid does not show never colours a row.
bool valueBelowCost(const GroupTotals& t)
{
    auto shown = [](double money) {
        return NumberText::value(NumberText::finalForm(money, 2, false, true));
    };
    return shown(t.convValue) < shown(t.cost);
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
        grid.setText(r, column(StatColumn::PositionCount), plain(double(t.posCount)));
        grid.setText(r, column(StatColumn::CpcCount), plain(double(t.cpcCount)));
        summary.add(t);
        if (colorGrid && valueBelowCost(t))
            colorRow(grid, r, kRgbRed);
    }
    writeFigures(grid, s, summary);
    if (colorGrid)
        colorRow(grid, s, valueBelowCost(summary) ? kRgbRed : kRgbGreen);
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
