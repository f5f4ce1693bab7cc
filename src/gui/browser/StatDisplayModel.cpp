/*
 * Dresses the statistics grid on its way from the grid model to the sort: data() answers a few
 * roles itself and passes the rest to the source. What a row is follows from its position, with
 * the summary last, the blank row before it and the groups above. The tool tip, ChangeRole and
 * ToneRole share one lookup, figureAt(), into the comparison that setComparison() stored.
 */
#include "gui/browser/StatDisplayModel.h"

#include "core/stats/FigureColumns.h"
#include "core/stats/StatColumn.h"
#include "gui/browser/StatGridModel.h"

#include <QFont>

using namespace Qt::StringLiterals;

StatDisplayModel::StatDisplayModel(QObject* parent) : QIdentityProxyModel(parent) {}

void StatDisplayModel::setComparison(const GridComparison& comparison, const QString& otherCaption)
{
    m_comparison = comparison;
    m_otherCaption = otherCaption;
    // Without cells there is no last index to name, so nothing is signalled. The three roles are
    // the ones that read the comparison.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ToolTipRole, ChangeRole, ToneRole});
}

bool StatDisplayModel::isSummary(const QModelIndex& index) const
{
    return index.row() == rowCount() - 1;
}

int StatDisplayModel::codingOf(const QModelIndex& index) const
{
    if (index.row() == rowCount() - 2)
        return int(StatGridModel::Coding::None);
    // Asked of the base class, so the request goes to the grid model and not back into this
    // class's data().
    return QIdentityProxyModel::data(index, StatGridModel::CodingRole).toInt();
}

QString StatDisplayModel::codingTip(const QModelIndex& index) const
{
    const auto coding = StatGridModel::Coding(codingOf(index));
    if (coding == StatGridModel::Coding::None)
        return {};
    // Read past data(), which would put the arrow in front of the figure.
    const QString roi =
        QIdentityProxyModel::data(index.siblingAtColumn(column(StatColumn::Roi))).toString();
    return coding == StatGridModel::Coding::Loss
               ? tr("Loses money: the conversion value is below the cost (ROI %1).").arg(roi)
               : tr("Earns its cost: the conversion value is not below the cost (ROI %1).")
                     .arg(roi);
}

const ComparedFigure* StatDisplayModel::figureAt(const QModelIndex& index) const
{
    if (m_comparison.isEmpty() || !figureColumn(index.column()))
        return nullptr;
    const ComparedRow* row = nullptr;
    // With six rows, row 5 is the summary, row 4 is blank and rows 0 to 3 are groups, looked up by
    // the name in column 0 and not by row number.
    if (isSummary(index))
        row = &m_comparison.summary();
    else if (index.row() < rowCount() - 2) // above the blank row
        row = m_comparison.row(index.siblingAtColumn(0).data().toString());
    return row ? &(*row)[size_t(index.column())] : nullptr;
}

QVariant StatDisplayModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // Only the displayed text gets the arrow; SortRole still reaches the grid model, which
        // parses the bare figure.
        if (index.column() == column(StatColumn::Roi)) {
            const QString roi = QIdentityProxyModel::data(index, role).toString();
            switch (StatGridModel::Coding(codingOf(index))) {
            case StatGridModel::Coding::Gain:
                return QString(u"\u25B2 "_s + roi);
            case StatGridModel::Coding::Loss:
                return QString(u"\u25BC "_s + roi);
            case StatGridModel::Coding::None:
                return roi;
            }
        }
        break;
    case Qt::FontRole:
        if (isSummary(index)) {
            // Only the weight is set, so the view's own family and size stay in force.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::ToolTipRole:
        if (const QString tip = index.column() == 0 ? codingTip(index) : QString(); !tip.isEmpty())
            return tip;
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
