/*
 * Writes tables of cell texts as CSV or tab-separated text. The grid overloads first let GridCells
 * build a table, and both formats then run through joined, which sends every cell through field
 * for the formula guard and the quoting. Callers therefore pass raw texts: a cell already treated
 * by field would be quoted twice.
 */
#include "core/stats/GridExport.h"

#include "core/db/SaveFile.h"
#include "core/stats/GridCells.h"
#include "core/stats/StatGrid.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace GridExport {

namespace {

// A figure of the grid: "-.5%", "-12", "1E+15".
bool isNumber(const QString& text)
{
    // The exponent needs a sign, as in "1E+15"; the sign in front, the decimals and the percent
    // sign are optional.
    static const QRegularExpression number(u"^[-+]?(\\d+\\.?\\d*|\\.\\d+)(E[-+]\\d+)?%?$"_s);
    return number.match(text).hasMatch();
}

bool runsAsFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    const bool formulaStart = first == u'=' || first == u'+' || first == u'-' || first == u'@';
    // The number test lets "-12" and "-.5%" through unchanged, while "-12 shoes" or "=A1" gets the
    // apostrophe.
    return formulaStart && !isNumber(text);
}

QString joined(const QList<QStringList>& table, QChar separator, const QString& lineEnd)
{
    QString out;
    for (const QStringList& cells : table) {
        QStringList written;
        for (const QString& cell : cells)
            written << field(cell, separator);
        out += written.join(separator) + lineEnd;
    }
    return out;
}

} // namespace

QByteArray csv(const QList<QStringList>& table)
{
    return joined(table, u',', u"\r\n"_s).toUtf8();
}

QString tsv(const QList<QStringList>& table)
{
    return joined(table, u'\t', u"\n"_s);
}

QString field(const QString& text, QChar separator)
{
    // The guard comes before the quoting so that the apostrophe lands inside the quotes: with a
    // comma as separator, =A1,2 is written as "'=A1,2".
    const QString cell = runsAsFormula(text) ? u"'"_s + text : text;
    const bool quoted = cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\r') ||
                        cell.contains(u'\n');
    if (!quoted)
        return cell;
    QString escaped = cell;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too.
    escaped.replace(u"\""_s, u"\"\""_s);
    return u'"' + escaped + u'"';
}

QByteArray csv(const StatGrid& grid, const GridComparison* comparison, const ExtraColumns* extra)
{
    const auto table = GridCells::table(grid, GridCells::figureRows(grid),
                                        GridCells::visibleColumns(grid, extra), comparison, extra);
    return csv(table);
}

QString tsv(const StatGrid& grid, const QList<int>& rows, const QList<int>& cols,
            const GridComparison* comparison, const ExtraColumns* extra)
{
    QList<int> shownRows;
    for (int r : rows.isEmpty() ? GridCells::figureRows(grid) : rows) {
        // Row 0 is dropped because the table brings its own header line, and numbers past the end
        // are ignored. If no given row remains, only the header is written.
        if (r > 0 && r < grid.rows())
            shownRows << r;
    }
    const auto table = GridCells::table(
        grid, shownRows, cols.isEmpty() ? GridCells::visibleColumns(grid, extra) : cols, comparison,
        extra);
    return tsv(table);
}

Status saveCsv(const QString& path, const StatGrid& grid, const GridComparison* comparison,
               const ExtraColumns* extra)
{
    return saveFile(path, csv(grid, comparison, extra), u"The grid"_s);
}

} // namespace GridExport
