#pragma once

#include "core/db/Result.h"
#include "core/stats/NodeFilter.h"

#include <QHash>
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
    bool loaded = true;        // children holds every child (a lazy tree reads them on demand)
    // Whether filter.paddedValues is known: a lazy tree lists its campaigns without reading
    // their lines' spellings, and settles a campaign when it is opened or chosen.
    bool settled = true;
};

// A node's child as the database lists it.
struct NavChild
{
    QString text;
    NodeFilter filter;
};

// The navigation tree as data; node 0 is the root. A tree read from the sums holds only the
// nodes asked for so far: a node's children are read when they are first needed, so that a
// tree of millions of keywords costs what is shown of it.
class NavTree
{
public:
    explicit NavTree(const QString& rootText = {});

    const std::vector<NavNode>& nodes() const { return m_nodes; }
    const NavNode& node(int i) const { return m_nodes[size_t(i)]; }
    int size() const { return int(m_nodes.size()); }
    // Among the nodes read so far; -1 when none has this key.
    int find(const QString& key) const;

    int add(int parent, QString text, NodeFilter filter);
    void reserve(int nodes) { m_nodes.reserve(size_t(nodes)); }
    // For a tree built in one go: append() makes nodes without linking them to their parents,
    // linkChildren() then gives every node its children and row with one allocation per parent.
    int append(int parent, QString text, NodeFilter filter);
    void linkChildren();
    // Makes a node and everything below it compare trimmed values; parents come first.
    void setPaddedValues(int node);

    // Makes a tree of the root alone lazy: the children of its nodes are read from db when
    // they are first asked for.
    void setSource(SQLite::Database* db);
    // Whether the node has children, or may have once they are read.
    bool mayHaveChildren(int node) const;
    // Makes the node's filter final: whether a stored spelling of its name carries blanks.
    Status settle(int node);
    // The children of a node not yet loaded, read from the source, the node settled first;
    // nothing is added.
    Result<std::vector<NavChild>> readChildren(int node);
    // Adds the children readChildren() gave and marks the node loaded.
    void addChildren(int node, std::vector<NavChild> children);
    Status loadChildren(int node);
    // Reads every node: for tests and small files, never for the window.
    Status loadAll();
    // The child of node on the way to the node of key (itself or an ancestor), -1 when none.
    int childTowards(int node, const QString& key) const;
    // Reads the nodes on the path to key and settles the node; its index, -1 when the tree has
    // no such node.
    Result<int> reveal(const QString& key);

private:
    std::vector<NavNode> m_nodes;
    QHash<QString, int> m_byKey;
    SQLite::Database* m_source = nullptr;
};

// The whole tree of tblGoogleDays, every node read: campaigns, ad groups, the search and
// content side of every ad group, every keyword of the ad group under the search side and its
// keyword types. Siblings follow the engine's case-blind order of their trimmed values; values
// equal after trimming, ignoring letter case, make one node.
Result<NavTree> buildNavTree(SQLite::Database& db, const QString& rootText);

// The same tree as the window holds it: the root and its campaigns read, the rest read from
// the sums as nodes are opened (the whole tree when the sums are being rebuilt).
Result<NavTree> openNavTree(SQLite::Database& db, const QString& rootText);

// The node of the tree that asked names (by its key's values, ignoring letter case), as the
// tree would hold it, found with indexed look-ups instead of building the whole tree; nullopt
// when the tree has no such node.
Result<std::optional<NodeFilter>> findTreeNode(SQLite::Database& db, const NodeFilter& asked);

// The engine's NOCASE order of two texts: ASCII letters folded, then UTF-8 byte order.
bool nocaseLess(const QString& a, const QString& b);
int nocaseCompare(const QByteArray& a, const QByteArray& b);
