/*
 * Rebuilds the whole grid from the groups, carrying over only the text of its top left cell.
 */
#include "core/stats/GridFigures.h"

#include "core/stats/StatTable.h"

namespace GridFigures {

void fillGrid(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid)
{
    grid = StatTable(grid.text(0, 0), groups).grid(colorGrid);
}

} // namespace GridFigures
