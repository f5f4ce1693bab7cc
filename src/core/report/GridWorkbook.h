#pragma once

#include "core/db/Result.h"

#include <QString>

class BrowseState;
class GridComparison;
class StatGrid;
struct ExtraColumns;

// The grid as an Excel workbook: one sheet with the node and the range in its first rows, then
// the header (bold and frozen with the name column), the data rows and the summary row (bold).
// Figures are numbers with number formats (counts, money with two decimals, percentages, and
// the comparison's changes in % or points); a figure no report carried stays the text "–", so
// a spreadsheet never sums it as 0. Names are written as text, never as formulas.
namespace GridWorkbook {

struct Title
{
    QString node;  // the node's path
    QString range; // "2007-03-01 to 2007-03-31", with the compared period when there is one
};

// The title of what state shows.
Title titleOf(const BrowseState& state);

// The workbook's bytes, or why it could not be made. Extra columns (a keyword's Quality Score)
// follow the grid's own, a whole number as a number and any other text as text.
Result<QByteArray> xlsx(const StatGrid& grid, const Title& title,
                        const GridComparison* comparison = nullptr,
                        const ExtraColumns* extra = nullptr);

// Writes xlsx() to path through a temporary file beside it, so a failure leaves any earlier
// file as it was; the failure text names the file and the reason.
Status save(const QString& path, const StatGrid& grid, const Title& title,
            const GridComparison* comparison = nullptr, const ExtraColumns* extra = nullptr);

} // namespace GridWorkbook
