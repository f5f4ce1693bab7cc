#pragma once

#include "browser/StatColumn.h"
#include "browser/StatGrid.h"

#include <functional>

// The grid's fixed shape: fifteen columns (13 and 14 hidden counts), header row 0, data rows,
// a blank row and the summary row last.
namespace GridLayout {

inline constexpr int kPositionCountCol = column(StatColumn::PositionCount);
inline constexpr int kCpcCountCol = column(StatColumn::CpcCount);

// Empty layout: 3 rows, the captions of row 0, the count columns hidden, the default colour
// dark green with colour coding on and black without.
void initGrid(StatGrid& grid, bool colorGrid);

// "Summary" and the placeholder texts in the last row, columns 0 to 12.
void initSummary(StatGrid& grid);

// Fits the visible columns (all of them for a column outside 0..cols-1) to their widest text,
// measured in twips; a column narrower than 780 twips is set to 890, any other to its widest
// text plus 120.
void fitColumns(StatGrid& grid, int column, const std::function<double(const QString&)>& twips);

} // namespace GridLayout
