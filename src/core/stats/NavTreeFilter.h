#pragma once

#include "core/stats/NavTree.h"

#include <QStringView>

#include <vector>

// Which nodes of the tree a typed search text leaves in view: every node whose text contains
// it, letter case ignored, and the ancestors that lead to it. The root always stays, so the
// whole account remains one click away; an empty text keeps every node.
std::vector<bool> nodesShown(const NavTree& tree, QStringView typed);
