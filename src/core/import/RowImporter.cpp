#include "core/import/RowImporter.h"

#include "core/db/DatabaseFile.h"
#include "core/db/EngineFailure.h"
#include "core/db/ImportLog.h"
#include "core/db/LineSums.h"
#include "core/db/PeriodLines.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"
#include "core/import/IdentityFilter.h"
#include "core/import/LinePipe.h"
#include "core/import/LineStore.h"
#include "core/import/LineValues.h"
#include "core/import/StagedLines.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

constexpr int kShownValueLength = 40;

QString shown(std::string_view value)
{
    QString v = QString::fromUtf8(value.data(), qsizetype(value.size()));
    if (v.size() > kShownValueLength)
        v = v.left(kShownValueLength) + u"..."_s;
    return v;
}

// The page cache of an import: within the import's memory bound of 64 MiB, beside the process
// itself (about 20 MiB), the parser's buffer and the sums' maps (LineSums' bound). Held lines are
// stored in order and need few pages, and SQLite's sorter takes as much memory as the cache for
// each of its lists: they get a smaller one, and their sort a smaller one still (with 8 MiB, a
// report of 2,222,222 lines, every tenth a repeat, peaked at 69.6 MiB; with 2 MiB at 54.8 MiB).
constexpr int64_t kImportCacheKiB = 20 * 1024;
constexpr int64_t kHeldCacheKiB = 8 * 1024;
constexpr int64_t kHeldSortCacheKiB = 2 * 1024;
// The identity index's build sorts on more threads, each with a smaller share of the memory:
// four of 2 MiB built a million lines' index in 0.8 s, two of 4 MiB in 1.1 s.
constexpr int kIndexSorterThreads = 4;
constexpr int64_t kIndexSorterCacheKiB = 2 * 1024;

void setCacheKiB(sqlite3* handle, int64_t kib)
{
    SqlConnection::exec(handle, "PRAGMA cache_size = -" + std::to_string(kib));
}

// The engine's sorter, which orders the held lines, may take a second core.
constexpr int kSorterThreads = 2;

void setSorterThreads(sqlite3* handle, int threads)
{
    SqlConnection::exec(handle, "PRAGMA threads = " + std::to_string(threads));
}

// What a line adds to the identity index: its identity's values and the entry's own bytes.
int64_t identityBytes(const LineSource& line)
{
    int64_t bytes = 32; // the header, the creative's number, the row id, the cell pointer
    for (const int c : identityColumnIndexes())
        bytes += int64_t(line.text(c).size());
    return bytes;
}

QString engineText(sqlite3* handle, int rc)
{
    return engineErrorText(SQLite::Exception(handle, rc));
}

} // namespace

// One line's values as checked, by data column: texts point into the reader's line and into
// the record's own day texts, so the record stays in one place.
class LineRecord : public LineSource
{
public:
    enum class Kind
    {
        Text,
        Integer,
        Real,
        Null
    };
    struct Value
    {
        Kind kind = Kind::Text;
        std::string_view text;
        int64_t integer = 0;
        double real = 0;
    };

    bool bind(SqlStatement& st, int parameter, int column) const override
    {
        return bindValue(st, parameter, values[size_t(column)]);
    }
    bool bindQuality(SqlStatement& st, int parameter, int value) const override
    {
        return bindValue(st, parameter, quality[size_t(value)]);
    }
    std::string_view text(int column) const override { return values[size_t(column)].text; }
    double number(int column) const override
    {
        const Value& v = values[size_t(column)];
        return v.kind == Kind::Integer ? double(v.integer) : v.kind == Kind::Real ? v.real : 0;
    }

    std::array<Value, kDataColumnCount> values;
    // The Quality Score values, in QualityScores::valueColumns() order, when the report has them.
    std::array<Value, QualityScores::kValueCount> quality;
    LineValues::DayTexts day;

private:
    static bool bindValue(SqlStatement& st, int parameter, const Value& v)
    {
        switch (v.kind) {
        case Kind::Integer:
            return st.bindInt64(parameter, v.integer);
        case Kind::Real:
            return st.bindDouble(parameter, v.real);
        case Kind::Null:
            return st.bindNull(parameter);
        case Kind::Text:
            break;
        }
        return st.bindView(parameter, v.text);
    }
};

