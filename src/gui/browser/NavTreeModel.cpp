/*
 * Presents a tree of numbered nodes as a Qt item model. Each index carries its node's number as
 * internal id, and nodeOf and indexOf translate between the two for the other methods. Node 0 is
 * the single top row. Children come in through loadChildren, which both fetchMore and reveal call,
 * while setTree replaces everything in one reset and makes older indexes invalid.
 */
#include "gui/browser/NavTreeModel.h"

NavTreeModel::NavTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void NavTreeModel::setTree(NavTree tree)
{
    beginResetModel();
    m_tree = std::move(tree);
    // Views asking for children while they hear of the reset are served once it is over.
    m_resetting = true;
    endResetModel();
    m_resetting = false;
}

int NavTreeModel::nodeOf(const QModelIndex& index) const
{
    // An index of another model, such as a proxy over this one, carries an id that means nothing
    // here.
    if (!index.isValid() || index.model() != this)
        return -1;
    return int(index.internalId());
}

QModelIndex NavTreeModel::indexOf(int node) const
{
    if (node < 0 || node >= m_tree.size())
        return {};
    // The row is the node's place among its siblings, which parent and index must agree on.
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
    // The root, node 0, and an invalid index both have no parent.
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

bool NavTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    const int node = nodeOf(parent);
    // The tree is asked rather than rowCount, which counts only the children added so far.
    return node >= 0 && parent.column() == 0 && m_tree.mayHaveChildren(node);
}

bool NavTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const int node = nodeOf(parent);
    return node >= 0 && !m_tree.node(node).loaded;
}

void NavTreeModel::fetchMore(const QModelIndex& parent)
{
    const int node = nodeOf(parent);
    if (node >= 0 && !m_resetting)
        loadChildren(node);
}

void NavTreeModel::loadChildren(int node)
{
    if (m_tree.node(node).loaded)
        return;
    auto children = m_tree.readChildren(node);
    if (!children) {
        m_tree.addChildren(node, {}); // asked once: the view does not ask again and again
        emit readFailed(children.error());
        return;
    }
    const int count = int(children.value().size());
    // Without children there are no rows to announce: the range would run from 0 to -1. Adding the
    // empty list still ends the asking.
    if (count == 0) {
        m_tree.addChildren(node, {});
        return;
    }
    // Views must hear of the rows before the tree changes. Three children give the range 0 to 2.
    beginInsertRows(indexOf(node), 0, count - 1);
    m_tree.addChildren(node, children.take());
    endInsertRows();
}

QModelIndex NavTreeModel::reveal(const QString& key)
{
    // Walks down from the root, loading each node before looking for the child that leads to key.
    // A negative node ends the walk and gives an invalid index.
    int node = 0;
    while (node >= 0 && m_tree.node(node).key != key) {
        loadChildren(node);
        node = m_tree.childTowards(node, key);
    }
    if (node >= 0) {
        // A failure here is only reported; the node was found, so its index is still returned.
        if (Status s = m_tree.settle(node); !s)
            emit readFailed(s.error);
    }
    return indexOf(node);
}

Result<NodeFilter> NavTreeModel::settledFilter(int node)
{
    // The caller gets this error in the result; readFailed is not emitted for it.
    if (Status s = m_tree.settle(node); !s)
        return Result<NodeFilter>::failure(s.error);
    return Result<NodeFilter>::success(m_tree.node(node).filter);
}
