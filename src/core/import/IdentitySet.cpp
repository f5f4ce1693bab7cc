/*
 * Recognises repeated identities with an open-addressing hash table that keeps hashes and line ids
 * in two parallel arrays. find() hashes the line, walks the table from that hash's slot and
 * queries the stored line for each entry whose hash is equal. add() files an id under the hash the
 * last find() left in m_lastHash, so it must follow the find() for the same line. Growth doubles
 * the table and places its entries anew.
 */
#include "core/import/IdentitySet.h"

#include "core/db/Columns.h"
#include "core/import/LineStore.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

// kCreativeId is a position in this list, and sameSql() and sameAs() number parameters ?2 to ?8 by
// its order, so a change here must keep them in step.
constexpr std::array<const char*, 7> kIdentity = {"Campaign",   "Adgroup",    "KeyWord",   "kwType",
                                                  "AdwordsTyp", "CreativeId", "GoogleDate"};
constexpr size_t kCreativeId = 5;

const std::array<int, 7>& identityColumns()
{
    static const std::array<int, 7> columns = [] {
        std::array<int, 7> c{};
        for (size_t i = 0; i < kIdentity.size(); ++i)
            c[i] = *columnIndex(QLatin1StringView(kIdentity[i]));
        return c;
    }();
    return columns;
}

// The stored line of that id, if its identity is the bound one: the columns' own collations
// (NOCASE for the names) and numeric equality decide, as they do for the unique index.
std::string sameSql()
{
    std::string sql = "SELECT 1 FROM tblGoogleDays WHERE GoogleDayId = ?1";
    int p = 2;
    for (const char* c : kIdentity)
        sql += std::string(" AND ") + c + " = ?" + std::to_string(p++);
    return sql;
}

// A power of two, because slotOf() masks with the size minus one. These slots take 716 lines; the
// 717th doubles them, as 7170 > 7168.
constexpr size_t kFirstSlots = 1024;

} // namespace

IdentitySet::IdentitySet(sqlite3* handle)
    : m_hashes(kFirstSlots), m_ids(kFirstSlots), m_same(handle, sameSql())
{
}

int IdentitySet::prepareStatus() const
{
    return m_same.ok() ? 0 : m_same.failure().code;
}

// Equal identities hash alike: the names with their ASCII letters folded as NOCASE folds them,
// the creative's number by its value, the day as written.
uint64_t IdentitySet::hashOf(const LineSource& line)
{
    m_key.clear();
    const std::array<int, 7>& columns = identityColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i == kCreativeId) {
            double n = line.number(columns[i]);
            if (n == 0)
                n = 0; // -0 and 0 are one value
            char bytes[sizeof n];
            std::memcpy(bytes, &n, sizeof n);
            m_key.append(bytes, sizeof n);
            continue;
        }
        for (const char c : line.text(columns[i]))
            m_key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        // The closing zero keeps neighbouring texts apart: without it "ab", "c" would give the
        // same key as "a", "bc".
        m_key += '\0';
    }
    return std::hash<std::string_view>{}(m_key);
}

bool IdentitySet::sameAs(const LineSource& line, int64_t id)
{
    m_same.reset();
    m_same.bindInt64(1, id);
    int p = 2;
    for (const int c : identityColumns())
        line.bind(m_same, p++, c);
    const bool same = m_same.step();
    // Copied before the reset below. It is not cleared by a later success, so after one failure
    // find() returns -1 whenever it reaches a comparison.
    if (!m_same.ok())
        m_failure = m_same.failure();
    m_same.reset();
    return same;
}

int64_t IdentitySet::find(const LineSource& line)
{
    m_lastHash = hashOf(line);
    for (size_t s = slotOf(m_lastHash);; s = (s + 1) & (m_ids.size() - 1)) {
        // Entries are never removed, so an empty slot ends the search: add() would have used it
        // before going further.
        if (m_ids[s] == 0)
            return 0;
        if (m_hashes[s] != m_lastHash)
            continue;
        const bool same = sameAs(line, m_ids[s]);
        if (m_failure.code != 0)
            return -1;
        if (same)
            return m_ids[s];
    }
}

bool IdentitySet::add(int64_t id)
{
    // Zero marks an empty slot and ids are kept in 32 bits, so neither 0 nor a larger id can be
    // held.
    if (full() || id <= 0 || id > int64_t(UINT32_MAX))
        return false;
    if ((m_count + 1) * 10 > m_ids.size() * 7)
        grow();
    size_t s = slotOf(m_lastHash);
    while (m_ids[s] != 0)
        s = (s + 1) & (m_ids.size() - 1);
    m_hashes[s] = m_lastHash;
    m_ids[s] = uint32_t(id);
    ++m_count;
    return true;
}

void IdentitySet::reserve(int64_t lines)
{
    size_t slotCount = m_ids.size();
    // The same limit as in add(): 1,400,000 lines stop at 2^21 slots, since 14,000,000 is below
    // 14,680,064.
    while (size_t(std::min<int64_t>(lines, kMostLines)) * 10 > slotCount * 7)
        slotCount *= 2;
    if (slotCount > m_ids.size())
        rehash(slotCount);
}

void IdentitySet::grow()
{
    rehash(m_ids.size() * 2);
}

void IdentitySet::rehash(size_t slotCount)
{
    std::vector<uint64_t> hashes(slotCount);
    std::vector<uint32_t> ids(slotCount);
    std::swap(hashes, m_hashes);
    std::swap(ids, m_ids);
    // A slot depends on the table size, so each entry is placed again from its kept hash, without
    // reading the line or the database.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == 0)
            continue;
        size_t s = slotOf(hashes[i]);
        while (m_ids[s] != 0)
            s = (s + 1) & (m_ids.size() - 1);
        m_hashes[s] = hashes[i];
        m_ids[s] = ids[i];
    }
}
