#pragma once

#include "browser/StatGrid.h"

#include <QAbstractTableModel>

// The statistics grid for a QTableView: row 0 of the grid is the header, the rows below it
// are the model's rows; each cell's colour comes through Qt::ForegroundRole. The model holds
// the grid it shows.
class StatGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StatGridModel(QObject* parent = nullptr);

    const StatGrid& grid() const { return m_grid; }
    // Shows another grid: the view reads it anew, once.
    void setGrid(StatGrid grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    StatGrid m_grid;
};
