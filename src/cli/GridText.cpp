#include "cli/GridText.h"

#include "core/stats/GridCells.h"
#include "core/stats/GridExport.h"
#include "core/stats/StatGrid.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString colourText(Rgb rgb)
{
    return u"#"_s + QString::number(rgb, 16).rightJustified(6, u'0').toUpper();
}

// Every row's shown cells, the colour column appended when asked for.
QList<QStringList> visibleCells(const StatGrid& grid, bool colours,
                                const GridComparison* comparison, const ExtraColumns* extra)
{
    QList<int> all;
    for (int r = 1; r < grid.rows(); ++r)
        all << r;
    QList<QStringList> rows =
        GridCells::table(grid, all, GridCells::visibleColumns(grid, extra), comparison, extra);
    if (colours) {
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
    const QList<QStringList> rows = visibleCells(grid, colours, comparison, extra);
    if (tsv) {
        // Meant for spreadsheets: every cell as the clipboard and the CSV export write it.
        QString out = GridExport::field(heading, u'\t') + u'\n';
        for (const QStringList& cells : rows) {
            QStringList written;
            for (const QString& cell : cells)
                written << GridExport::field(cell, u'\t');
            out += written.join(u'\t') + u'\n';
        }
        return out;
    }
    QString out = heading + u'\n';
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
            const bool left = c == 0 || (colours && c == cells.size() - 1);
            line += left ? cells[c].leftJustified(widths[c]) : cells[c].rightJustified(widths[c]);
        }
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}
