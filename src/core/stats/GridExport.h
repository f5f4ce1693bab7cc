#pragma once

#include "core/db/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class GridComparison;
class StatGrid;
struct ExtraColumns;

// The grid as other programs take it in: a CSV file and the clipboard's tab-separated text.
// Cells keep the grid's texts ("." as the decimal point, no thousands separators). A text cell
// that a spreadsheet would run as a formula (=, +, -, @ first, and not a number) gets a "'"
// in front, so a name from a report cannot become a formula.
namespace GridExport {

// RFC 4180 in UTF-8: the header, the data rows and the summary row, each line ending in CR LF;
// a cell holding a comma, a quote or a line break is quoted, its quotes doubled.
// Extra columns follow the grid's own.
QByteArray csv(const StatGrid& grid, const GridComparison* comparison = nullptr,
               const ExtraColumns* extra = nullptr);

// Tab-separated lines ending in LF: the header of cols, then rows (empty: the data rows and the
// summary row; empty cols: every shown column). A cell holding a tab, a quote or a line break
// is quoted as in CSV, which spreadsheets read back when pasting.
QString tsv(const StatGrid& grid, const QList<int>& rows = {}, const QList<int>& cols = {},
            const GridComparison* comparison = nullptr, const ExtraColumns* extra = nullptr);

// Writes csv() to path through a temporary file beside it, so a failure (a missing folder, a
// full disk) leaves any earlier file as it was; the failure text names the file and the reason.
Status saveCsv(const QString& path, const StatGrid& grid,
               const GridComparison* comparison = nullptr, const ExtraColumns* extra = nullptr);

// Any table of cell texts (header row first) written the same ways, for the other views'
// exports: CSV lines ending in CR LF, tab-separated lines ending in LF.
QByteArray csv(const QList<QStringList>& table);
QString tsv(const QList<QStringList>& table);

// One cell as it is written: the formula guard, then quoted when it holds separator, a quote,
// CR or LF.
QString field(const QString& text, QChar separator);

} // namespace GridExport
