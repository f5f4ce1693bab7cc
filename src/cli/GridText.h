#pragma once

#include <QString>

class GridComparison;
class StatGrid;
struct ExtraColumns;

// The grid as the window shows it, as text: the heading, the header, the data rows, the blank
// row and the summary row, hidden columns left out. Text aligns the columns as the window
// does (names left, figures right); tsv separates cells by tabs, each written as
// GridExport::field writes it (a formula cell neutralised, a tab or line break quoted). With colours, each row ends
// with its text colour as #RRGGBB. With a comparison, each figure column X is followed by
// "X (other)" and "X change". Extra columns follow the grid's own, before the colour.
QString gridText(const QString& heading, const StatGrid& grid, bool tsv, bool colours,
                 const GridComparison* comparison = nullptr, const ExtraColumns* extra = nullptr);
