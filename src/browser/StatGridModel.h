#pragma once

#include "browser/StatGrid.h"

#include <QAbstractTableModel>

// The statistics grid for a QTableView: row 0 of the grid is the header, the rows below it
// are the model's rows; each cell's colour comes through Qt::ForegroundRole.
class StatGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StatGridModel(const StatGrid* grid, QObject* parent = nullptr);

    // The grid has been rewritten: the view reads it anew, once.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const StatGrid* m_grid;
};
