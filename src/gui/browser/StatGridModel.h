#pragma once

#include "core/stats/StatTable.h"

#include <QAbstractTableModel>
#include <QPalette>

// The statistics table for a QTableView: one model row per table row, the header from the
// table's captions; with colour coding, a coded row's colour through Qt::ForegroundRole, taken
// from the palette so that it reads on light and dark themes, and its coding in CodingRole.
class StatGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // What a header click sorts a cell by: a data row's name (column 0) or its figure's value;
    // nothing for the blank row and the summary, which stay out of the sort.
    static constexpr int SortRole = Qt::UserRole + 1;
    // A row's coding as a Coding, for the cues that do not rely on colour.
    static constexpr int CodingRole = Qt::UserRole + 2;
    enum class Coding
    {
        None, // colour coding off, or the row's value or cost unknown
        Gain,
        Loss
    };

    explicit StatGridModel(QObject* parent = nullptr);

    const StatTable& table() const { return m_table; }
    // Shows another table: rebuilt when the row count changes, repainted in place otherwise.
    void setTable(StatTable table);
    bool colorGrid() const { return m_colorGrid; }
    // Colour coding on or off; the view repaints at once.
    void setColorGrid(bool on);
    // The palette the coding colours must read on; the application's until told otherwise.
    void setPalette(const QPalette& palette);
    Coding coding(int row) const;

    // The table as grid texts and colours, as the view shows it.
    StatGrid grid() const { return m_table.grid(m_colorGrid); }
    // The Quality Score columns after the grid's own, as grid() rows them.
    ExtraColumns extraColumns() const { return m_table.qualityColumns(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void allChanged(const QList<int>& roles = {});
    // The Quality Score value a column after the grid's own shows; -1 for the grid's columns.
    int qualityValue(int column) const;
    QVariant qualityData(int row, int value, int role) const;

    StatTable m_table;
    bool m_colorGrid = false;
    QPalette m_palette;
};
