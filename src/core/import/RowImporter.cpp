#include "core/import/RowImporter.h"

#include "core/db/DatabaseFile.h"
#include "core/db/EngineFailure.h"
#include "core/db/ImportLog.h"
#include "core/db/PeriodLines.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"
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

// An eighth of the file, between 8 MiB and 256 MiB, in KiB as cache_size takes it.
int64_t importCacheKiB(const std::string& file)
{
    const int64_t bytes = file.empty() ? 0 : QFileInfo(QString::fromStdString(file)).size();
    return std::clamp<int64_t>(bytes / 8 / 1024, 8 * 1024, 256 * 1024);
}

QString engineText(sqlite3* handle, int rc)
{
    return engineErrorText(SQLite::Exception(handle, rc));
}

} // namespace

// Checks the values of each line and holds them for the sorted store.
class LineWriter
{
public:
    enum class Outcome
    {
        Held,
        Refused,
        Failed
    };

    LineWriter(StagedLines& staged, const ReportColumns& columns, sqlite3* handle)
        : m_db(handle), m_staged(staged), m_stmt(staged.holdStatement()), m_columns(columns)
    {
        for (int i = 0; i < kLineValueCount; ++i) {
            if (columns.declaredAt(i))
                m_byName.emplace(columns.nameAt(i), i);
        }
    }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Set by Refused and Failed.
    const QString& reason() const { return m_reason; }
    // Set by Failed.
    const EngineFailure& failure() const { return m_failure; }

    Outcome hold(const ReportLine& line)
    {
        using namespace LineValues;
        std::string_view values[kLineValueCount] = {};
        collect(line, values);
        const auto refused = [this](QString why) {
            m_reason = std::move(why);
            return Outcome::Refused;
        };
        std::optional<DayTexts> day;
        bool bound = true;
        for (int i = 0; i < kKnownColumnCount && bound; ++i) {
            const std::string_view text = trimmed(values[i]);
            switch (dataColumns()[size_t(i)].type) {
            case ColumnType::Text:
                if (i == kCampaign && text.empty())
                    return refused(u"it has no \"%1\" value"_s.arg(name(i)));
                if (text.size() > size_t(lengthLimit()))
                    return refused(u"the \"%1\" value is longer than %2 bytes"_s.arg(name(i)).arg(
                        lengthLimit()));
                bound = m_stmt.bindView(i + 1, text);
                break;
            case ColumnType::Number: {
                const auto n = parseNumber(text);
                if (!n)
                    return refused(
                        u"the \"%1\" value \"%2\" is not a number"_s.arg(name(i), shown(text)));
                if (const QString why = outOfBounds(*n, i); !why.isEmpty())
                    return refused(u"the \"%1\" value \"%2\" %3"_s.arg(name(i), shown(text), why));
                bound = n->isInteger ? m_stmt.bindInt64(i + 1, n->integer)
                                     : m_stmt.bindDouble(i + 1, n->real);
                break;
            }
            case ColumnType::Date: {
                if (text.empty())
                    return refused(u"it has no \"%1\" value"_s.arg(name(i)));
                const auto d = parseDate(text);
                if (!d)
                    return refused(u"the \"%1\" value \"%2\" is not a calendar date"_s.arg(
                        name(i), shown(text)));
                day = dayTexts(*d);
                bound = m_stmt.bindView(i + 1, {day->iso, 10});
                break;
            }
            case ColumnType::Derived:
                break;
            }
        }
        if (bound && m_carriesQuality) {
            if (const QString why = bindQuality(values + kKnownColumnCount); !why.isEmpty())
                return refused(why);
        }
        // The statement keeps the first failure: the binds after it do nothing.
        if (bound) {
            m_stmt.bindView(kMonth + 1, {day->month, 7});
            m_stmt.bindView(kWeek + 1, {day->week, 7});
            m_stmt.bindInt64(StagedLines::kLineParameter, line.lineNumber);
        }
        if (!m_stmt.ok()) {
            m_reason = m_stmt.errorText();
            return Outcome::Failed;
        }
        const int rc = m_staged.hold();
        if (rc == SQLITE_TOOBIG)
            return refused(u"its values together are longer than %1 bytes"_s.arg(lengthLimit()));
        if (rc != SQLITE_DONE) {
            m_failure = m_staged.failure();
            m_reason = m_staged.reason();
            return Outcome::Failed;
        }
        return Outcome::Held;
    }

private:
    // The Quality Score (a whole number from 1 to 10) and its components (texts as written);
    // an empty value or " --" is unknown. The reason when the score is none of these.
    QString bindQuality(const std::string_view* quality)
    {
        using namespace LineValues;
        for (int q = 0; q < QualityScores::kValueCount; ++q) {
            const int parameter = StagedLines::kQualityParameter + q;
            const std::string_view text = trimmed(quality[q]);
            if (text.empty() || text == "--") {
                m_stmt.bindNull(parameter);
                continue;
            }
            if (QualityScores::valueColumns()[size_t(q)].value != QualityScores::Score) {
                m_stmt.bindView(parameter, text);
                continue;
            }
            const auto n = parseNumber(text);
            if (!n || !n->isInteger || n->integer < 1 || n->integer > 10)
                return u"the \"%1\" value \"%2\" is not a score from 1 to 10"_s.arg(
                    name(kKnownColumnCount + q), shown(text));
            m_stmt.bindInt64(parameter, n->integer);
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
    StagedLines& m_staged;
    SqlStatement& m_stmt;
    const ReportColumns& m_columns;
    int m_lengthLimit = SqlConnection::lengthLimit(m_db);
    bool m_carriesQuality = m_columns.carriedQuality() != 0;
    std::unordered_map<std::string_view, int> m_byName;
    std::vector<Seen> m_seen;
    QString m_reason;
    EngineFailure m_failure;
};

RowImport::RowImport(SQLite::Database& db, const ReportColumns& columns, const QString& path,
                     int64_t batchLines)
    : m_db(db), m_columns(columns), m_path(path), m_batchLines(batchLines)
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
    m_staged = std::make_unique<StagedLines>(handle, m_columns.carriedFigures(), periodLast,
                                             m_columns.carriedQuality());
    if (m_staged->prepareStatus() != SQLITE_OK) {
        m_result.error = engineText(handle, m_staged->prepareStatus());
        return false;
    }
    m_writer = std::make_unique<LineWriter>(*m_staged, m_columns, handle);
    // The identity index of a large file outgrows the default 2 MB page cache, and every
    // insert then reads its pages back from the disk; a small file keeps a small cache, so
    // that the import's memory follows the file it writes to.
    const QByteArray cacheSql =
        "PRAGMA cache_size = -" + QByteArray::number(importCacheKiB(m_db.getFilename()));
    SqlConnection::exec(handle, cacheSql.toStdString());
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
        // Period lines have no sums: the day lines' sums then take nothing of this import.
        m_lastDayIdBefore = m_result.period ? Rollups::lastLineId(m_db) : m_lastIdBefore;
        m_wasCounting = Rollups::suspendCounting(m_db);
    } catch (const SQLite::Exception& e) {
        m_failure = EngineFailure::of(handle, e.getErrorCode());
        m_result.error = m_failure.endsEverything() ? m_failure.text(m_db) : m_failure.userText();
        abandon();
        return false;
    }
    return true;
}

