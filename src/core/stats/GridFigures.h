#pragma once

#include "core/stats/GroupTotals.h"
#include "core/stats/StatGrid.h"

#include <vector>

// Writes a node's groups into the grid: data rows in the groups' order, the blank row and the
// summary row, every figure in its final form.
namespace GridFigures {

// Replaces the grid by the groups' table under the level caption of row 0, rows and colours
// alike; with no groups, the empty layout and placeholders instead.
void fillGrid(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid);

} // namespace GridFigures
