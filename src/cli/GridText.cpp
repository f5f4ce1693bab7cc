/*
 * Turns a StatGrid into command-line output: aligned text, tab-separated text or a JSON object.
 * The text path first builds a plain table of strings and then formats it, so cellsText can also
 * lay out rows that come from no grid. The JSON path reads the grid directly. Both rely on the
 * same row layout: the header at row 0, the summary last and a blank row just before it.
 */
#include "cli/GridText.h"

#include "cli/JsonOutput.h"
#include "core/stats/GridCells.h"
#include "core/stats/GridComparison.h"
#include "core/stats/GridExport.h"
#include "core/stats/StatGrid.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString colourText(Rgb rgb)
{
    return JsonOutput::colour(rgb);
}

// Captions become the keys and insert replaces an existing key, so the shown captions have to
// differ from each other and from "name". A row without a compared counterpart gets no "compared"
// entry at all.
QJsonObject rowJson(const StatGrid& grid, int r, const QList<int>& columns, bool colours,
                    const GridComparison* comparison)
{
    QJsonObject row{{u"name"_s, grid.text(r, 0)}};
    const ComparedRow* compared = comparison ? comparison->rowOf(grid, r) : nullptr;
    QJsonObject others;
    for (int c : columns) {
        if (c == 0)
            continue;
        const QString caption = grid.text(0, c);
        row.insert(caption, JsonOutput::figure(grid.text(r, c)));
        if (compared) {
            // Indexed by grid column, hidden ones included, so c is used unshifted.
            const ComparedFigure& f = (*compared)[size_t(c)];
            others.insert(caption, QJsonObject{{u"other"_s, JsonOutput::figure(f.other)},
                                               {u"change"_s, f.change}});
        }
    }
    if (colours)
        row.insert(u"colour"_s, colourText(grid.effectiveColor(r, 0)));
    if (compared)
        row.insert(u"compared"_s, others);
    return row;
}

// Every row's shown cells, the colour column appended when asked for.
QList<QStringList> visibleCells(const StatGrid& grid, bool colours,
                                const GridComparison* comparison, const ExtraColumns* extra)
{
    QList<int> all;
    for (int r = 1; r < grid.rows(); ++r)
        all << r;
    // The loop below matches rows[r] to grid row r, which needs the header first and the other
    // rows in grid order.
    QList<QStringList> rows =
        GridCells::table(grid, all, GridCells::visibleColumns(grid, extra), comparison, extra);
    if (colours) {
        // With 10 grid rows, row 8 is blank and row 9 the summary. The blank row still gets an
        // empty cell, so it stays as long as the others.
        const int blank = grid.rows() - 2;
        for (int r = 0; r < grid.rows(); ++r)
            rows[r] << (r == 0       ? u"Colour"_s
                        : r == blank ? QString()
                                     : colourText(grid.effectiveColor(r, 0)));
    }
    return rows;
}

} // namespace

QString gridText(const QString& heading, const StatGrid& grid, bool tsv, bool colours,
                 const GridComparison* comparison, const ExtraColumns* extra)
{
    return cellsText(heading, visibleCells(grid, colours, comparison, extra), tsv, 1, colours);
}

QString cellsText(const QString& heading, const QList<QStringList>& rows, bool tsv,
                  int leftColumns, bool lastLeft)
{
    // Meant for spreadsheets: every cell as the clipboard and the CSV export write it.
    if (tsv)
        return GridExport::field(heading, u'\t') + u'\n' + GridExport::tsv(rows);
    QString out = heading + u'\n';
    // The first row fixes the number of columns: a later row may be shorter but must not be
    // longer, as widths is indexed by its cells.
    QList<qsizetype> widths(rows.isEmpty() ? 0 : rows.first().size(), 0);
    for (const QStringList& cells : rows) {
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], cells[c].size());
    }
    for (const QStringList& cells : rows) {
        QString line;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                line += u"  "_s;
            const bool left = c < leftColumns || (lastLeft && c == cells.size() - 1);
            line += left ? cells[c].leftJustified(widths[c]) : cells[c].rightJustified(widths[c]);
        }
        // A padded left-aligned cell or an empty one at the end would otherwise leave trailing
        // blanks.
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}

QJsonObject gridJson(const QString& heading, const StatGrid& grid, bool colours,
                     const GridComparison* comparison)
{
    const QList<int> columns = GridCells::visibleColumns(grid);
    QJsonArray captions;
    for (int c : columns)
        captions.append(grid.text(0, c));
    // With 10 grid rows the loop takes rows 1 to 7, and row 9 goes into "summary".
    QJsonArray rows;
    // Header row 0, the data rows, the blank row and the summary last.
    for (int r = 1; r < grid.rows() - 2; ++r)
        rows.append(rowJson(grid, r, columns, colours, comparison));
    return {{u"node"_s, heading},
            {u"columns"_s, captions},
            {u"rows"_s, rows},
            {u"summary"_s, rowJson(grid, grid.rows() - 1, columns, colours, comparison)}};
}
