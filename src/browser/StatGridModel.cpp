/*
 * Offers a StatGrid to Qt's views with the row numbers shifted by one: model row 0 is grid row 1,
 * and grid row 0 answers as the horizontal header. setGrid swaps the whole grid inside a model
 * reset, so views drop the indexes they held. Texts and colours are read from the grid at each
 * request.
 */
#include "browser/StatGridModel.h"

#include <QColor>

StatGridModel::StatGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatGridModel::setGrid(StatGrid grid)
{
    beginResetModel();
    m_grid = std::move(grid);
    endResetModel();
}

int StatGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, as a table model requires; an empty grid counts 0 rows, not
    // -1.
    return parent.isValid() ? 0 : std::max(m_grid.rows() - 1, 0);
}

int StatGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.cols();
}

static QColor toColor(Rgb rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

QVariant StatGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int r = index.row() + 1;
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.text(r, c);
    case Qt::ForegroundRole:
        return toColor(m_grid.effectiveColor(r, c));
    case Qt::TextAlignmentRole:
        // The group names read left and top; the figures line up on the right.
        return c == 0 ? int(Qt::AlignLeft | Qt::AlignTop) : int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StatGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.cols())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_grid.text(0, section);
    return {};
}
