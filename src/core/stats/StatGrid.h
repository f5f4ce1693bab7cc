#pragma once

#include "core/stats/StatColumn.h"

#include <QList>
#include <QString>

#include <optional>

// Colours as 0xRRGGBB, so the grid stays free of the GUI libraries.
using Rgb = quint32;
inline constexpr Rgb kRgbBlack = 0x000000;
inline constexpr Rgb kRgbGreen = 0x008000;
inline constexpr Rgb kRgbRed = 0xFF0000;

// The statistics grid as text cells with per-cell text colours: header row 0, data rows,
// a blank row and the summary row last. The window shows it through a model; the report
// and the CLI read it directly.
class StatGrid
{
public:
    static constexpr int kCols = kStatColumns;

    StatGrid();

    int rows() const { return int(m_cells.size()); }
    int cols() const { return kCols; }
    void setRows(int n); // drops rows beyond n, adds empty ones below

    QString text(int r, int c) const;
    void setText(int r, int c, const QString& text);

    // The default text colour, and a cell's own colour where one was set.
    Rgb foreColor() const { return m_foreColor; }
    void setForeColor(Rgb color) { m_foreColor = color; }
    std::optional<Rgb> cellColor(int r, int c) const;
    void setCellColor(int r, int c, Rgb color);
    Rgb effectiveColor(int r, int c) const { return cellColor(r, c).value_or(m_foreColor); }

    // Inserts a row whose first cell is first at row number at; removes the row at a number.
    void addItem(const QString& first, int at);
    void removeItem(int at);
    void clear(); // empties every cell's text and colour, keeps the row count
    // Moves rows first..first+from.size()-1 so that row first+i holds what row from[i] held,
    // texts and colours together; from must list each of those rows once.
    void reorderRows(int first, const QList<int>& from);

private:
    struct Cell
    {
        QString text;
        std::optional<Rgb> color;
    };
    using Row = QList<Cell>;
    static Row emptyRow() { return Row(kCols); }
    QList<Row> m_cells;
    Rgb m_foreColor = kRgbBlack;
};
