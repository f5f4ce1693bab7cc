#pragma once

#include "core/stats/NavTree.h"

#include <QAbstractItemModel>
#include <QIcon>

// The navigation tree for a QTreeView: one column, the node texts, the key under KeyRole.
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

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    NavTree m_tree;
    QIcon m_icon;
};
