#pragma once

#include "core/db/Result.h"
#include "core/stats/NodeFilter.h"

#include <QString>

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// One node of the navigation tree: its key (level digit, "-", path text), its label and the
// filter every consumer of the node reads.
struct NavNode
{
    QString key;
    QString text;
    NodeFilter filter;
    int parent = -1;           // index into NavTree::nodes(), -1 for the root
    int row = 0;               // position among its siblings
    std::vector<int> children; // indexes into NavTree::nodes(), in display order
};

// The whole navigation tree as data; node 0 is the root.
class NavTree
{
public:
    explicit NavTree(const QString& rootText = {});

    const std::vector<NavNode>& nodes() const { return m_nodes; }
    const NavNode& node(int i) const { return m_nodes[size_t(i)]; }
    int size() const { return int(m_nodes.size()); }
    int find(const QString& key) const; // -1 when no node has this key

    int add(int parent, QString text, NodeFilter filter);
    void reserve(int nodes) { m_nodes.reserve(size_t(nodes)); }
    // For a tree built in one go: append() makes nodes without linking them to their parents,
    // linkChildren() then gives every node its children and row with one allocation per parent.
    int append(int parent, QString text, NodeFilter filter);
    void linkChildren();
    // Makes a node and everything below it compare trimmed values; parents come first.
    void setPaddedValues(int node);

private:
    std::vector<NavNode> m_nodes;
};

// Builds the tree of tblGoogleDays from one ordered query: campaigns, ad groups, the search and
// content side of every ad group, every keyword of the ad group under the search side and its
// keyword types. Siblings follow the engine's case-blind order of their trimmed values; values
// equal after trimming, ignoring letter case, make one node.
Result<NavTree> buildNavTree(SQLite::Database& db, const QString& rootText);

// The node of the tree that asked names (by its key's values, ignoring letter case), as the
// tree would hold it, found with indexed look-ups instead of building the whole tree; nullopt
// when the tree has no such node.
Result<std::optional<NodeFilter>> findTreeNode(SQLite::Database& db, const NodeFilter& asked);

// The engine's NOCASE order of two texts: ASCII letters folded, then UTF-8 byte order.
bool nocaseLess(const QString& a, const QString& b);
int nocaseCompare(const QByteArray& a, const QByteArray& b);
