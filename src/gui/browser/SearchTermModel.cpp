/*
 * Hands a finished table to Qt views, reading text, sort value, alignment and font from it
 * whenever a view asks. A new table comes in as a full reset, so indexes and selections from
 * before do not carry over.
 */
#include "gui/browser/SearchTermModel.h"

#include "gui/browser/StatGridModel.h"

#include <QFont>

SearchTermModel::SearchTermModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchTermModel::setTable(SearchTermTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int SearchTermModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int SearchTermModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns().size());
}

QVariant SearchTermModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int r = index.row();
    const TermColumn c = m_table.columns()[index.column()];
    // Relies on the order of the enum: columns up to AddedExcluded are text, later ones figures.
    // The place of a new column there decides its alignment and its sort value.
    const bool name = c <= TermColumn::AddedExcluded;
    switch (role) {
    case Qt::DisplayRole:
        return m_table.cellText(r, c);
    case StatGridModel::SortRole:
        if (r == m_table.summaryRow())
            return {};
        // Figures are given as values, since as text 10 would sort before 9.
        return name ? QVariant(m_table.cellText(r, c)) : QVariant(m_table.figure(r, c));
    case Qt::TextAlignmentRole:
        return int((name ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (r == m_table.summaryRow()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant SearchTermModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range is checked before the columns are indexed below; row headers keep the base class's
    // numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.headerText(m_table.columns()[section]);
    return {};
}
