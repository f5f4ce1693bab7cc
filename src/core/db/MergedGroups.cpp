#include "core/db/MergedGroups.h"

namespace {

constexpr size_t kBatchGroups = 4096;
constexpr size_t kWaitingBatches = 3;

} // namespace

bool MergedGroups::put(const SumGroup& group)
{
    m_filling->push_back(group);
    if (m_filling->size() < kBatchGroups)
        return true;
    hand();
    std::lock_guard lock(m_mutex);
    return !m_abandoned;
}

void MergedGroups::hand()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.size() < kWaitingBatches || m_abandoned; });
    if (m_abandoned) {
        m_filling->clear();
        return;
    }
    m_waiting.push_back(std::move(m_filling));
    m_filling = std::make_unique<Batch>();
    m_filling->reserve(kBatchGroups);
    m_changed.notify_all();
}

void MergedGroups::close()
{
    if (!m_filling->empty())
        hand();
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

std::unique_ptr<MergedGroups::Batch> MergedGroups::take()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed; });
    if (m_waiting.empty())
        return nullptr;
    std::unique_ptr<Batch> b = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_changed.notify_all();
    return b;
}

void MergedGroups::abandon()
{
    std::lock_guard lock(m_mutex);
    m_abandoned = true;
    m_waiting.clear();
    m_changed.notify_all();
}
