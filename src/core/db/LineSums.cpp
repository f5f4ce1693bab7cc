#include "core/db/LineSums.h"

#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// What SQLite's TRIM takes off: spaces only.
std::string_view spaceTrimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// NOCASE folds the 26 ASCII letters and nothing else.
void appendFolded(std::string& key, std::string_view text)
{
    for (const char c : text)
        key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A line's own figures, as Rollups' measures sum them over lines.
LineSums::Figures figuresOf(const SummedLine& l, int lines)
{
    LineSums::Figures f;
    const bool pos = l.pos != 0;
    const double values[LineSums::Figures::kSums] = {
        double(lines),
        l.clicks,
        l.impressions,
        l.cost,
        l.conv,
        l.convValue,
        l.transactions,
        pos ? l.pos * l.impressions : 0,
        pos ? l.impressions : 0,
        pos ? l.pos : 0,
        pos ? 1.0 : 0.0,
        l.cpc != 0 ? 1.0 : 0.0,
        l.maxCpc > 0 ? l.maxCpc : 0,
        l.maxCpc > 0 ? 1.0 : 0.0,
        l.maxContentCpc > 0 ? l.maxContentCpc : 0,
        l.maxContentCpc > 0 ? 1.0 : 0.0,
    };
    std::copy(std::begin(values), std::end(values), f.sums);
    f.carried = l.carried;
    f.budget = l.budget;
    f.hasBudget = true;
    return f;
}

std::string_view month(std::string_view day)
{
    return day.substr(0, 7);
}

using Sorted = std::vector<const LineSums::Map::value_type*>;

Sorted inKeyOrder(const LineSums::Map& map)
{
    Sorted sorted;
    sorted.reserve(map.size());
    for (const auto& e : map)
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return a->first < b->first;
    });
    return sorted;
}

// Upserts the rows of one table in its key order: the names, then the figures (or, for the
// tree's entries, the count and the padded flags).
void write(SQLite::Database& db, Rollups::Table table, const LineSums::Map& map, int parts)
{
    if (map.empty())
        return;
    SqlStatement st(db, Rollups::upsertRowSql(table));
    const bool keywords = table == Rollups::Table::Keywords;
    const bool budget = table == Rollups::Table::AdgroupDay || table == Rollups::Table::CampaignDay;
    for (const auto* row : inKeyOrder(map)) {
        const LineSums::Entry& e = row->second;
        int p = 1;
        for (int i = 0; i < parts; ++i)
            st.bindView(p++, e.part(i));
        const LineSums::Figures& f = e.figures;
        st.bindInt64(p++, int64_t(f.sums[0]));
        if (keywords) {
            for (const bool padded : e.padded)
                st.bindInt64(p++, padded ? 1 : 0);
        } else {
            for (int i = 1; i < LineSums::Figures::kSums; ++i)
                st.bindDouble(p++, f.sums[i]);
            st.bindInt64(p++, f.carried);
            // A group only changed, never added to, leaves the stored row its budget.
            if (budget)
                st.bindDouble(p, f.hasBudget ? f.budget : -std::numeric_limits<double>::infinity());
        }
        st.step();
        st.throwIfFailed();
        st.reset();
    }
}

// Adds a finer group into the coarser one whose names are the given parts of it.
void deriveInto(LineSums::Map& coarse, const LineSums::Entry& fine,
                std::initializer_list<std::string_view> parts, std::string& key)
{
    key.clear();
    for (const std::string_view p : parts) {
        appendFolded(key, p);
        key += '\0';
    }
    auto [it, added] = coarse.try_emplace(key);
    LineSums::Entry& e = it->second;
    if (added || fine.first < e.first) {
        e.spelled.clear();
        int i = 0;
        for (const std::string_view p : parts) {
            e.spelled += p;
            e.ends[i++] = uint32_t(e.spelled.size());
        }
        e.first = fine.first;
    }
    e.figures.merge(fine.figures);
}

} // namespace

void LineSums::Figures::merge(const Figures& other)
{
    for (int i = 0; i < kSums; ++i)
        sums[i] += other.sums[i];
    carried |= other.carried;
    if (other.hasBudget)
        budget = hasBudget ? std::max(budget, other.budget) : other.budget;
    hasBudget = hasBudget || other.hasBudget;
}

