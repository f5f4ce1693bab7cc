#include "gui/browser/NavTreeModel.h"

NavTreeModel::NavTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void NavTreeModel::setTree(NavTree tree)
{
    beginResetModel();
    m_tree = std::move(tree);
    endResetModel();
}

int NavTreeModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    return int(index.internalId());
}

QModelIndex NavTreeModel::indexOf(int node) const
{
    if (node < 0 || node >= m_tree.size())
        return {};
    return createIndex(m_tree.node(node).row, 0, quintptr(node));
}

QModelIndex NavTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? indexOf(0) : QModelIndex();
    const NavNode& p = m_tree.node(nodeOf(parent));
    if (row >= int(p.children.size()))
        return {};
    return indexOf(p.children[size_t(row)]);
}

QModelIndex NavTreeModel::parent(const QModelIndex& child) const
{
    const int node = nodeOf(child);
    return node > 0 ? indexOf(m_tree.node(node).parent) : QModelIndex();
}

int NavTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    return int(m_tree.node(nodeOf(parent)).children.size());
}

int NavTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant NavTreeModel::data(const QModelIndex& index, int role) const
{
    const int node = nodeOf(index);
    if (node < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_tree.node(node).text;
    case Qt::DecorationRole:
        return m_icon.isNull() ? QVariant() : QVariant(m_icon);
    case KeyRole:
        return m_tree.node(node).key;
    default:
        return {};
    }
}
