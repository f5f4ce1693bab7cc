#include "core/db/LineSums.h"

#include "core/db/CoarseGroups.h"
#include "core/db/MergedGroups.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <future>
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
// Merged groups handed to the writer at a time, and by each part of a merge shared by threads
// (several of them wait, so they stay small).
constexpr size_t kBatchGroups = 1024;
constexpr size_t kPartBatchGroups = 256;
constexpr size_t kRunsPerPart = 32;
constexpr size_t kMaxMergeParts = 4;
// Lines a batch of the sums' thread holds: enough to keep the threads apart, few enough to stay
// small beside the maps.
constexpr size_t kQueuedLines = 512;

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

// The folded campaign in front of a group's key.
std::string_view campaignKey(const SumGroup& g)
{
    const std::string_view key = g.key();
    return key.substr(0, key.find('\0'));
}

// The campaigns' and ad groups' coarser groups, from the ad groups' days in key order: an ad
// group's months follow from its days in order, a campaign's days and months from its ad
// groups' days sorted by the day (stably, so that each sum adds up in key order as before).
CoarseGroups derived(Table table, const std::vector<const SumGroup*>& days)
{
    CoarseGroups coarse;
    if (table == Table::AdgroupMonth) {
        for (const SumGroup* g : days)
            coarse.add(*g, {g->part(0), g->part(1), g->part(2), month(g->part(3))});
        return coarse;
    }
    const bool byDay = table == Table::CampaignDay;
    const auto period = [byDay](const SumGroup* g) {
        return byDay ? g->part(3) : month(g->part(3));
    };
    std::vector<const SumGroup*> campaign;
    for (size_t at = 0; at < days.size();) {
        const std::string_view name = campaignKey(*days[at]);
        size_t end = at + 1;
        while (end < days.size() && campaignKey(*days[end]) == name)
            ++end;
        campaign.assign(days.begin() + std::ptrdiff_t(at), days.begin() + std::ptrdiff_t(end));
        std::stable_sort(
            campaign.begin(), campaign.end(),
            [&](const SumGroup* x, const SumGroup* y) { return period(x) < period(y); });
        for (const SumGroup* g : campaign)
            coarse.add(*g, {g->part(0), period(g)});
        at = end;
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

// The groups of one source in key order: the next, or nullptr after the last; each valid
// until the next call.
using Source = std::function<const SumGroup*()>;

Source fromRun(SumRuns::Cursor& run)
{
    return [&run] { return run.next(); };
}

Source fromMemory(const std::vector<const SumGroup*>& held)
{
    return [&held, at = size_t(0)]() mutable { return at < held.size() ? held[at++] : nullptr; };
}

// The groups another thread merged, batch by batch.
Source fromMerge(MergedGroups& merged)
{
    struct Taken
    {
        std::shared_ptr<MergedGroups::Batch> batch;
        size_t at = 0;
    };
    return [&merged, taken = Taken()]() mutable -> const SumGroup* {
        while (!taken.batch || taken.at == taken.batch->size()) {
            taken.batch = merged.take();
            taken.at = 0;
            if (!taken.batch)
                return nullptr;
        }
        return &(*taken.batch)[taken.at++];
    };
}

// Gives the groups of the sources in one key order, those of one key merged, to put until it
// says no more.
void merge(std::vector<Source>& sources, MergedGroups& out)
{
    std::vector<const SumGroup*> current(sources.size());
    const auto later = [&](size_t a, size_t b) { return current[a]->key() > current[b]->key(); };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> next(later);
    for (size_t s = 0; s < sources.size(); ++s) {
        current[s] = sources[s]();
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
        current[s] = sources[s]();
        if (current[s])
            next.push(s);
    }
    if (open)
        out.put(group);
}

// Runs a merge on a thread of its own, its failure kept for the end.
class MergeThread
{
public:
    MergeThread(std::vector<Source> sources, size_t batchGroups,
                std::vector<std::unique_ptr<MergeThread>> feeding = {})
        : m_sources(std::move(sources)), m_feeding(std::move(feeding)), m_out(batchGroups)
    {
        m_thread = std::thread([this] {
            try {
                merge(m_sources, m_out);
            } catch (...) {
                m_failed = std::current_exception();
            }
            // Ended early, it stops those that feed it.
            for (const std::unique_ptr<MergeThread>& f : m_feeding)
                f->out().abandon();
            m_out.close();
        });
    }
    // Stops it first: a writer that ended early takes no more.
    ~MergeThread()
    {
        m_out.abandon();
        join();
    }
    MergedGroups& out() { return m_out; }
    // Waits for it and those feeding it; rethrows the first failure.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
        for (const std::unique_ptr<MergeThread>& f : m_feeding)
            f->join();
    }
    void rethrow() const
    {
        for (const std::unique_ptr<MergeThread>& f : m_feeding)
            f->rethrow();
        if (m_failed)
            std::rethrow_exception(m_failed);
    }

private:
    std::vector<Source> m_sources;
    std::vector<std::unique_ptr<MergeThread>> m_feeding;
    MergedGroups m_out;
    std::exception_ptr m_failed;
    std::thread m_thread;
};

// How many threads share the runs' merge: one compares every key of a long import's thousands
// of runs slower than the engine writes them.
size_t mergeParts(size_t runs, int asked)
{
    if (asked > 0)
        return std::clamp(size_t(asked), size_t(1), std::max(runs, size_t(1)));
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    if (cores < 4 || runs < 2 * kRunsPerPart)
        return 1;
    return std::min({kMaxMergeParts, runs / kRunsPerPart, cores - 2});
}

// Merges on other threads while this one writes: the merges read the runs and compare keys,
// the engine inserts. Throws what either side threw.
void mergeAndWrite(Upsert& upsert, std::vector<SumRuns::Cursor>& runs,
                   const std::vector<const SumGroup*>& held, size_t parts)
{
    std::vector<std::unique_ptr<MergeThread>> feeding;
    std::vector<Source> top;
    if (parts > 1) {
        for (size_t p = 0; p < parts; ++p) {
            std::vector<Source> share;
            for (size_t r = p * runs.size() / parts; r < (p + 1) * runs.size() / parts; ++r)
                share.push_back(fromRun(runs[r]));
            feeding.push_back(std::make_unique<MergeThread>(std::move(share), kPartBatchGroups));
            top.push_back(fromMerge(feeding.back()->out()));
        }
    } else {
        for (SumRuns::Cursor& r : runs)
            top.push_back(fromRun(r));
    }
    top.push_back(fromMemory(held));
    MergeThread merger(std::move(top), kBatchGroups, std::move(feeding));
    try {
        while (const std::unique_ptr<MergedGroups::Batch> batch = merger.out().take()) {
            for (const SumGroup& g : *batch)
                upsert.write(g);
        }
    } catch (...) {
        merger.out().abandon();
        merger.join();
        throw;
    }
    merger.join();
    merger.rethrow();
}

} // namespace