// Checks the values of each line into a record, ready to store or to hold.
class LineWriter
{
public:
    LineWriter(const ReportColumns& columns, sqlite3* handle) : m_db(handle), m_columns(columns)
    {
        for (int i = 0; i < kLineValueCount; ++i) {
            if (columns.declaredAt(i))
                m_byName.emplace(columns.nameAt(i), i);
        }
    }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // The reason of the last refusal.
    const QString& reason() const { return m_reason; }
    // The values of the last line checked.
    const LineRecord& record() const { return m_record; }

    // Checks the values of a line into record(); false when it is refused.
    bool check(const ReportLine& line)
    {
        using namespace LineValues;
        std::string_view values[kLineValueCount] = {};
        collect(line, values);
        const auto refused = [this](QString why) {
            m_reason = std::move(why);
            return false;
        };
        using Kind = LineRecord::Kind;
        for (int i = 0; i < kKnownColumnCount; ++i) {
            LineRecord::Value& value = m_record.values[size_t(i)];
            const std::string_view text = trimmed(values[i]);
            switch (dataColumns()[size_t(i)].type) {
            case ColumnType::Text:
                if (i == kCampaign && text.empty())
                    return refused(u"it has no \"%1\" value"_s.arg(name(i)));
                if (text.size() > size_t(lengthLimit()))
                    return refused(u"the \"%1\" value is longer than %2 bytes"_s.arg(name(i)).arg(
                        lengthLimit()));
                value = {Kind::Text, text};
                break;
            case ColumnType::Number: {
                const auto n = parseNumber(text);
                if (!n)
                    return refused(
                        u"the \"%1\" value \"%2\" is not a number"_s.arg(name(i), shown(text)));
                if (const QString why = outOfBounds(*n, i); !why.isEmpty())
                    return refused(u"the \"%1\" value \"%2\" %3"_s.arg(name(i), shown(text), why));
                value = n->isInteger ? LineRecord::Value{Kind::Integer, {}, n->integer}
                                     : LineRecord::Value{Kind::Real, {}, 0, n->real};
                break;
            }
            case ColumnType::Date: {
                if (text.empty())
                    return refused(u"it has no \"%1\" value"_s.arg(name(i)));
                const auto d = parseDate(text);
                if (!d)
                    return refused(u"the \"%1\" value \"%2\" is not a calendar date"_s.arg(
                        name(i), shown(text)));
                m_record.day = dayTexts(*d);
                value = {Kind::Text, {m_record.day.iso, 10}};
                break;
            }
            case ColumnType::Derived:
                break;
            }
        }
        if (m_carriesQuality) {
            if (const QString why = checkQuality(values + kKnownColumnCount); !why.isEmpty())
                return refused(why);
        }
        // begin() made sure the report declares the date: every line checked has one.
        m_record.values[size_t(kMonth)] = {Kind::Text, {m_record.day.month, 7}};
        m_record.values[size_t(kWeek)] = {Kind::Text, {m_record.day.week, 7}};
        return true;
    }

private:
    // The Quality Score (a whole number from 1 to 10) and its components (texts as written);
    // an empty value or " --" is unknown. The reason when the score is none of these.
    QString checkQuality(const std::string_view* quality)
    {
        using namespace LineValues;
        using Kind = LineRecord::Kind;
        for (int q = 0; q < QualityScores::kValueCount; ++q) {
            LineRecord::Value& value = m_record.quality[size_t(q)];
            const std::string_view text = trimmed(quality[q]);
            if (text.empty() || text == "--") {
                value = {Kind::Null, {}};
                continue;
            }
            if (QualityScores::valueColumns()[size_t(q)].value != QualityScores::Score) {
                value = {Kind::Text, text};
                continue;
            }
            const auto n = parseNumber(text);
            if (!n || !n->isInteger || n->integer < 1 || n->integer > 10)
                return u"the \"%1\" value \"%2\" is not a score from 1 to 10"_s.arg(
                    name(kKnownColumnCount + q), shown(text));
            value = {Kind::Integer, {}, n->integer};
        }
        return {};
    }

    // The declared values of a line by column; of a name written twice the first value counts.
    void collect(const ReportLine& line, std::string_view* values)
    {
        bool seen[kLineValueCount] = {};
        size_t p = 0;
        for (const ReportValue& v : line.values) {
            // Lines of a report carry their values in the same order, so the column found at
            // this place on the previous line is tried first. The name is a copy: the values
            // belong to the reader and change from line to line.
            if (p >= m_seen.size())
                m_seen.resize(p + 1, {std::string(), -1});
            Seen& s = m_seen[p++];
            if (s.name != v.name) {
                const auto it = m_byName.find(v.name);
                s.name.assign(v.name);
                s.column = it == m_byName.end() ? -1 : it->second;
            }
            if (s.column >= 0 && !seen[s.column]) {
                seen[s.column] = true;
                values[s.column] = v.text;
            }
        }
    }

