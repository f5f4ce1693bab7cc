#pragma once

#include "core/db/Result.h"

#include <QGroupBox>

namespace SQLite {
class Database;
}
class BrowseState;
class NavTree;
class NavTreeFilterModel;
class NavTreeModel;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTreeView;

// The navigation tree with its search above it: shows the browsing state's node and tells
// the state which node the user chose.
class TreePane : public QGroupBox
{
    Q_OBJECT
public:
    explicit TreePane(BrowseState& state, QWidget* parent = nullptr);

    // The database's tree, rootText at its root; on a failure the root alone.
    Status fillTree(SQLite::Database& db, const QString& rootText);
    const NavTree& tree() const;
    // Chooses the node of the tree's index; false when there is no such node.
    Status chooseNode(int node);
    // Marks the browsing state's node where the tree shows it.
    void showNode();
    // Reads the tree's nodes on the way to the node of key, so that the tree can find it.
    void reveal(const QString& key);

    QTreeView* treeView() const { return m_tree; }
    // The pane's controls in the order Tab walks them.
    QList<QWidget*> tabOrder() const;

private:
    void connectSearch();
    // The database's tree, or the nodes the search text finds.
    Status readTree();
    // Keeps in the tree the nodes whose text contains text, and their ancestors.
    void searchTree(const QString& text);
    void expandTree();
    // The tree's node of an index of the view, and back; the view shows the search's nodes.
    int nodeAt(const QModelIndex& viewIndex) const;
    QModelIndex viewIndexOf(int node) const;
    // The tree's index of the state's node, read when it was not yet; -1 when there is none.
    int shownNode();

    BrowseState& m_state;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchNote = nullptr; // says when a search shows only part of what it found
    QTreeView* m_tree = nullptr;
    NavTreeModel* m_treeModel = nullptr;
    NavTreeFilterModel* m_treeFilter = nullptr;
    SQLite::Database* m_db = nullptr;
    QString m_rootText;
    // The text the tree was last read for, and whether that read found every match: a longer
    // text holding it finds only nodes among them.
    QString m_readFor;
    bool m_readWhole = false;
};
