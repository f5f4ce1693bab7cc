#pragma once

#include "stats/GroupTotals.h"
#include "browser/StatGrid.h"

#include <vector>

// Writes a node's groups into the grid: data rows in the groups' order, the blank row and the
// summary row, every figure in its final form.
namespace GridFigures {

// Replaces the data rows by the groups and runs sumup; with no groups, resets the grid to its
// empty layout and placeholders instead.
void fillGrid(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid);

// The figures of data rows 1..n (one per group) and of the summary row from the totals, in
// their final forms; with colorGrid, rows whose conversion value is below their cost turn
// red and the summary row green or red.
void sumup(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid);

} // namespace GridFigures
