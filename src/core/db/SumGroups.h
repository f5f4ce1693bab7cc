#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The figures of a group: the sums of Rollups' measures in their order, the OR of the carried
// masks and the largest budget.
struct SumFigures
{
    static constexpr int kSums = 16;
    double sums[kSums] = {};
    int64_t carried = 0;
    double budget = 0;
    bool hasBudget = false; // false in a group only changed, never added to
    void merge(const SumFigures& other);
};

// One row of a sum table: its key (each name trimmed and folded as NOCASE folds it, followed by
// a NUL) and the same names as first met, in one string; folding keeps every byte's place, so
// the spelling is as long as the key without its NULs.
struct SumGroup
{
    static constexpr int kMaxParts = 5;
    std::string text;
    uint32_t keyLength = 0;
    uint32_t ends[kMaxParts] = {}; // where each name ends, counted from the spelling's start
    uint8_t parts = 0;
    bool padded[4] = {}; // tblRollupKeywords: which names carry surrounding spaces
    uint64_t first = 0;  // which line met it first
    SumFigures figures;

    // The key of these names: each folded as NOCASE folds it, followed by a NUL.
    static void makeKey(std::string& key, std::initializer_list<std::string_view> names);
    // Makes the group's key and spelling of these names, given their key (of makeKey).
    void setNames(std::string_view key, std::initializer_list<std::string_view> names);

    std::string_view key() const { return std::string_view(text).substr(0, keyLength); }
    std::string_view part(int i) const;
    // Makes text and the key from the names as spelled one after the other, each ending where
    // ends says.
    void setSpelling(std::string_view spelling, const uint32_t* ends, int parts);
    // Gives the group these names (of its own key, spelled another way).
    void respell(std::initializer_list<std::string_view> names);
    // Takes a group of the same key: its figures and flags, and its spelling when met first.
    void merge(const SumGroup& other);
};

// The groups of one sum table, found by their key; they stay where they are made.
class SumGroups
{
public:
    SumGroups() = default;
    // Moved, the groups stay where they are and the index keeps pointing at them.
    SumGroups(SumGroups&&) = default;
    SumGroups& operator=(SumGroups&&) = default;
    SumGroups(const SumGroups&) = delete;
    SumGroups& operator=(const SumGroups&) = delete;

    // The group of these names (untrimmed names are the caller's business), made when new.
    SumGroup& of(std::initializer_list<std::string_view> names, uint64_t first,
                 bool* made = nullptr);
    std::vector<const SumGroup*> inKeyOrder() const;
    bool empty() const { return m_groups.empty(); }
    // About the memory the groups take, allocations included.
    size_t heldBytes() const { return m_bytes; }
    void clear();

private:
    std::deque<SumGroup> m_groups;
    std::unordered_map<std::string_view, SumGroup*> m_index;
    std::string m_key; // reused for every look-up
    size_t m_bytes = 0;
};
