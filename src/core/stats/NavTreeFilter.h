#pragma once

#include "core/stats/NavTree.h"

#include <QStringView>

#include <cstdint>
#include <vector>

// The most rows of the sums a search shows, so that a text found everywhere stays quick.
inline constexpr int64_t kSearchRows = 20'000;

// Which nodes of the tree a typed search text leaves in view: every node whose text contains
// it, letter case ignored, and the ancestors that lead to it. The root always stays, so the
// whole account remains one click away; an empty text keeps every node.
std::vector<bool> nodesShown(const NavTree& tree, QStringView typed);

namespace SQLite {
class Database;
}

// The tree a search shows, read from the database: the nodes whose text may contain typed
// (the engine's LIKE folds ASCII letters; nodesShown then judges every text) and their
// ancestors, at most limit rows of the sums. An empty text gives the lazy tree of
// openNavTree.
struct NavSearch
{
    NavTree tree;
    bool complete = true; // false when more matches were left out than limit
};
Result<NavSearch> searchNavTree(SQLite::Database& db, const QString& rootText, QStringView typed,
                                int64_t limit = kSearchRows);
