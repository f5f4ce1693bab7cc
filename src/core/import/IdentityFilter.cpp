#include "core/import/IdentityFilter.h"

#include "core/db/Columns.h"
#include "core/db/Schema.h"
#include "core/import/LineStore.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr int kBitsPerLine = 10;
constexpr int kProbes = 7; // the fewest misses for ten bits a line
constexpr size_t kFewestBits = size_t(1) << 16;
constexpr size_t kMostBits = size_t(1) << 27; // 16 MiB

// A second, independent hash from the first, for the probes after the first.
uint64_t mixed(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h | 1;
}

} // namespace

IdentityFilter::IdentityFilter(int64_t expectedLines)
{
    size_t bits = kFewestBits;
    while (bits < kMostBits && double(bits) < double(expectedLines) * kBitsPerLine)
        bits *= 2;
    resize(bits);
}

void IdentityFilter::resize(size_t bits)
{
    m_words.assign(std::max<size_t>(bits / 64, 1), 0);
    m_mask = m_words.size() * 64 - 1;
}

// Equal identities hash alike: the names with their ASCII letters folded as NOCASE folds them,
// the creative's number by its value, the day as written.
uint64_t IdentityFilter::hashOf(const LineSource& line)
{
    m_key.clear();
    for (const int column : identityColumnIndexes()) {
        if (dataColumns()[size_t(column)].type == ColumnType::Number) {
            double n = line.number(column);
            if (n == 0)
                n = 0; // -0 and 0 are one value
            char bytes[sizeof n];
            std::memcpy(bytes, &n, sizeof n);
            m_key.append(bytes, sizeof n);
            continue;
        }
        for (const char c : line.text(column))
            m_key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        m_key += '\0';
    }
    return std::hash<std::string_view>{}(m_key);
}

bool IdentityFilter::metBefore(const LineSource& line)
{
    const uint64_t h = hashOf(line), step = mixed(h);
    bool met = true;
    for (int i = 0; i < kProbes; ++i) {
        const uint64_t bit = (h + uint64_t(i) * step) & m_mask;
        uint64_t& word = m_words[size_t(bit / 64)];
        const uint64_t mask = uint64_t(1) << (bit % 64);
        met = met && (word & mask) != 0;
        word |= mask;
    }
    return met;
}
