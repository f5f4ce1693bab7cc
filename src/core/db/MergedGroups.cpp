/*
 * Fills one batch at a time; an abandoned hand-off shows only then.
 */
#include "core/db/MergedGroups.h"

bool MergedGroups::put(const SumGroup& group)
{
    Batch& b = m_handOff.filling();
    b.push_back(group);
    return b.size() < m_batchGroups || m_handOff.hand();
}
