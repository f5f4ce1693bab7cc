#pragma once

#include "core/db/BatchHandOff.h"
#include "core/db/SumGroups.h"

#include <cstddef>
#include <memory>
#include <vector>

// The merged groups of one sum table handed from the thread that merges the sorted runs to the
// one that writes them (or merges further), in batches, at most a few waiting: the merge reads
// and compares while the engine inserts.
class MergedGroups
{
public:
    using Batch = std::vector<SumGroup>;

    explicit MergedGroups(size_t batchGroups = 4096) : m_batchGroups(batchGroups) {}

    // The merging side: a group for the writer; false once the writer gave up.
    bool put(const SumGroup& group);
    // The merging side: no more groups.
    void close() { m_handOff.close(); }

    // The writing side: the next batch, or nullptr once the merge closed and all were taken.
    std::unique_ptr<Batch> take() { return m_handOff.take(); }
    // The writing side: no more batches are wanted (the writer failed).
    void abandon() { m_handOff.abandon(); }

private:
    const size_t m_batchGroups;
    BatchHandOff<Batch> m_handOff;
};
