#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// What whoever started an import may ask of it while it runs on another thread: to stop it, so
// that nothing of the report stays, and to hear how far the storing of the lines held after
// the last one read has got.
struct ImportWatch
{
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(int64_t stored, int64_t held)> storing;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};