    QString name(int column) const { return QString::fromStdString(m_columns.nameAt(column)); }

    // Empty when the value is one a report line can mean.
    static QString outOfBounds(const LineValues::Number& n, int column)
    {
        using LineValues::Bound;
        const Figure figure = dataColumns()[size_t(column)].figure;
        switch (LineValues::figureBound(n, figure)) {
        case Bound::Within:
            return {};
        case Bound::Negative:
            return u"is negative, which a count cannot be"_s;
        case Bound::TooLarge:
            break;
        }
        return figure == Figure::Millionths
                   ? u"is larger than any amount of a report (10^21 millionths)"_s
                   : u"is larger than any figure of a report (10^15)"_s;
    }

    // The longest text or record the engine takes.
    int lengthLimit() const { return m_lengthLimit; }

    struct Seen
    {
        std::string name;
        int column;
    };
    static inline const int kCampaign = *columnIndex("Campaign"_L1);
    static inline const int kMonth = *columnIndex("GoogleMonth"_L1);
    static inline const int kWeek = *columnIndex("GoogleWeek"_L1);

    sqlite3* m_db;
    const ReportColumns& m_columns;
    int m_lengthLimit = SqlConnection::lengthLimit(m_db);
    bool m_carriesQuality = m_columns.carriedQuality() != 0;
    std::unordered_map<std::string_view, int> m_byName;
    std::vector<Seen> m_seen;
    LineRecord m_record;
    QString m_reason;
};

RowImport::RowImport(SQLite::Database& db, const ReportColumns& columns, const QString& path,
                     int64_t batchLines, int64_t directLines)
    : m_db(db), m_columns(columns), m_path(path), m_batchLines(batchLines),
      m_directLines(directLines)
{
}

RowImport::~RowImport()
{
    if (m_open)
        abandon();
}

bool RowImport::begin()
{
    if (!m_columns.hasRequired()) {
        m_result.error = u"The report does not declare the \"campaign\" and \"date\" columns."_s;
        return false;
    }
    sqlite3* handle = m_db.getHandle();
    const std::string periodLast =
        m_result.period ? m_result.period->last.toString(Qt::ISODate).toStdString() : "";
    m_sums = std::make_unique<LineSums>();
    m_store = std::make_unique<LineStore>(handle, m_columns.carriedFigures(), periodLast,
                                          m_sums.get(), m_columns.carriedQuality());
    m_staged = std::make_unique<StagedLines>(handle);
    for (const int rc : {m_store->prepareStatus(), m_staged->prepareStatus()}) {
        if (rc != SQLITE_OK) {
            m_result.error = engineText(handle, rc);
            return false;
        }
    }
    m_writer = std::make_unique<LineWriter>(m_columns, handle);
    m_carriesQuality = m_columns.carriedQuality() != 0;
    // The identity index of a large file outgrows the default 2 MB page cache, and every
    // insert then reads its pages back from the disk. The cache grows only as it is used: a
    // small import stays small, a large one within the import's memory bound.
    setCacheKiB(handle, kImportCacheKiB);
    setSorterThreads(handle, kSorterThreads);
    // One transaction: a report of a million lines is one write, not a million.
    m_transaction.emplace(handle, SqlTransaction::Mode::Immediate);
    if (const int rc = m_transaction->beginCode(); rc != SQLITE_OK) {
        m_transaction.reset();
        m_result.error = engineText(handle, rc);
        return false;
    }
    m_open = true;
    try {
        m_lastIdBefore =
            m_result.period ? PeriodLines::lastLineId(m_db) : Rollups::lastLineId(m_db);
        m_wasCounting = Rollups::suspendCounting(m_db);
        if (appendsToEmptyTable())
            startAppending();
    } catch (const SQLite::Exception& e) {
        m_failure = EngineFailure::of(handle, e.getErrorCode());
        m_result.error = m_failure.endsEverything() ? m_failure.text(m_db) : m_failure.userText();
        abandon();
        return false;
    }
    return true;
}

