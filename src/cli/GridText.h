#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class GridComparison;
class StatGrid;
struct ExtraColumns;

// The grid as the window shows it, as text: the heading, the header, the data rows, the blank
// row and the summary row, hidden columns left out. Text aligns the columns as the window
// does (names left, figures right); tsv separates cells by tabs, each written as
// GridExport::field writes it (a formula cell neutralised, a tab or line break quoted). With
// colours, each row ends with its text colour as #RRGGBB. With a comparison, each figure column X
// is followed by "X (other)" and "X change".
// Extra columns follow the grid's own, before the colour.
QString gridText(const QString& heading, const StatGrid& grid, bool tsv, bool colours,
                 const GridComparison* comparison = nullptr, const ExtraColumns* extra = nullptr);

// The same grid for --format json: the heading as "node", the shown captions as "columns",
// one object per data row in "rows" and the summary in "summary", each with its name and its
// figures under their captions (numbers, null where no report carried one); with colours a
// "colour" of #RRGGBB; with a comparison, "compared" holding each figure's other value and
// change.
QJsonObject gridJson(const QString& heading, const StatGrid& grid, bool colours,
                     const GridComparison* comparison = nullptr);

// Any rows of cells (header first) written the same way: the first leftColumns columns, and
// the last one when lastLeft, aligned left, the others right.
QString cellsText(const QString& heading, const QList<QStringList>& rows, bool tsv,
                  int leftColumns, bool lastLeft = false);
