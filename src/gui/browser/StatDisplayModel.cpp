#include "gui/browser/StatDisplayModel.h"

#include "core/stats/FigureColumns.h"

#include <QFont>

using namespace Qt::StringLiterals;

StatDisplayModel::StatDisplayModel(QObject* parent) : QIdentityProxyModel(parent) {}

void StatDisplayModel::setComparison(const GridComparison& comparison, const QString& otherCaption)
{
    m_comparison = comparison;
    m_otherCaption = otherCaption;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ToolTipRole, ChangeRole, ToneRole});
}

bool StatDisplayModel::isSummary(const QModelIndex& index) const
{
    return index.row() == rowCount() - 1;
}

const ComparedFigure* StatDisplayModel::figureAt(const QModelIndex& index) const
{
    if (m_comparison.isEmpty() || !figureColumn(index.column()))
        return nullptr;
    const ComparedRow* row = nullptr;
    if (isSummary(index))
        row = &m_comparison.summary();
    else if (index.row() < rowCount() - 2) // above the blank row
        row = m_comparison.row(index.siblingAtColumn(0).data().toString());
    return row ? &(*row)[size_t(index.column())] : nullptr;
}

QVariant StatDisplayModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::FontRole:
        if (isSummary(index)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::ToolTipRole:
        if (const ComparedFigure* f = figureAt(index))
            return u"%1: %2"_s.arg(m_otherCaption, f->other);
        break;
    case ChangeRole:
        if (const ComparedFigure* f = figureAt(index))
            return f->change;
        return {};
    case ToneRole:
        if (const ComparedFigure* f = figureAt(index))
            return int(f->tone);
        return {};
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}
