#pragma once

#include "import/ReportLine.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

// Visits every element below root in document order, without recursion, so that a deeply
// nested file cannot exhaust the stack.
template <typename Visit> void forEachElement(const pugi::xml_node& root, Visit&& visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element)
            visit(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
}

inline bool isNamed(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The line a "row" element holds, its values kept in values.
inline ReportLine reportLine(const pugi::xml_node& row, int64_t lineNumber,
                             std::vector<ReportValue>& values)
{
    values.clear();
    for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute())
        values.push_back({a.name(), a.value()});
    return {values, lineNumber};
}
