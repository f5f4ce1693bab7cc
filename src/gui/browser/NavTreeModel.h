#pragma once

#include "core/stats/NavTree.h"

#include <QAbstractItemModel>
#include <QIcon>

// The navigation tree for a QTreeView: one column, the node texts, the key under KeyRole. A
// lazy tree's children are read when the view first asks for them (fetchMore).
class NavTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1
    };

    explicit NavTreeModel(QObject* parent = nullptr);

    void setTree(NavTree tree);
    const NavTree& tree() const { return m_tree; }
    void setNodeIcon(const QIcon& icon) { m_icon = icon; }

    int nodeOf(const QModelIndex& index) const; // -1 for an invalid index
    QModelIndex indexOf(int node) const;
    // Reads the nodes on the way to the node of key; its index, invalid when there is none.
    QModelIndex reveal(const QString& key);
    // The node's filter, made final first (see NavTree::settle).
    Result<NodeFilter> settledFilter(int node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The children of a node could not be read.
    void readFailed(const QString& error);

private:
    void loadChildren(int node);

    NavTree m_tree;
    QIcon m_icon;
    bool m_resetting = false; // the reset's own signal is under way
};
