#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Batches handed from one thread that fills them to another that uses them, in order, with at
// most a few waiting so that the memory stays bounded; used batches come back to be filled
// again. Batch has clear() and empty().
template <class Batch> class BatchHandOff
{
public:
    explicit BatchHandOff(size_t waiting = 3) : m_maxWaiting(waiting) {}

    // The filling side: the batch being filled.
    Batch& filling() { return *m_filling; }
    // The filling side: hands the filling batch over, waiting while enough wait; false once
    // the using side gave up (what was filled is dropped).
    bool hand()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.size() < m_maxWaiting || m_abandoned; });
        if (m_abandoned) {
            m_filling->clear();
            return false;
        }
        m_waiting.push_back(std::move(m_filling));
        ++m_handed;
        m_filling = takeFree();
        m_changed.notify_all();
        return true;
    }
    // The filling side: hands what is filled and waits until every batch handed is used.
    void flush()
    {
        if (!m_filling->empty())
            hand();
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_used == m_handed || m_abandoned; });
    }
    // The filling side: hands what is filled; no more batches come.
    void close()
    {
        if (!m_filling->empty())
            hand();
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    // The using side: the next batch, or nullptr once closed and every batch taken.
    std::unique_ptr<Batch> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed || m_abandoned; });
        if (m_waiting.empty() || m_abandoned)
            return nullptr;
        std::unique_ptr<Batch> b = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_changed.notify_all();
        return b;
    }
    // The using side: done with a batch taken.
    void used(std::unique_ptr<Batch> batch)
    {
        batch->clear();
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(batch));
        ++m_used;
        m_changed.notify_all();
    }
    // Either side: no more batches are used; those waiting are dropped.
    void abandon()
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_used += m_waiting.size();
        m_waiting.clear();
        m_changed.notify_all();
    }

private:
    // With the mutex held.
    std::unique_ptr<Batch> takeFree()
    {
        if (m_free.empty())
            return std::make_unique<Batch>();
        std::unique_ptr<Batch> b = std::move(m_free.back());
        m_free.pop_back();
        return b;
    }

    const size_t m_maxWaiting;
    std::unique_ptr<Batch> m_filling = std::make_unique<Batch>();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Batch>> m_waiting;
    std::vector<std::unique_ptr<Batch>> m_free;
    uint64_t m_handed = 0, m_used = 0;
    bool m_closed = false;
    bool m_abandoned = false;
};
