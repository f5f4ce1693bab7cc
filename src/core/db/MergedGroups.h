#pragma once

#include "core/db/SumGroups.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The merged groups of one sum table handed from the thread that merges the sorted runs to the
// one that writes them, in batches, at most a few waiting: the merge reads and compares while
// the engine inserts.
class MergedGroups
{
public:
    using Batch = std::vector<SumGroup>;

    // The merging side: a group for the writer; false once the writer gave up.
    bool put(const SumGroup& group);
    // The merging side: no more groups.
    void close();

    // The writing side: the next batch, or nullptr once the merge closed and all were taken.
    std::unique_ptr<Batch> take();
    // The writing side: no more batches are wanted (the writer failed).
    void abandon();

private:
    void hand(); // with the filling batch full or at the end

    std::unique_ptr<Batch> m_filling = std::make_unique<Batch>();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Batch>> m_waiting;
    bool m_closed = false;
    bool m_abandoned = false;
};
