#include "core/db/LineSums.h"

#include "core/db/MergedGroups.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <queue>
#include <thread>
#include <vector>

namespace {

using Table = Rollups::Table;

// The tables in the order they are written, with the names that key them.
struct Written
{
    Table table;
    int parts;
};
constexpr std::array<Written, SumRuns::kTables> kWritten = {{{Table::CampaignDay, 2},
                                                             {Table::CampaignMonth, 2},
                                                             {Table::AdgroupDay, 4},
                                                             {Table::AdgroupMonth, 4},
                                                             {Table::KeywordMonth, 5},
                                                             {Table::Keywords, 4}}};

// What the merge's reading buffers share, whatever the number of runs.
constexpr size_t kMergeBytes = size_t(4) << 20;

// What SQLite's TRIM takes off: spaces only.
std::string_view spaceTrimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A line's own figures, as Rollups' measures sum them over lines.
SumFigures figuresOf(const SummedLine& l, int lines)
{
    SumFigures f;
    const bool pos = l.pos != 0;
    const double values[SumFigures::kSums] = {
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

// Adds a finer group into the coarser one whose names are the given parts of it.
void deriveInto(SumGroups& coarse, const SumGroup& fine,
                std::initializer_list<std::string_view> parts)
{
    bool made = false;
    SumGroup& g = coarse.of(parts, fine.first, &made);
    if (!made && fine.first < g.first) {
        g.respell(parts);
        g.first = fine.first;
    }
    g.figures.merge(fine.figures);
}

// The campaigns' and ad groups' coarser groups, from the ad groups' days.
SumGroups derived(Table table, const SumGroups& adgroupDays)
{
    SumGroups coarse;
    for (const SumGroup* g : adgroupDays.inKeyOrder()) {
        const std::string_view campaign = g->part(0), day = g->part(3);
        if (table == Table::CampaignDay)
            deriveInto(coarse, *g, {campaign, day});
        else if (table == Table::CampaignMonth)
            deriveInto(coarse, *g, {campaign, month(day)});
        else
            deriveInto(coarse, *g, {campaign, g->part(1), g->part(2), month(day)});
    }
    return coarse;
}

// The upsert of one table's rows: the names, then the figures (or, for the tree's entries,
// the count and the padded flags).
class Upsert
{
public:
    Upsert(SQLite::Database& db, Written w)
        : m_st(db, Rollups::upsertRowSql(w.table)), m_parts(w.parts),
          m_keywords(w.table == Table::Keywords),
          m_budget(w.table == Table::AdgroupDay || w.table == Table::CampaignDay)
    {
    }

    void write(const SumGroup& g)
    {
        int p = 1;
        for (int i = 0; i < m_parts; ++i)
            m_st.bindView(p++, g.part(i));
        const SumFigures& f = g.figures;
        m_st.bindInt64(p++, int64_t(f.sums[0]));
        if (m_keywords) {
            for (const bool padded : g.padded)
                m_st.bindInt64(p++, padded ? 1 : 0);
        } else {
            for (int i = 1; i < SumFigures::kSums; ++i)
                m_st.bindDouble(p++, f.sums[i]);
            m_st.bindInt64(p++, f.carried);
            // A group only changed, never added to, leaves the stored row its budget.
            if (m_budget)
                m_st.bindDouble(p,
                                f.hasBudget ? f.budget : -std::numeric_limits<double>::infinity());
        }
        m_st.step();
        m_st.throwIfFailed();
        m_st.reset();
    }

private:
    SqlStatement m_st;
    int m_parts;
    bool m_keywords, m_budget;
};

// Gives the groups of the runs and of memory in one key order, those of one key merged, to
// put until it says no more.
void merge(std::vector<SumRuns::Cursor>& runs, const std::vector<const SumGroup*>& held,
           MergedGroups& out)
{
    // The last source is memory.
    const size_t sources = runs.size() + 1;
    std::vector<const SumGroup*> current(sources);
    size_t heldAt = 0;
    const auto advance = [&](size_t s) {
        if (s < runs.size())
            current[s] = runs[s].next();
        else
            current[s] = heldAt < held.size() ? held[heldAt++] : nullptr;
    };
    const auto later = [&](size_t a, size_t b) { return current[a]->key() > current[b]->key(); };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> next(later);
    for (size_t s = 0; s < sources; ++s) {
        advance(s);
        if (current[s])
            next.push(s);
    }
    SumGroup group;
    bool open = false;
    while (!next.empty()) {
        const size_t s = next.top();
        next.pop();
        const SumGroup& g = *current[s];
        if (open && g.key() == group.key()) {
            group.merge(g);
        } else {
            if (open && !out.put(group))
                return;
            group = g;
            open = true;
        }
        advance(s);
        if (current[s])
            next.push(s);
    }
    if (open)
        out.put(group);
}

// Merges on a second thread while this one writes: the merge reads the runs and compares keys,
// the engine inserts. Throws what either side threw.
void mergeAndWrite(Upsert& upsert, std::vector<SumRuns::Cursor>& runs,
                   const std::vector<const SumGroup*>& held)
{
    MergedGroups merged;
    std::exception_ptr mergeFailed;
    std::thread merger([&] {
        try {
            merge(runs, held, merged);
        } catch (...) {
            mergeFailed = std::current_exception();
        }
        merged.close();
    });
    try {
        while (const std::unique_ptr<MergedGroups::Batch> batch = merged.take()) {
            for (const SumGroup& g : *batch)
                upsert.write(g);
        }
    } catch (...) {
        merged.abandon();
        merger.join();
        throw;
    }
    merger.join();
    if (mergeFailed)
        std::rethrow_exception(mergeFailed);
}

} // namespace

bool LineSums::empty() const
{
    return m_adgroupDays.empty() && m_keywords.empty() && m_runs.count() == 0;
}

size_t LineSums::heldBytes() const
{
    if (!m_failure.empty())
        return std::numeric_limits<size_t>::max();
    return m_adgroupDays.heldBytes() + m_keywordMonths.heldBytes() + m_keywords.heldBytes();
}

void LineSums::add(const SummedLine& l)
{
    if (!m_failure.empty())
        return;
    ++m_met;
    const std::string_view campaign = spaceTrimmed(l.campaign), adgroup = spaceTrimmed(l.adgroup),
                           network = spaceTrimmed(l.network), keyword = spaceTrimmed(l.keyword),
                           kwType = spaceTrimmed(l.kwType);
    const SumFigures f = figuresOf(l, 1);
    m_adgroupDays.of({campaign, adgroup, network, l.day}, m_met).figures.merge(f);
    m_keywordMonths.of({campaign, adgroup, network, keyword, month(l.day)}, m_met).figures.merge(f);
    SumGroup& k = m_keywords.of({campaign, adgroup, keyword, kwType}, m_met);
    k.figures.sums[0] += 1;
    const std::string_view names[] = {l.campaign, l.adgroup, l.keyword, l.kwType};
    const std::string_view trimmedNames[] = {campaign, adgroup, keyword, kwType};
    for (int i = 0; i < 4; ++i)
        k.padded[i] = k.padded[i] || names[i].size() != trimmedNames[i].size();
    if (m_firstDay.empty() || l.day < m_firstDay)
        m_firstDay = l.day;
    if (m_lastDay.empty() || l.day > m_lastDay)
        m_lastDay = l.day;
    spillWhenFull();
}

void LineSums::change(const SummedLine& before, const SummedLine& after)
{
    if (!m_failure.empty())
        return;
    SumFigures d = figuresOf(after, 0);
    const SumFigures old = figuresOf(before, 0);
    for (int i = 0; i < SumFigures::kSums; ++i)
        d.sums[i] -= old.sums[i];
    // The names, the day, the mask and the budget stay: only the figures moved.
    d.carried = 0;
    d.hasBudget = false;
    const std::string_view campaign = spaceTrimmed(after.campaign),
                           adgroup = spaceTrimmed(after.adgroup),
                           network = spaceTrimmed(after.network);
    m_adgroupDays.of({campaign, adgroup, network, after.day}, m_met).figures.merge(d);
    m_keywordMonths
        .of({campaign, adgroup, network, spaceTrimmed(after.keyword), month(after.day)}, m_met)
        .figures.merge(d);
    spillWhenFull();
}

// Called from the line store's inner loop, which takes no exceptions: a failure is kept for
// the next spill() or writeTo(), and nothing more is added up.
void LineSums::spillWhenFull()
{
    if (heldBytes() <= m_bound)
        return;
    try {
        spill();
    } catch (const SumRunFailure& e) {
        m_failure = e.what();
        forget();
    }
}

void LineSums::spill()
{
    if (!m_failure.empty())
        throw SumRunFailure(m_failure);
    if (m_adgroupDays.empty() && m_keywords.empty())
        return;
    for (const Written& w : kWritten) {
        if (w.table == Table::AdgroupDay)
            m_runs.writeTable(m_adgroupDays.inKeyOrder());
        else if (w.table == Table::KeywordMonth)
            m_runs.writeTable(m_keywordMonths.inKeyOrder());
        else if (w.table == Table::Keywords)
            m_runs.writeTable(m_keywords.inKeyOrder());
        else
            // One coarser table at a time, so that only one is held beside the finer ones.
            m_runs.writeTable(derived(w.table, m_adgroupDays).inKeyOrder());
    }
    m_adgroupDays.clear();
    m_keywordMonths.clear();
    m_keywords.clear();
}

void LineSums::writeTo(SQLite::Database& db)
{
    if (!m_failure.empty())
        throw SumRunFailure(m_failure);
    for (size_t t = 0; t < kWritten.size(); ++t) {
        const Written w = kWritten[t];
        std::vector<SumRuns::Cursor> runs = m_runs.cursors(int(t), kMergeBytes);
        SumGroups coarse;
        const SumGroups* held = &coarse;
        if (w.table == Table::AdgroupDay)
            held = &m_adgroupDays;
        else if (w.table == Table::KeywordMonth)
            held = &m_keywordMonths;
        else if (w.table == Table::Keywords)
            held = &m_keywords;
        else
            coarse = derived(w.table, m_adgroupDays);
        if (runs.empty() && held->empty())
            continue;
        Upsert upsert(db, w);
        mergeAndWrite(upsert, runs, held->inKeyOrder());
    }
    if (!m_firstDay.empty())
        Rollups::refreshDays(db, m_firstDay, m_lastDay);
    forget();
}

void LineSums::forget()
{
    m_adgroupDays.clear();
    m_keywordMonths.clear();
    m_keywords.clear();
    m_runs.clear();
    m_firstDay.clear();
    m_lastDay.clear();
}
