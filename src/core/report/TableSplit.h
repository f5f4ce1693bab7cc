#pragma once

#include <QList>
#include <QStringList>

class QTextTable;

// A table of a document taken apart into groups of its columns (see ColumnGroups).
namespace TableSplit {

// The least width each column needs without breaking a word or a figure, in the document's
// pixels, with the cells' padding and borders.
QList<double> columnWidths(const QTextTable& table);

// The texts of the table's first row.
QStringList captions(const QTextTable& table);

// Puts one table per group of columns in the table's place, one after another, each with the
// table's format and the cells' texts and formats; the first group stays in the table itself.
// Returns the tables in order.
QList<QTextTable*> splitColumns(QTextTable* table, const QList<QList<int>>& groups);

} // namespace TableSplit
