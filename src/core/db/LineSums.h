#pragma once

#include "core/db/BatchHandOff.h"
#include "core/db/SumGroups.h"
#include "core/db/SumRuns.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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
// (NOCASE). Once they outgrow their bound they go to a sorted run in a temporary file, so that
// at the end each group is written once and the tables' pages in order, whatever the report's
// order. The coarser tables are derived from the ad groups' days. The lines are added up on a
// thread of their own, so that the import's storing does not wait for the maps.
class LineSums
{
public:
    static constexpr size_t kDefaultBoundBytes = size_t(6) << 20;

    explicit LineSums(size_t boundBytes = kDefaultBoundBytes);
    ~LineSums();
    LineSums(const LineSums&) = delete;
    LineSums& operator=(const LineSums&) = delete;

    // A line the import has just stored (copied: the caller's values may change next).
    void add(const SummedLine& line);
    // A line of this import whose figures changed from before to after (a segment added to it);
    // its names and day are those of after.
    void change(const SummedLine& before, const SummedLine& after);
    // A sorted run could not be written: spill() throws why. Told a few lines late.
    bool failed() const { return m_failed.load(std::memory_order_relaxed); }

    // setBound, runs, spill and writeTo first wait until every line given is added up.

    // The memory held before the sums go to a run (add and change see to it).
    void setBound(size_t bytes);
    size_t bound() const { return m_bound; }
    // The sorted runs written so far.
    int runs();
    // The threads that share the merge of many runs at the end; 0: as many as the runs and the
    // cores call for.
    void setMergeThreads(int threads) { m_mergeThreads = threads; }

    // Writes what is held as a sorted run and forgets it. Throws SumRunFailure, also for a run
    // that failed before.
    void spill();
    // Merges the runs and what is held and adds them to the sum tables in the caller's
    // transaction, each table once in its key order, then the root's days they touch, and
    // forgets them. Throws SQLite::Exception and SumRunFailure.
    void writeTo(SQLite::Database& db);

private:
    // Lines handed to the sums' thread: the figures by value, the names in one string.
    struct Queued
    {
        SummedLine line; // names empty until taken
        uint32_t namesAt = 0;
        uint32_t ends[6] = {}; // of campaign, ad group, network, keyword, match type, day
        bool change = false;   // then the entry before holds the figures before
    };
    struct QueuedLines
    {
        std::string names;
        std::vector<Queued> lines;
        void clear();
        bool empty() const { return lines.empty(); }
    };
    void queue(const SummedLine& line, bool change, bool withNames);
    void run();
    void addLines(QueuedLines& batch);
    void settle();

    void addNow(const SummedLine& line);
    void changeNow(const SummedLine& before, const SummedLine& after);
    // About the memory held; after a run failed to be written, more than any bound.
    size_t heldNow() const;
    void spillWhenFull();
    void spillNow();
    void forget();

    SumGroups m_adgroupDays;   // campaign, ad group, network, day
    SumGroups m_keywordMonths; // campaign, ad group, network, keyword, month
    SumGroups m_keywords;      // campaign, ad group, keyword, match type
    SumRuns m_runs;
    uint64_t m_met = 0;
    size_t m_bound;
    int m_mergeThreads = 0;
    std::string m_firstDay, m_lastDay; // of every line added, spilled or not
    std::string m_failure;             // of a run that could not be written
    std::atomic<bool> m_failed = false;
    // Eight batches may wait: with three, the storing and summing threads waited on each other
    // (a million lines' import took 9 % longer).
    BatchHandOff<QueuedLines> m_handOff{8};
    std::thread m_thread; // last: it starts once the rest is made
};