LinePipe& RowImport::pipe()
{
    // Started with the first line, once the import's set-up is done on the caller's thread.
    if (!m_pipe)
        m_pipe = std::make_unique<LinePipe>(
            [this](const ReportLine& line) { return storeLine(line); },
            [this](int64_t lineNumber, const QString& reason) { refuseLine(lineNumber, reason); });
    return *m_pipe;
}

bool RowImport::store(const ReportLine& line)
{
    if (m_watch.cancelled())
        return false; // finish() takes everything back
    return pipe().give(line);
}

bool RowImport::storeLine(const ReportLine& line)
{
    ImportResult& r = m_result;
    if (m_watch.cancelled())
        return false;
    ++r.read;
    if (!m_writer->check(line)) {
        ++r.refused;
        keepRefusal(line.lineNumber, m_writer->reason());
        return true;
    }
    const LineRecord& record = m_writer->record();
    m_identityBytes += identityBytes(record);
    if (m_filter) {
        if (m_filter->metBefore(record))
            hold(record, line.lineNumber);
        else
            counted(m_store->store(record), line.lineNumber);
    } else {
        if (!m_holding && holdFromHere()) {
            m_holding = true;
            setCacheKiB(m_db.getHandle(), kHeldCacheKiB);
        }
        if (!m_holding)
            counted(m_store->store(record), line.lineNumber);
        else
            hold(record, line.lineNumber);
    }
    if (r.ok() && m_sums->failed())
        writeSums();
    return r.ok();
}

// A file without lines takes a report fastest as a plain append with the identity index away,
// built once at the end; a line that may repeat an earlier one waits for the index. Period
// lines and a store order a test asks for go the usual way.
bool RowImport::appendsToEmptyTable() const
{
    return m_directLines == kDirectWhileCacheHolds && !m_result.period && m_lastIdBefore == 0;
}

void RowImport::startAppending()
{
    auto filter = std::make_unique<IdentityFilter>(m_expectedLines);
    if (m_filterBits > 0)
        filter->resize(m_filterBits);
    SqlConnection::run(m_db, std::string("DROP INDEX ") + kIdentityIndexName);
    Rollups::dropCountingTriggers(m_db);
    m_filter = std::move(filter);
    // Appended lines touch the table's last pages only.
    setCacheKiB(m_db.getHandle(), kHeldCacheKiB);
}

// Roughly: the index's entries at the size this import's lines give them so far, in pages a
// sixth empty as inserts out of order leave them. Up to about one and a half times the page
// cache the engine's misses come from the system's file cache and storing directly is cheaper
// than holding and sorting; beyond, each insert waits for a page that is seldom cached.
bool RowImport::identityFitsCache(int64_t lines) const
{
    const ImportResult& r = m_result;
    const double entryBytes = double(m_identityBytes) / double(r.read - r.refused);
    return double(lines) * entryBytes * 1.2 < 1.5 * double(kImportCacheKiB) * 1024;
}

// Lines stored directly first and held after them store slower than either way alone: a report
// expected to outgrow the cache is held from its first line on.
bool RowImport::holdFromHere() const
{
    const ImportResult& r = m_result;
    if (m_directLines >= 0)
        return r.read > m_directLines;
    const int64_t before = m_lastIdBefore + r.stored + r.alreadyStored;
    if (r.stored + r.alreadyStored == 0 && m_expectedLines > 0 &&
        !identityFitsCache(before + m_expectedLines))
        return true;
    return !identityFitsCache(before + 1);
}

void RowImport::hold(const LineRecord& record, int64_t lineNumber)
{
    ImportResult& r = m_result;
    SqlStatement& held = m_staged->holdStatement();
    for (int i = 0; i < kDataColumnCount; ++i)
        record.bind(held, i + 1, i);
    held.bindInt64(StagedLines::kLineParameter, lineNumber);
    if (m_carriesQuality) {
        for (int q = 0; q < QualityScores::kValueCount; ++q)
            record.bindQuality(held, StagedLines::kQualityParameter + q, q);
    }
    if (!held.ok()) {
        r.error = held.errorText();
        m_failure = held.failure();
        held.reset();
        return;
    }
    const int rc = m_staged->hold();
    if (rc == SQLITE_TOOBIG) {
        ++r.refused;
        keepRefusal(lineNumber, u"its values together are longer than %1 bytes"_s.arg(
                                    SqlConnection::lengthLimit(m_db.getHandle())));
    } else if (rc != SQLITE_DONE) {
        r.error = m_staged->reason();
        m_failure = m_staged->failure();
    } else if (m_staged->held() >= m_batchLines && !m_filter) {
        // Lines that may repeat appended ones wait for the index, however many.
        storeHeld();
    }
}

