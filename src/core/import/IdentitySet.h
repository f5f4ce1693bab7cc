#pragma once

#include "core/db/EngineFailure.h"
#include "core/db/SqlStatement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
class LineSource;

// The identities of the lines an import appends to a file that had none, while the identity
// index is away: a hash of each identity in memory with the id of its line, so that a repeat is
// found without the index, and confirmed against the stored line, so that two identities of
// one hash stay two lines.
class IdentitySet
{
public:
    // The most lines the set takes within the import's memory bound: 2^21 slotCount of 12 bytes
    // (24 MiB), at most seven tenths full.
    static constexpr int64_t kMostLines = 1'400'000;

    explicit IdentitySet(sqlite3* handle);

    // SQLITE_OK once the statement that confirms a repeat is ready.
    int prepareStatus() const;

    // The id of the line of this import with line's identity: 0 when there is none, -1 when
    // the engine failed to confirm one (failure() says why).
    int64_t find(const LineSource& line);
    // Remembers the line last given to find() as stored under id; false once the set is full
    // or the id does not fit its slotCount, and the line is then not remembered.
    bool add(int64_t id);
    // Makes room for that many lines at once, so that the set does not grow (and briefly hold
    // two tables) on the way.
    void reserve(int64_t lines);
    // Whether one more line fits.
    bool full() const { return m_count >= m_mostLines; }

    const EngineFailure& failure() const { return m_failure; }

    // For tests: a smaller set, to reach its end with a few lines.
    void limitTo(int64_t lines) { m_mostLines = size_t(lines); }

private:
    uint64_t hashOf(const LineSource& line);
    bool sameAs(const LineSource& line, int64_t id);
    void grow();
    void rehash(size_t slotCount);
    size_t slotOf(uint64_t hash) const { return size_t(hash) & (m_ids.size() - 1); }

    std::vector<uint64_t> m_hashes;
    std::vector<uint32_t> m_ids; // 0: an empty slot
    size_t m_count = 0;
    size_t m_mostLines = size_t(kMostLines);
    uint64_t m_lastHash = 0;
    std::string m_key; // reused for every line
    SqlStatement m_same;
    EngineFailure m_failure;
};
