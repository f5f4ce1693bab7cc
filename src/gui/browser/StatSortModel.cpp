#include "gui/browser/StatSortModel.h"

#include "core/stats/GridSort.h"
#include "gui/browser/StatGridModel.h"

StatSortModel::StatSortModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(StatGridModel::SortRole);
}

bool StatSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool pinnedA = !a.isValid(), pinnedB = !b.isValid();
    if (pinnedA || pinnedB) {
        // A descending sort asks with the two rows swapped; pinned rows go last either way.
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        const QModelIndex& first = ascending ? left : right;
        const QModelIndex& second = ascending ? right : left;
        const bool firstPinned = !first.data(sortRole()).isValid();
        const bool secondPinned = !second.data(sortRole()).isValid();
        if (firstPinned && secondPinned)
            return first.row() < second.row();
        return secondPinned;
    }
    // Names of any column (a term, its match type) sort as names, figures by value.
    if (left.column() == 0 || a.typeId() == QMetaType::QString)
        return GridSort::compareNames(a.toString(), b.toString()) < 0;
    return a.toDouble() < b.toDouble();
}
