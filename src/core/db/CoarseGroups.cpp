/*
 * Folds a run of finer groups into coarser ones, comparing each key only with the last group's.
 * Input must keep equal coarse keys adjacent, or one key would get two groups.
 */
#include "core/db/CoarseGroups.h"

void CoarseGroups::add(const SumGroup& fine, std::initializer_list<std::string_view> parts)
{
    SumGroup::makeKey(m_key, parts);
    if (m_groups.empty() || m_groups.back().key() != m_key) {
        SumGroup& g = m_groups.emplace_back();
        g.setNames(m_key, parts);
        g.first = fine.first;
        g.figures.merge(fine.figures);
        return;
    }
    SumGroup& g = m_groups.back();
    // The spelling first met names the group.
    if (fine.first < g.first) {
        // A fine group with first 3 arriving after one with 7 takes over the spelling.
        g.respell(parts);
        g.first = fine.first;
    }
    g.figures.merge(fine.figures);
}

std::vector<const SumGroup*> CoarseGroups::inKeyOrder() const
{
    std::vector<const SumGroup*> out;
    out.reserve(m_groups.size());
    for (const SumGroup& g : m_groups)
        out.push_back(&g);
    return out;
}
