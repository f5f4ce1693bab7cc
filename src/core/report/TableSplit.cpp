#include "core/report/TableSplit.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>

namespace TableSplit {

namespace {

// A block kept on one line needs its whole text; another its widest word.
double neededWidth(const QTextBlock& block)
{
    const bool whole = block.blockFormat().nonBreakableLines();
    static const QRegularExpression blanks(QStringLiteral("[ \\x{00A0}]+"));
    double widest = 0, line = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QFontMetricsF metrics(frag.charFormat().font());
        if (whole) {
            line += metrics.horizontalAdvance(frag.text());
            continue;
        }
        for (const QString& word : frag.text().split(blanks, Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    const QTextBlockFormat f = block.blockFormat();
    return std::max(widest, line) + f.leftMargin() + f.rightMargin() + f.textIndent();
}

double neededWidth(const QTextTableCell& cell)
{
    double w = 0;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid())
            w = std::max(w, neededWidth(it.currentBlock()));
    }
    return w;
}

void copyCell(const QTextTableCell& from, QTextTableCell to)
{
    to.setFormat(from.format());
    QTextCursor source = from.firstCursorPosition();
    source.setPosition(from.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextCursor target = to.firstCursorPosition();
    // A fragment of one block takes the format of the block it goes into.
    target.setBlockFormat(from.firstCursorPosition().blockFormat());
    target.setBlockCharFormat(from.firstCursorPosition().blockCharFormat());
    target.insertFragment(source.selection());
}

} // namespace

QList<double> columnWidths(const QTextTable& table)
{
    const QTextTableFormat f = table.format();
    // Both borders of a cell and its padding; a pixel more for the layout's rounding.
    const double frame = 2 * f.cellPadding() + 2 * f.border() + f.cellSpacing() + 1;
    QList<double> widths(table.columns(), 0.0);
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c)
            widths[c] = std::max(widths[c], neededWidth(table.cellAt(r, c)) + frame);
    }
    return widths;
}

QStringList captions(const QTextTable& table)
{
    QStringList out;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(0, c);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        out << cursor.selectedText().trimmed();
    }
    return out;
}

QList<QTextTable*> splitColumns(QTextTable* table, const QList<QList<int>>& groups)
{
    QList<QTextTable*> out{table};
    if (groups.size() < 2)
        return out;
    QTextDocument* doc = table->document();
    // One edit: the layout follows once, not after every cell.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int at = table->lastPosition() + 1;
    for (int g = 1; g < int(groups.size()); ++g) {
        QTextCursor cursor(doc);
        cursor.setPosition(at);
        QTextTableFormat format = table->format();
        format.clearColumnWidthConstraints();
        // A line's height between the groups, so that each reads as a table of its own.
        format.setTopMargin(std::max(format.topMargin(), 12.0));
        QTextTable* copy = cursor.insertTable(table->rows(), int(groups[g].size()), format);
        for (int r = 0; r < table->rows(); ++r) {
            for (int i = 0; i < int(groups[g].size()); ++i)
                copyCell(table->cellAt(r, groups[g][i]), copy->cellAt(r, i));
        }
        out << copy;
        at = copy->lastPosition() + 1;
    }
    // The table itself keeps the first group: its other columns go, the rightmost first.
    QList<int> keep = groups.first();
    for (int c = table->columns() - 1; c >= 0; --c) {
        if (!keep.contains(c))
            table->removeColumns(c, 1);
    }
    edit.endEditBlock();
    return out;
}

} // namespace TableSplit
