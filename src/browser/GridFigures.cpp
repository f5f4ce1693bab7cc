#include "browser/GridFigures.h"

#include "browser/StatTable.h"

namespace GridFigures {

void fillGrid(StatGrid& grid, const std::vector<GroupTotals>& groups, bool colorGrid)
{
    grid = StatTable(grid.text(0, 0), groups).grid(colorGrid);
}

} // namespace GridFigures
