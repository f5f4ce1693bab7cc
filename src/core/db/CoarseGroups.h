#pragma once

#include "core/db/SumGroups.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The groups of a coarser sum table made from finer groups met in an order that brings those
// of each coarse key together, in key order: no index and no sort, so that a spill derives
// its coarser tables in one pass over the finer one.
class CoarseGroups
{
public:
    // Adds a finer group into the coarser one whose names are parts (of the finer group's).
    void add(const SumGroup& fine, std::initializer_list<std::string_view> parts);
    std::vector<const SumGroup*> inKeyOrder() const;

private:
    std::deque<SumGroup> m_groups;
    std::string m_key; // reused for every group added
};