void LineSums::QueuedLines::clear()
{
    names.clear();
    lines.clear();
}

LineSums::LineSums(size_t boundBytes) : m_bound(boundBytes)
{
    m_thread = std::thread([this] { run(); });
}

LineSums::~LineSums()
{
    // What is still queued is no longer wanted.
    m_handOff.abandon();
    m_thread.join();
}

void LineSums::add(const SummedLine& line)
{
    queue(line, false, true);
}

void LineSums::change(const SummedLine& before, const SummedLine& after)
{
    queue(before, false, false);
    queue(after, true, true);
}

void LineSums::queue(const SummedLine& line, bool change, bool withNames)
{
    QueuedLines& b = m_handOff.filling();
    Queued q;
    q.line = line;
    q.change = change;
    q.namesAt = uint32_t(b.names.size());
    if (withNames) {
        const std::string_view names[] = {line.campaign, line.adgroup, line.network,
                                          line.keyword,  line.kwType,  line.day};
        for (int i = 0; i < 6; ++i) {
            b.names.append(names[i]);
            q.ends[i] = uint32_t(b.names.size());
        }
    } else {
        std::fill(std::begin(q.ends), std::end(q.ends), q.namesAt);
    }
    q.line.campaign = q.line.adgroup = q.line.network = {};
    q.line.keyword = q.line.kwType = q.line.day = {};
    b.lines.push_back(q);
    // The figures before a change travel with the change.
    if (b.lines.size() >= kQueuedLines && withNames)
        m_handOff.hand();
}

