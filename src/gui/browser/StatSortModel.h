#pragma once

#include <QSortFilterProxyModel>

// The statistics grid sorted by a header click: names case-blind in the tree's order, figures
// by their values ("9" before "10"). Rows without a sort value (the blank row and the summary)
// stay last, in their order, whichever way the sort runs; equal cells keep the grid's order.
class StatSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit StatSortModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
