/*
 * Adds up figures per group of names, where names that differ only in ASCII case are one group. A
 * group's text holds the folded key, each name ended by a NUL, and right behind it the names as
 * spelled. SumGroups::of() finds or makes a group by that key, and merge() joins two partial
 * results of the same group. The spelling shown is that of the line with the lowest first, so it
 * does not depend on the order of merging.
 */
#include "core/db/SumGroups.h"

#include <algorithm>

namespace {

// NOCASE folds the 26 ASCII letters and nothing else.
void appendFolded(std::string& key, std::string_view text)
{
    const size_t at = key.size();
    key.resize(at + text.size());
    char* out = key.data() + at;
    // Folding keeps the length: each byte gives one byte, and those of UTF-8 letters beyond ASCII
    // pass unchanged.
    for (const char c : text)
        *out++ = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// What an allocation of a string's characters costs beyond the string itself: none while the
// characters fit inside it, else the block rounded to 16 bytes and its header.
size_t heapBytes(const std::string& s)
{
    constexpr size_t kInline = 15;
    // A capacity of 20 needs 21 bytes with the NUL, rounded to 32, plus 16 for the header: 48.
    return s.capacity() <= kInline ? 0 : (s.capacity() + 1 + 15) / 16 * 16 + 16;
}

// An index node (next, key, value, cached hash) with its allocation header, and its bucket.
constexpr size_t kIndexBytes = 64 + 8;

} // namespace

void SumFigures::merge(const SumFigures& other)
{
    for (int i = 0; i < kSums; ++i)
        sums[i] += other.sums[i];
    carried |= other.carried;
    // Sums add up, but a budget is not summed: the larger one stays. Without hasBudget the other
    // side's value means nothing and is not compared.
    if (other.hasBudget)
        budget = hasBudget ? std::max(budget, other.budget) : other.budget;
    hasBudget = hasBudget || other.hasBudget;
}

std::string_view SumGroup::part(int i) const
{
    // The ends count from the start of the spelling, not of text, so keyLength is added.
    const uint32_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(keyLength + begin, ends[i] - begin);
}

// For "ShoesRed" with ends 5 and 8, text becomes "shoes", NUL, "red", NUL, "ShoesRed" and
// keyLength 10; part(1) then reads 3 bytes from 15, "Red". The spelling must not point into this
// group's own text, which is cleared first.
void SumGroup::setSpelling(std::string_view spelling, const uint32_t* partEnds, int partCount)
{
    text.clear();
    uint32_t begin = 0;
    for (int i = 0; i < partCount; ++i) {
        appendFolded(text, spelling.substr(begin, partEnds[i] - begin));
        text += '\0';
        begin = partEnds[i];
        ends[i] = partEnds[i];
    }
    keyLength = uint32_t(text.size());
    text += spelling;
    parts = uint8_t(partCount);
}

void SumGroup::respell(std::initializer_list<std::string_view> names)
{
    // Same length as before: the key in front keeps its place.
    size_t at = keyLength;
    // Each name must be as long as the one it replaces, since ends is not touched.
    for (const std::string_view n : names) {
        text.replace(at, n.size(), n);
        at += n.size();
    }
}

// Both groups must have the same key. Folding keeps lengths, so the names then end at the same
// places and ends still fits after the other spelling is taken over.
void SumGroup::merge(const SumGroup& other)
{
    figures.merge(other.figures);
    for (int i = 0; i < 4; ++i)
        padded[i] = padded[i] || other.padded[i];
    if (other.first < first) {
        text.replace(keyLength, text.size() - keyLength, other.text, other.keyLength);
        first = other.first;
    }
}

void SumGroup::makeKey(std::string& key, std::initializer_list<std::string_view> names)
{
    key.clear();
    for (const std::string_view n : names) {
        appendFolded(key, n);
        // The NUL keeps "ab" and "c" apart from "a" and "bc", which would otherwise give one key.
        key += '\0';
    }
}

void SumGroup::setNames(std::string_view key, std::initializer_list<std::string_view> names)
{
    // The key is the names plus a NUL for each, so twice its size holds both halves without
    // growing again.
    text.reserve(2 * key.size());
    text = key;
    keyLength = uint32_t(key.size());
    parts = 0;
    for (const std::string_view n : names) {
        text += n;
        ends[parts++] = uint32_t(text.size() - keyLength);
    }
}

SumGroup& SumGroups::of(std::initializer_list<std::string_view> names, uint64_t first, bool* made)
{
    SumGroup::makeKey(m_key, names);
    // For a known group first is ignored here; a caller with an earlier line has to deal with the
    // spelling itself.
    if (const auto it = m_index.find(m_key); it != m_index.end()) {
        if (made)
            *made = false;
        return *it->second;
    }
    SumGroup& g = m_groups.emplace_back();
    g.setNames(m_key, names);
    g.first = first;
    // Uses the group's own key, not m_key, which the next call overwrites.
    m_index.emplace(g.key(), &g);
    m_bytes += sizeof(SumGroup) + heapBytes(g.text) + kIndexBytes;
    if (made)
        *made = true;
    return g;
}

std::vector<const SumGroup*> SumGroups::inKeyOrder() const
{
    std::vector<const SumGroup*> sorted;
    sorted.reserve(m_groups.size());
    for (const SumGroup& g : m_groups)
        sorted.push_back(&g);
    // The NUL sorts before other bytes, so the order goes name by name: everything under "ab"
    // comes before "abc".
    std::sort(sorted.begin(), sorted.end(),
              [](const SumGroup* a, const SumGroup* b) { return a->key() < b->key(); });
    return sorted;
}

void SumGroups::clear()
{
    // The index goes first, as its entries point to the groups. Pointers and references handed out
    // earlier end here.
    m_index = {};
    m_groups = {};
    m_bytes = 0;
}
