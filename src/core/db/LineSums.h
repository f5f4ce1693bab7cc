#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace SQLite {
class Database;
}

// What the sums read of one stored line, as tblGoogleDays holds it.
struct SummedLine
{
    std::string_view campaign, adgroup, network, keyword, kwType;
    std::string_view day; // YYYY-MM-DD
    double clicks = 0, impressions = 0, cost = 0, conv = 0, convValue = 0, transactions = 0;
    double pos = 0, cpc = 0, maxCpc = 0, maxContentCpc = 0, budget = 0;
    int64_t carried = 0;
};

// The sums of the lines an import stores, added up as they are stored and keyed as the sum
// tables key them: names without surrounding spaces (TRIM), ASCII letters without case
// (NOCASE). The coarser tables are derived from the ad groups' days when they are written.
class LineSums
{
public:
    // A line the import has just stored.
    void add(const SummedLine& line);
    // A line of this import whose figures changed from before to after (a segment added to it);
    // its names and day are those of after.
    void change(const SummedLine& before, const SummedLine& after);

    bool empty() const { return m_adgroupDays.empty() && m_keywords.empty(); }
    // About the memory held: the import writes the sums out before they outgrow its bound.
    size_t heldBytes() const { return m_bytes; }

    // Adds them to the sum tables in the caller's transaction, each in its key order, then the
    // root's days they touch, and forgets them. Throws SQLite::Exception.
    void writeTo(SQLite::Database& db);

    // The figures of a group: the sums of Rollups' measures in their order, the OR of the
    // carried masks and the largest budget.
    struct Figures
    {
        static constexpr int kSums = 16;
        double sums[kSums] = {};
        int64_t carried = 0;
        double budget = 0;
        bool hasBudget = false; // false in a group only changed, never added to
        void merge(const Figures& other);
    };
    // The names of a group as first met, one after the other, and where each ends.
    struct Entry
    {
        std::string spelled;
        uint32_t ends[5] = {};
        uint64_t first = 0; // which line met it first
        Figures figures;
        bool padded[4] = {}; // tblRollupKeywords: which names carry surrounding spaces
        std::string_view part(int i) const;
    };
    using Map = std::unordered_map<std::string, Entry>;

private:
    Entry& entry(Map& map, std::initializer_list<std::string_view> parts);

    Map m_adgroupDays;   // campaign, ad group, network, day
    Map m_keywordMonths; // campaign, ad group, network, keyword, month
    Map m_keywords;      // campaign, ad group, keyword, match type
    std::string m_key;   // reused for every look-up
    uint64_t m_met = 0;
    size_t m_bytes = 0;
    std::string m_firstDay, m_lastDay;
};