void RowImport::counted(LineStore::Outcome o, int64_t lineNumber)
{
    ImportResult& r = m_result;
    switch (o) {
    case LineStore::Outcome::Stored:
        ++r.stored;
        break;
    case LineStore::Outcome::AlreadyStored:
        ++r.alreadyStored;
        break;
    case LineStore::Outcome::Summed:
        ++r.summed;
        break;
    case LineStore::Outcome::Refused:
        ++r.refused;
        keepRefusal(lineNumber, m_store->reason());
        break;
    case LineStore::Outcome::Failed:
        r.error = m_store->reason();
        m_failure = m_store->failure();
        break;
    }
}

void RowImport::storeHeld()
{
    // The engine sorts the held lines in lists of the cache's size, one per sorter thread and
    // one more.
    setCacheKiB(m_db.getHandle(), kHeldSortCacheKiB);
    ImportResult& r = m_result;
    const int64_t held = m_staged->held();
    int64_t done = 0;
    const bool ok = m_staged->store(*m_store, [&](LineStore::Outcome o, int64_t lineNumber) {
        // A report held whole is mostly stored here, after its last line was read.
        if (m_watch.storing && (++done % 4096 == 0 || done == held))
            m_watch.storing(done, held);
        if (o == LineStore::Outcome::Failed)
            return;
        counted(o, lineNumber);
        if (m_sums->failed())
            writeSums();
    });
    if (!ok) {
        r.error = m_staged->reason();
        m_failure = m_staged->failure();
    }
}

void RowImport::writeSums()
{
    // The report goes back whole: nothing more to write.
    if (m_sumsFailed || m_watch.cancelled())
        return;
    try {
        m_sums->spill();
    } catch (const SumRunFailure& e) {
        m_result.error = QString::fromUtf8(e.what()) + u'.';
        m_sumsFailed = true;
    }
}

// The refusals kept are those of the lowest line numbers, in file order, whenever they are met.
void RowImport::keepRefusal(int64_t lineNumber, const QString& reason)
{
    std::vector<RefusedLine>& kept = m_result.refusedLines;
    if (kept.size() >= size_t(kKeptRefusals) && lineNumber >= kept.back().line)
        return;
    const auto at = std::upper_bound(kept.begin(), kept.end(), lineNumber,
                                     [](int64_t n, const RefusedLine& l) { return n < l.line; });
    kept.insert(at, {lineNumber, reason});
    if (kept.size() > size_t(kKeptRefusals))
        kept.pop_back();
}

void RowImport::refuse(int64_t lineNumber, const QString& reason)
{
    pipe().giveRefusal(lineNumber, reason);
}

void RowImport::refuseLine(int64_t lineNumber, const QString& reason)
{
    ++m_result.read;
    ++m_result.refused;
    keepRefusal(lineNumber, reason);
}

bool RowImport::sumSegments()
{
    // begin() took the largest id already: the lines of this import lie above it.
    if (const int rc = m_store->sumSegments(m_lastIdBefore); rc != SQLITE_OK) {
        m_result.error = engineText(m_db.getHandle(), rc);
        return false;
    }
    return true;
}

