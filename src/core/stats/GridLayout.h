#pragma once

#include "core/stats/StatColumn.h"
#include "core/stats/StatGrid.h"

#include <array>
#include <functional>

// The grid's fixed shape: fifteen columns (13 and 14 hidden counts), header row 0, data rows,
// a blank row and the summary row last.
namespace GridLayout {

inline constexpr int kPositionCountCol = column(StatColumn::PositionCount);
inline constexpr int kCpcCountCol = column(StatColumn::CpcCount);

// The caption of a column in the header row ("Campaigns" for column 0 of the empty layout),
// and the summary row's text before any figure is computed; empty for the hidden counts.
QString caption(int column);
QString placeholder(int column);

// Empty layout: 3 rows, the captions of row 0, the default colour dark green with colour
// coding on and black without.
void initGrid(StatGrid& grid, bool colorGrid);

// "Summary" and the placeholder texts in the last row, columns 0 to 12.
void initSummary(StatGrid& grid);

// The widths of the grid's columns in points, as the view's header shows them; 0 hides one.
using ColumnWidths = std::array<double, kStatColumns>;
inline constexpr double kDefaultColumnWidth = 48; // before the first fit

// Every column at the default width but the two counts, which are hidden.
ColumnWidths initialWidths();

// Fits the shown columns (all of them for a column outside 0..kStatColumns-1) to the widest
// text of the grid's column, measured in points: a column narrower than 39 points is set to
// 44.5, any other to its widest text plus 6, to the nearest twentieth of a point.
void fitColumns(ColumnWidths& widths, const StatGrid& grid, int column,
                const std::function<double(const QString&)>& points);

} // namespace GridLayout