std::string_view LineSums::Entry::part(int i) const
{
    const uint32_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(spelled).substr(begin, ends[i] - begin);
}

LineSums::Entry& LineSums::entry(Map& map, std::initializer_list<std::string_view> parts)
{
    m_key.clear();
    for (const std::string_view p : parts) {
        appendFolded(m_key, p);
        m_key += '\0';
    }
    auto [it, added] = map.try_emplace(m_key);
    Entry& e = it->second;
    if (added) {
        int i = 0;
        for (const std::string_view p : parts) {
            e.spelled += p;
            e.ends[i++] = uint32_t(e.spelled.size());
        }
        e.first = m_met;
        m_bytes += sizeof(Map::value_type) + 2 * m_key.size() + 48;
    }
    return e;
}

void LineSums::add(const SummedLine& l)
{
    ++m_met;
    const std::string_view campaign = spaceTrimmed(l.campaign), adgroup = spaceTrimmed(l.adgroup),
                           network = spaceTrimmed(l.network), keyword = spaceTrimmed(l.keyword),
                           kwType = spaceTrimmed(l.kwType);
    const Figures f = figuresOf(l, 1);
    entry(m_adgroupDays, {campaign, adgroup, network, l.day}).figures.merge(f);
    entry(m_keywordMonths, {campaign, adgroup, network, keyword, month(l.day)}).figures.merge(f);
    Entry& k = entry(m_keywords, {campaign, adgroup, keyword, kwType});
    k.figures.sums[0] += 1;
    const std::string_view names[] = {l.campaign, l.adgroup, l.keyword, l.kwType};
    const std::string_view trimmedNames[] = {campaign, adgroup, keyword, kwType};
    for (int i = 0; i < 4; ++i)
        k.padded[i] = k.padded[i] || names[i].size() != trimmedNames[i].size();
    if (m_firstDay.empty() || l.day < m_firstDay)
        m_firstDay = l.day;
    if (m_lastDay.empty() || l.day > m_lastDay)
        m_lastDay = l.day;
}

void LineSums::change(const SummedLine& before, const SummedLine& after)
{
    Figures d = figuresOf(after, 0);
    const Figures old = figuresOf(before, 0);
    for (int i = 0; i < Figures::kSums; ++i)
        d.sums[i] -= old.sums[i];
    // The names, the day, the mask and the budget stay: only the figures moved.
    d.carried = 0;
    d.hasBudget = false;
    const std::string_view campaign = spaceTrimmed(after.campaign),
                           adgroup = spaceTrimmed(after.adgroup),
                           network = spaceTrimmed(after.network);
    entry(m_adgroupDays, {campaign, adgroup, network, after.day}).figures.merge(d);
    entry(m_keywordMonths,
          {campaign, adgroup, network, spaceTrimmed(after.keyword), month(after.day)})
        .figures.merge(d);
}

void LineSums::writeTo(SQLite::Database& db)
{
    using T = Rollups::Table;
    Map campaignDays, campaignMonths, adgroupMonths;
    for (const auto& [key, e] : m_adgroupDays) {
        const std::string_view campaign = e.part(0), day = e.part(3);
        deriveInto(campaignDays, e, {campaign, day}, m_key);
        deriveInto(campaignMonths, e, {campaign, month(day)}, m_key);
        deriveInto(adgroupMonths, e, {campaign, e.part(1), e.part(2), month(day)}, m_key);
    }
    write(db, T::CampaignDay, campaignDays, 2);
    write(db, T::CampaignMonth, campaignMonths, 2);
    write(db, T::AdgroupDay, m_adgroupDays, 4);
    write(db, T::AdgroupMonth, adgroupMonths, 4);
    write(db, T::KeywordMonth, m_keywordMonths, 5);
    write(db, T::Keywords, m_keywords, 4);
    if (!m_firstDay.empty())
        Rollups::refreshDays(db, m_firstDay, m_lastDay);
    m_adgroupDays.clear();
    m_keywordMonths.clear();
    m_keywords.clear();
    m_bytes = 0;
    m_firstDay.clear();
    m_lastDay.clear();
}