ImportResult RowImport::finish()
{
    ImportResult& r = m_result;
    sqlite3* handle = m_db.getHandle();
    if (m_pipe) {
        const QString failed = m_pipe->close();
        m_pipe.reset();
        if (!failed.isEmpty())
            return takeBack(notStored(failed + u'.'));
    }
    try {
        if (stopIfCancelled())
            return r;
        // The appended lines get their index back; the lines that waited are stored through it.
        // A transaction the engine gave up took the index's drop back with it.
        if (m_filter && !(!r.ok() && m_failure.endsEverything()) &&
            !SqlConnection::autocommit(handle)) {
            m_filter.reset();
            // The sorter of each of its threads takes as much memory as the cache.
            setCacheKiB(handle, kIndexSorterCacheKiB);
            setSorterThreads(handle, kIndexSorterThreads);
            SqlConnection::run(m_db, identityIndexSql());
            setSorterThreads(handle, kSorterThreads);
            Rollups::createCountingTriggers(m_db);
            setCacheKiB(handle, kHeldCacheKiB);
        }
        if (r.ok() && m_staged && m_staged->held() > 0)
            storeHeld();
        if (stopIfCancelled())
            return r;
        // After some failures the engine gives the transaction up itself: nothing of the
        // report is left, and nothing more may be written outside it.
        if (SqlConnection::autocommit(handle))
            return takeBack(m_failure.endsEverything() ? m_failure.text(m_db) : notStored(r.error));
        // Lines without all their sums: nothing of the report may stay.
        if (m_sumsFailed)
            return takeBack(m_failure.endsEverything() ? m_failure.text(m_db) : notStored(r.error));
        // The sums take the stored lines in the same transaction, segments summed into them
        // included; the triggers count again from here on.
        if (!(!r.ok() && m_failure.endsEverything())) {
            r.sumRuns = m_sums->runs();
            Rollups::addOwnLines(m_db, *m_sums, m_wasCounting);
        }
        if (stopIfCancelled())
            return r;
        if (r.ok()) {
            ImportRecord record{QFileInfo(m_path).fileName(),
                                r.read,
                                r.stored,
                                r.alreadyStored,
                                r.refused,
                                r.currency};
            if (r.period) {
                record.periodFirst = r.period->first.toString(Qt::ISODate);
                record.periodLast = r.period->last.toString(Qt::ISODate);
            }
            logImport(m_db, record);
        }
    } catch (const SQLite::Exception& e) {
        // Lines without their sums, or sums the engine could not build, would leave a file
        // that no later reader can sum: the whole report goes back.
        m_failure = EngineFailure::of(handle, e.getErrorCode());
        return takeBack(m_failure.endsEverything() ? m_failure.text(m_db)
                                                   : notStored(m_failure.userText()));
    } catch (const std::exception& e) {
        return takeBack(notStored(QString::fromUtf8(e.what()) + u'.'));
    }
    m_open = false;
    // A full disk or a damaged file takes back the whole report: nothing more can be written.
    if (!r.ok() && m_failure.endsEverything()) {
        m_transaction->rollBack();
        r.error = m_failure.text(m_db);
        r.stored = 0;
    } else if (const int rc = m_transaction->commit(); rc != SQLITE_OK) {
        const EngineFailure commit = EngineFailure::of(handle, rc);
        m_transaction->rollBack();
        r.stored = 0;
        // The first failure is the cause; a commit after it only fails in its wake.
        const EngineFailure& cause = r.ok() ? commit : m_failure;
        r.error = cause.endsEverything() ? cause.text(m_db)
                                         : notStored(r.ok() ? commit.userText() : r.error);
    } else if (!r.ok()) {
        // A line the engine refused ends the import; the lines stored before it and their
        // sums are committed, and a later import stores the rest.
        r.error = u"The report \"%1\" was not stored completely. %2 The %3 lines stored before "
                  u"the failure stay stored."_s.arg(QDir::toNativeSeparators(m_path), r.error)
                      .arg(r.stored);
    }
    return r;
}

QString RowImport::notStored(const QString& reason) const
{
    return u"The report \"%1\" was not stored. %2"_s.arg(QDir::toNativeSeparators(m_path), reason);
}

bool RowImport::stopIfCancelled()
{
    if (!m_watch.cancelled())
        return false;
    takeBack(QCoreApplication::translate("RowImporter", "Nothing of %1 was stored.")
                 .arg(QFileInfo(m_path).fileName()));
    m_result.cancelled = true;
    return true;
}

const ImportResult& RowImport::takeBack(const QString& error)
{
    m_open = false;
    m_transaction->rollBack();
    m_result.error = error;
    m_result.stored = 0;
    return m_result;
}

void RowImport::abandon()
{
    if (m_pipe) {
        m_pipe->stop();
        m_pipe.reset();
    }
    m_open = false;
    m_transaction->rollBack();
}

QString refusalSummary(const ImportResult& r, const QString& path, int named)
{
    QString text = QCoreApplication::translate(
                       "RowImporter", "%1 of the %2 lines of the report \"%3\" were not imported:")
                       .arg(r.refused)
                       .arg(r.read)
                       .arg(QDir::toNativeSeparators(path));
    const int shownLines = std::min<int>(named, int(r.refusedLines.size()));
    for (int i = 0; i < shownLines; ++i)
        text += QCoreApplication::translate("RowImporter", "\nLine %1: %2.")
                    .arg(r.refusedLines[size_t(i)].line)
                    .arg(r.refusedLines[size_t(i)].reason);
    if (r.refused > shownLines)
        text += QCoreApplication::translate("RowImporter", "\n... and %1 more.")
                    .arg(r.refused - shownLines);
    return text;
}
