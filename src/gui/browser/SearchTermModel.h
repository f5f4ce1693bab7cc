#pragma once

#include "core/stats/SearchTermTable.h"

#include <QAbstractTableModel>

// A node's search terms for a QTableView: one model row per term and the summary row last,
// which StatSortModel keeps last (it has no sort value).
class SearchTermModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SearchTermModel(QObject* parent = nullptr);

    const SearchTermTable& table() const { return m_table; }
    void setTable(SearchTermTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    SearchTermTable m_table;
};
