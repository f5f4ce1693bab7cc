#pragma once

#include "core/db/EngineFailure.h"
#include "core/db/LineSums.h"
#include "core/db/SqlTransaction.h"
#include "core/import/ImportWatch.h"
#include "core/import/LineStore.h"
#include "core/import/ReportColumns.h"
#include "core/import/ReportLine.h"
#include "core/import/ReportPeriod.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}
class IdentityFilter;
class LinePipe;
class LineRecord;
class LineSums;
class LineWriter;
class StagedLines;

// A line of a report that could not be stored, and why.
struct RefusedLine
{
    int64_t line = 0; // line in the file
    QString reason;
};

struct ImportResult
{
    int64_t read = 0;
    int64_t stored = 0;
    int64_t alreadyStored = 0;
    int64_t summed = 0; // lines added into a line of the same report (segments of one line)
    int64_t refused = 0;
    int64_t sumRuns = 0; // sorted runs the sums went to on disk before they were written
    std::vector<RefusedLine> refusedLines; // the first kKeptRefusals, in file order
    QString currency;                      // the report's currency codes, empty when it names none
    // Set when the lines were stored as period lines: the period as stored (an open start is
    // PeriodLines::openStart()).
    std::optional<ReportPeriod> period;
    // A failure that ended the import. A line the engine refused keeps the lines stored before
    // it; a full disk, a damaged file, or a failure while the sums take the lines stores
    // nothing of the report.
    QString error;
    // The file turned out not to parse part-way: nothing of it was stored and error is the
    // parse-error message.
    bool unreadable = false;
    // The lines were search terms (tblSearchTerms), not keyword lines.
    bool searchTerms = false;
    // Stopped on request: nothing of it was stored, and error says so.
    bool cancelled = false;

    bool ok() const { return error.isEmpty(); }
};

inline constexpr int kKeptRefusals = 100;

// Lines held before they are stored in the identity's order: the whole report, so that each
// insert finds the index pages of the one before it and each group of the sums is met in one run
// and written once (a million at a time, a sparse report's ten millions wrote its sums about
// once per line). The temporary files then hold the report's lines and their sort.
inline constexpr int64_t kSortedBatchLines = std::numeric_limits<int64_t>::max();
// Lines are stored as they come while the identity index fits the page cache, held and sorted
// once it outgrows it.
inline constexpr int64_t kDirectWhileCacheHolds = -1;
// Every line stored as it comes, however large the index grows.
inline constexpr int64_t kStoreAsTheyCome = std::numeric_limits<int64_t>::max();

// The lines of one report stored in one transaction, each identity once (the first line stored
// wins), fed one line at a time by whichever reader reads the file. Their sums are added up as
// they are stored and written with them.
class RowImport
{
public:
    // directLines: how many lines of the report are stored as they come before the rest are
    // held and sorted, or kDirectWhileCacheHolds.
    RowImport(SQLite::Database& db, const ReportColumns& columns, const QString& path,
              int64_t batchLines = kSortedBatchLines, int64_t directLines = kDirectWhileCacheHolds);
    ~RowImport();
    RowImport(const RowImport&) = delete;
    RowImport& operator=(const RowImport&) = delete;

    // Before begin(): the lines are period lines of a report without days, the period's first
    // day in their day column.
    void storeAsPeriod(const ReportPeriod& period) { m_result.period = period; }
    // Opens the transaction; false when the import cannot start (result() says why).
    bool begin();
    // Takes one line of any layout, or counts it refused with its reason; false once an engine
    // failure has ended the import. The lines are stored on a second thread while the reader
    // reads on, so result() tells of them only after finish().
    bool store(const ReportLine& line);
    // Counts a line the reader could not make sense of as refused, with its reason.
    void refuse(int64_t lineNumber, const QString& reason);
    // After begin(): a line of the same identity and network as one stored earlier by this
    // import adds its counts to it (a report split into segments the table does not keep).
    bool sumSegments();
    // About how many lines the report holds, when the reader can tell before they are read.
    void expectLines(int64_t lines) { m_expectedLines = lines; }
    // Before begin(): a cancel the import heeds between lines and between its phases, and
    // the progress of the storing after the last line.
    void setWatch(const ImportWatch& watch) { m_watch = watch; }
    // After begin(): the memory the sums hold before they go to a sorted run on disk.
    void setSumsBound(size_t bytes) { m_sums->setBound(bytes); }
    // After begin(): the threads that share the merge of the sums' runs (0: as the runs and the
    // cores call for).
    void setSumsMergeThreads(int threads) { m_sums->setMergeThreads(threads); }
    // The currency the import's log names.
    void setCurrency(const QString& code) { m_result.currency = code; }
    // Commits what was stored (also after an engine failure) and names the refused lines.
    ImportResult finish();
    // Rolls the transaction back: nothing of the report stays.
    void abandon();

    const ImportResult& result() const { return m_result; }

    // For tests: lines appended to a file without lines are told from repeats by a filter of
    // that many bits, so that a few lines already look like repeats and wait for the index.
    void setFilterBits(int64_t bits) { m_filterBits = bits; }

private:
    LinePipe& pipe();
    // store() and refuse() on the thread that stores the lines.
    bool storeLine(const ReportLine& line);
    void refuseLine(int64_t lineNumber, const QString& reason);
    bool appendsToEmptyTable() const;
    void startAppending();
    // Whether the identity index with that many lines fits about the page cache.
    bool identityFitsCache(int64_t lines) const;
    bool holdFromHere() const;
    void hold(const LineRecord& record, int64_t lineNumber);
    // Counts what became of a line stored.
    void counted(LineStore::Outcome o, int64_t lineNumber);
    void storeHeld();
    // Writes the sums added up so far; a failure takes the whole report back.
    void writeSums();
    // Rolls the transaction back after a failure that leaves nothing of the report stored.
    const ImportResult& takeBack(const QString& error);
    QString notStored(const QString& reason) const;
    // Rolls everything back when a cancel was asked for; true then.
    bool stopIfCancelled();
    void keepRefusal(int64_t lineNumber, const QString& reason);

    SQLite::Database& m_db;
    const ReportColumns& m_columns;
    QString m_path;
    std::unique_ptr<LineSums> m_sums;
    std::unique_ptr<LineStore> m_store;
    std::unique_ptr<StagedLines> m_staged;
    std::unique_ptr<LineWriter> m_writer;
    std::unique_ptr<IdentityFilter> m_filter; // while lines are appended without the index
    int64_t m_filterBits = 0;
    std::unique_ptr<LinePipe> m_pipe; // from the first line to finish()
    ImportResult m_result;
    EngineFailure m_failure; // of the line whose write ended the import
    int64_t m_batchLines;
    int64_t m_directLines;
    int64_t m_expectedLines = 0;
    int64_t m_lastIdBefore = 0;    // the lines this import inserts lie above it
    int64_t m_identityBytes = 0;   // of the lines checked so far
    bool m_holding = false;        // the lines from here on are held and sorted
    bool m_carriesQuality = false; // the report has Quality Score columns
    bool m_sumsFailed = false;
    bool m_wasCounting = true;                   // the triggers were there when the import began
    std::optional<SqlTransaction> m_transaction; // the report's one transaction, from begin()
    bool m_open = false;
    ImportWatch m_watch;
};

// The warning about refused lines: how many, and the first few with line number and reason.
QString refusalSummary(const ImportResult& r, const QString& path, int named = 5);
