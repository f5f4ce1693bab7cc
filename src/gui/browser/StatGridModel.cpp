#include "gui/browser/StatGridModel.h"

#include "core/stats/NumberText.h"

#include "gui/browser/GridColors.h"

#include <QGuiApplication>

StatGridModel::StatGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_palette(QGuiApplication::palette())
{
}

void StatGridModel::setTable(StatTable table)
{
    if (table.rowCount() != m_table.rowCount()) {
        beginResetModel();
        m_table = std::move(table);
        endResetModel();
        return;
    }
    m_table = std::move(table);
    allChanged();
    emit headerDataChanged(Qt::Horizontal, 0, kStatColumns - 1);
}

void StatGridModel::setColorGrid(bool on)
{
    if (std::exchange(m_colorGrid, on) != on)
        allChanged(); // colours, and the cues that stand beside them
}

void StatGridModel::setPalette(const QPalette& palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    allChanged({Qt::ForegroundRole});
}

StatGridModel::Coding StatGridModel::coding(int row) const
{
    switch (m_table.rowColor(row, m_colorGrid)) {
    case kRgbRed:
        return Coding::Loss;
    case kRgbGreen:
        return Coding::Gain;
    default:
        return Coding::None;
    }
}

void StatGridModel::allChanged(const QList<int>& roles)
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kStatColumns - 1), roles);
}

int StatGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int StatGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kStatColumns;
}

QVariant StatGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int r = index.row();
    const auto c = StatColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_table.cellText(r, c);
    case Qt::ForegroundRole:
        // Rows without a coding keep the palette's text colour, whatever the theme.
        switch (coding(r)) {
        case Coding::Gain:
            return GridColors::gain(m_palette);
        case Coding::Loss:
            return GridColors::loss(m_palette);
        case Coding::None:
            return {};
        }
        return {};
    case CodingRole:
        return int(coding(r));
    case SortRole:
        // Figures no report gave go last, as the blank and summary rows do.
        if (r >= m_table.blankRow() || !m_table.isKnown(r, c))
            return {};
        return c == StatColumn::Group ? QVariant(m_table.cellText(r, c))
                                      : QVariant(NumberText::value(m_table.cellText(r, c)));
    case Qt::TextAlignmentRole:
        // Names read from the left, figures line up on the right, all on one middle line.
        return int((c == StatColumn::Group ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StatGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kStatColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.headerText(StatColumn(section));
    return {};
}