bool RowImport::store(const ReportLine& line)
{
    ImportResult& r = m_result;
    if (m_watch.cancelled())
        return false; // finish() takes everything back
    ++r.read;
    switch (m_writer->hold(line)) {
    case LineWriter::Outcome::Held:
        if (m_staged->held() >= m_batchLines)
            storeHeld();
        break;
    case LineWriter::Outcome::Refused:
        ++r.refused;
        keepRefusal(line.lineNumber, m_writer->reason());
        break;
    case LineWriter::Outcome::Failed:
        r.error = m_writer->reason();
        m_failure = m_writer->failure();
        break;
    }
    return r.ok();
}

void RowImport::storeHeld()
{
    ImportResult& r = m_result;
    const int64_t held = m_staged->held();
    int64_t done = 0;
    const bool ok = m_staged->store([&](StagedLines::Outcome o, int64_t lineNumber) {
        // A report of a million lines is mostly stored here, after its last line was read.
        if (m_watch.storing && (++done % 4096 == 0 || done == held))
            m_watch.storing(done, held);
        switch (o) {
        case StagedLines::Outcome::Stored:
            ++r.stored;
            break;
        case StagedLines::Outcome::AlreadyStored:
            ++r.alreadyStored;
            break;
        case StagedLines::Outcome::Summed:
            ++r.summed;
            break;
        case StagedLines::Outcome::Refused:
            ++r.refused;
            keepRefusal(lineNumber, m_staged->reason());
            break;
        case StagedLines::Outcome::Failed:
            break;
        }
    });
    if (!ok) {
        r.error = m_staged->reason();
        m_failure = m_staged->failure();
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
    ++m_result.read;
    ++m_result.refused;
    keepRefusal(lineNumber, reason);
}

bool RowImport::sumSegments()
{
    // begin() took the largest id already: the lines of this import lie above it.
    if (const int rc = m_staged->sumSegments(m_lastIdBefore); rc != SQLITE_OK) {
        m_result.error = engineText(m_db.getHandle(), rc);
        return false;
    }
    return true;
}

ImportResult RowImport::finish()
{
    ImportResult& r = m_result;
    sqlite3* handle = m_db.getHandle();
    try {
        if (stopIfCancelled())
            return r;
        if (r.ok() && m_staged && m_staged->held() > 0)
            storeHeld();
        if (stopIfCancelled())
            return r;
        // After some failures the engine gives the transaction up itself: nothing of the
        // report is left, and nothing more may be written outside it.
        if (SqlConnection::autocommit(handle))
            return takeBack(m_failure.endsEverything() ? m_failure.text(m_db) : notStored(r.error));
        // The sums and the counts take the inserted lines in the same transaction, segments
        // summed into them included; the triggers count again from here on.
        if (!(!r.ok() && m_failure.endsEverything()))
            Rollups::addOwnLines(m_db, m_lastDayIdBefore, m_wasCounting);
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
