/*
 * Keeps the grid as a list of rows of kCols cells, each with a text and an optional colour. New
 * and cleared rows come from emptyRow, so every row has full width and checking the indexes is
 * enough. Outside the grid, reads give an empty text or no colour and writes do nothing.
 */
#include "core/stats/StatGrid.h"

#include <algorithm>

StatGrid::StatGrid()
{
    setRows(3);
}

void StatGrid::setRows(int n)
{
    n = std::max(n, 0);
    while (rows() > n)
        m_cells.removeLast();
    while (rows() < n)
        m_cells.append(emptyRow());
}

QString StatGrid::text(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= kCols)
        return {};
    return m_cells[r][c].text;
}

void StatGrid::setText(int r, int c, const QString& text)
{
    if (r < 0 || r >= rows() || c < 0 || c >= kCols)
        return;
    m_cells[r][c].text = text;
}

std::optional<Rgb> StatGrid::cellColor(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= kCols)
        return std::nullopt;
    return m_cells[r][c].color;
}

void StatGrid::setCellColor(int r, int c, Rgb color)
{
    if (r < 0 || r >= rows() || c < 0 || c >= kCols)
        return;
    m_cells[r][c].color = color;
}

void StatGrid::addItem(const QString& first, int at)
{
    // A position past the end appends, a negative one inserts at the top.
    at = std::clamp(at, 0, rows());
    Row row = emptyRow();
    row[0].text = first;
    m_cells.insert(at, row);
}

void StatGrid::removeItem(int at)
{
    if (at >= 0 && at < rows())
        m_cells.removeAt(at);
}

void StatGrid::clear()
{
    for (Row& row : m_cells)
        row = emptyRow();
}

void StatGrid::reorderRows(int first, const QList<int>& from)
{
    // Sources are read from a copy because targets overwrite them: with first 1 and from {2, 1},
    // row 1 takes old row 2, and row 2 still finds old row 1.
    const QList<Row> before = m_cells;
    for (int i = 0; i < int(from.size()); ++i) {
        const int r = first + i;
        if (r >= 0 && r < rows() && from[i] >= 0 && from[i] < rows())
            m_cells[r] = before[from[i]];
    }
}