void LineSums::run()
{
    while (std::unique_ptr<QueuedLines> batch = m_handOff.take()) {
        // A failure here (memory, a thread not started) is told as a run's would be.
        if (m_failure.empty()) {
            try {
                addLines(*batch);
            } catch (const std::exception& e) {
                m_failure = e.what();
                m_failed = true;
                forget();
            }
        }
        m_handOff.used(std::move(batch));
    }
}

void LineSums::addLines(QueuedLines& batch)
{
    const char* names = batch.names.data();
    for (size_t i = 0; i < batch.lines.size(); ++i) {
        Queued& q = batch.lines[i];
        std::string_view* views[] = {&q.line.campaign, &q.line.adgroup, &q.line.network,
                                     &q.line.keyword,  &q.line.kwType,  &q.line.day};
        uint32_t at = q.namesAt;
        for (int n = 0; n < 6; ++n) {
            *views[n] = std::string_view(names + at, q.ends[n] - at);
            at = q.ends[n];
        }
        if (q.change)
            changeNow(batch.lines[i - 1].line, q.line);
        else if (i + 1 == batch.lines.size() || !batch.lines[i + 1].change)
            addNow(q.line);
    }
}

void LineSums::settle()
{
    m_handOff.flush();
}

size_t LineSums::heldNow() const
{
    if (!m_failure.empty())
        return std::numeric_limits<size_t>::max();
    return m_adgroupDays.heldBytes() + m_keywordMonths.heldBytes() + m_keywords.heldBytes();
}

void LineSums::setBound(size_t bytes)
{
    settle();
    m_bound = bytes;
}

int LineSums::runs()
{
    settle();
    return m_runs.count();
}

void LineSums::addNow(const SummedLine& l)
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

void LineSums::changeNow(const SummedLine& before, const SummedLine& after)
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
    if (heldNow() <= m_bound)
        return;
    try {
        spillNow();
    } catch (const SumRunFailure& e) {
        m_failure = e.what();
        m_failed = true;
        forget();
    }
}

void LineSums::spill()
{
    settle();
    spillNow();
}

void LineSums::spillNow()
{
    if (!m_failure.empty())
        throw SumRunFailure(m_failure);
    if (m_adgroupDays.empty() && m_keywords.empty())
        return;
    // The keywords' tables are sorted on threads of their own while the ad groups' are.
    auto keywordMonths =
        std::async(std::launch::async, [this] { return m_keywordMonths.inKeyOrder(); });
    auto keywords = std::async(std::launch::async, [this] { return m_keywords.inKeyOrder(); });
    const std::vector<const SumGroup*> days = m_adgroupDays.inKeyOrder();
    for (const Written& w : kWritten) {
        if (w.table == Table::AdgroupDay)
            m_runs.writeTable(days);
        else if (w.table == Table::KeywordMonth)
            m_runs.writeTable(keywordMonths.get());
        else if (w.table == Table::Keywords)
            m_runs.writeTable(keywords.get());
        else
            // One coarser table at a time, so that only one is held beside the finer ones.
            m_runs.writeTable(derived(w.table, days).inKeyOrder());
    }
    m_adgroupDays.clear();
    m_keywordMonths.clear();
    m_keywords.clear();
}

void LineSums::writeTo(SQLite::Database& db)
{
    settle();
    if (!m_failure.empty())
        throw SumRunFailure(m_failure);
    for (size_t t = 0; t < kWritten.size(); ++t) {
        const Written w = kWritten[t];
        std::vector<SumRuns::Cursor> runs = m_runs.cursors(int(t), kMergeBytes);
        CoarseGroups coarse;
        std::vector<const SumGroup*> held;
        if (w.table == Table::AdgroupDay)
            held = m_adgroupDays.inKeyOrder();
        else if (w.table == Table::KeywordMonth)
            held = m_keywordMonths.inKeyOrder();
        else if (w.table == Table::Keywords)
            held = m_keywords.inKeyOrder();
        else
            held = (coarse = derived(w.table, m_adgroupDays.inKeyOrder())).inKeyOrder();
        if (runs.empty() && held.empty())
            continue;
        Upsert upsert(db, w);
        mergeAndWrite(upsert, runs, held, mergeParts(runs.size(), m_mergeThreads));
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
