/*
 * Stores report lines in SQLite within one transaction and keeps the tally shown to the user.
 * importRows drives a RowImport over the scanned rows: begin() checks the columns, prepares the
 * statement and opens the transaction, store() hands each row to LineWriter, which binds its
 * values and says what became of it, and finish() updates the sums, commits and looks up the line
 * numbers of refused lines. A refused line is counted and skipped, while an engine failure ends
 * the loop.
 */
#include "import/RowImporter.h"

#include "db/DatabaseFile.h"
#include "db/Rollups.h"
#include "db/Schema.h"
#include "import/LineValues.h"
#include "import/ReportDocument.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QDir>
#include <QStringList>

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

// SQLite::Exception reads the message from the handle, so call this before another statement on
// the same handle replaces it.
QString engineText(sqlite3* handle, int rc)
{
    return engineErrorText(SQLite::Exception(handle, rc));
}

} // namespace

// Stores the lines of one report through one prepared statement.
class LineWriter
{
public:
    // Refused means the line's own data is at fault and the import goes on; Failed means the
    // engine reported an error and the import stops.
    enum class Outcome
    {
        Stored,
        AlreadyStored,
        Refused,
        Failed
    };

    LineWriter(sqlite3* handle, const ReportColumns& columns) : m_db(handle), m_columns(columns)
    {
        for (int i = 0; i < kKnownColumnCount; ++i) {
            if (columns.declared(i))
                m_byName.emplace(columns[i], i);
        }
        const QByteArray sql = insertOrIgnoreSql().toUtf8();
        // A failed prepare is kept in m_rc, which begin() checks before any line is stored. m_stmt
        // is then null, which sqlite3_finalize accepts.
        m_rc = sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    }
    ~LineWriter() { sqlite3_finalize(m_stmt); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    int prepareStatus() const { return m_rc; }
    // Set by Refused and Failed.
    const QString& reason() const { return m_reason; }

    // Binds column i to parameter i + 1, since SQLite counts parameters from 1, then runs the
    // insert. A refusal returns before the step, so nothing of that line reaches the table; the
    // values it had already bound are replaced when the next line is bound.
    Outcome store(const pugi::xml_node& row)
    {
        using namespace LineValues;
        const char* values[kKnownColumnCount] = {};
        collect(row, values);
        const auto refused = [this](QString why) {
            m_reason = std::move(why);
            return Outcome::Refused;
        };
        // Declared outside the loop because SQLITE_STATIC makes the statement point at these texts
        // without copying them, so they must live until the step has run.
        std::optional<DayTexts> day;
        for (int i = 0; i < kKnownColumnCount; ++i) {
            const std::string_view text = values[i] ? trimmed(values[i]) : std::string_view();
            switch (dataColumns()[size_t(i)].type) {
            case ColumnType::Text:
                if (i == kCampaign && text.empty())
                    return refused(u"it has no \"%1\" value"_s.arg(name(i)));
                // A column the row lacks has a null view. It is bound as "" because a null pointer
                // would make SQLite bind NULL.
                sqlite3_bind_text(m_stmt, i + 1, text.data() ? text.data() : "", int(text.size()),
                                  SQLITE_STATIC);
                break;
            case ColumnType::Number: {
                const auto n = parseNumber(text);
                if (!n)
                    return refused(
                        u"the \"%1\" value \"%2\" is not a number"_s.arg(name(i), shown(text)));
                // Whole numbers are bound as 64-bit integers, which stay exact above 2^53, where a
                // double would round.
                if (n->isInteger)
                    sqlite3_bind_int64(m_stmt, i + 1, n->integer);
                else
                    sqlite3_bind_double(m_stmt, i + 1, n->real);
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
                sqlite3_bind_text(m_stmt, i + 1, day->iso, 10, SQLITE_STATIC);
                break;
            }
            case ColumnType::Derived:
                break;
            }
        }
        // Month and week come from the day just parsed, not from the report. day is set by now, as
        // an empty or unreadable date has already refused the line.
        sqlite3_bind_text(m_stmt, kMonth + 1, day->month, 7, SQLITE_STATIC);
        sqlite3_bind_text(m_stmt, kWeek + 1, day->week, 7, SQLITE_STATIC);
        const int rc = sqlite3_step(m_stmt);
        // Without the reset, the binds for the next line would fail with SQLITE_MISUSE.
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE) {
            m_reason = engineText(m_db, rc);
            return Outcome::Failed;
        }
        // An insert skipped by OR IGNORE also ends in SQLITE_DONE; its change count of 0 is what
        // tells it from a stored line.
        return sqlite3_changes(m_db) == 1 ? Outcome::Stored : Outcome::AlreadyStored;
    }

private:
    // The declared values of a row by column; the first of twice-written attributes counts.
    void collect(const pugi::xml_node& row, const char** values)
    {
        size_t p = 0;
        for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute(), ++p) {
            const char* attrName = a.name();
            // Lines of a report carry their attributes in the same order, so the column found
            // at this place on the previous line is tried first.
            if (p >= m_seen.size())
                m_seen.resize(p + 1, {std::string(), -1});
            Seen& s = m_seen[p];
            // The terminator is compared too, so a longer name never matches. The name is a
            // copy: the lines of a report may come from documents freed since.
            if (std::strncmp(s.name.c_str(), attrName, s.name.size() + 1) != 0) {
                const auto it = m_byName.find(attrName);
                s.name.assign(attrName);
                // An undeclared attribute is remembered as -1, so later lines with the same order
                // skip the map lookup for it as well.
                s.column = it == m_byName.end() ? -1 : it->second;
            }
            if (s.column >= 0 && !values[s.column])
                values[s.column] = a.value();
        }
    }

    QString name(int column) const { return QString::fromStdString(m_columns[column]); }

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
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
    // The keys are views into the strings of m_columns, which must outlive the writer unchanged.
    std::unordered_map<std::string_view, int> m_byName;
    std::vector<Seen> m_seen;
    QString m_reason;
};

namespace {

// offsets[i] belongs to refusedLines[i], as store() appends to both together. lineNumbersAt needs
// ascending offsets, which holds as long as rows are stored in document order.
void nameRefusedLines(ImportResult& r, const std::vector<int64_t>& offsets, const QString& path)
{
    const std::vector<int64_t> lines = lineNumbersAt(path, offsets);
    for (size_t i = 0; i < r.refusedLines.size(); ++i)
        r.refusedLines[i].line = lines[i];
}

} // namespace

RowImport::RowImport(SQLite::Database& db, const ReportColumns& columns, const QString& path)
    : m_db(db), m_columns(columns), m_path(path)
{
}

RowImport::~RowImport()
{
    // Still open when finish() was never reached, for example because lineDone threw; the lines
    // stored so far are then undone.
    if (m_open)
        abandon();
}

// On false no transaction is left open and the error is in m_result, so the caller returns
// result() and does not call finish(). The negative cache size counts KiB, so it allows 256 MiB.
bool RowImport::begin()
{
    if (!m_columns.hasRequired()) {
        m_result.error = u"The report does not declare the \"campaign\" and \"date\" columns."_s;
        return false;
    }
    sqlite3* handle = m_db.getHandle();
    m_writer = std::make_unique<LineWriter>(handle, m_columns);
    if (m_writer->prepareStatus() != SQLITE_OK) {
        m_result.error = engineText(handle, m_writer->prepareStatus());
        return false;
    }
    // The identity index of a large file outgrows the default 2 MB page cache, and every
    // insert then reads its pages back from the disk.
    sqlite3_exec(handle, "PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
    // One transaction: a report of a million lines is one write, not a million.
    if (const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        // BEGIN IMMEDIATE asks for the write lock at once, so another connection's write lock
        // shows up here and not halfway through the lines.
        m_result.error = engineText(handle, rc);
        return false;
    }
    m_open = true;
    try {
        // Read inside the transaction, so no other connection can add lines between this id and
        // the first insert. finish() adds the lines after it to the sums.
        m_lastIdBefore = Rollups::lastLineId(m_db);
    } catch (const SQLite::Exception& e) {
        m_result.error = engineErrorText(e);
        abandon();
        return false;
    }
    return true;
}

bool RowImport::store(const pugi::xml_node& row, int64_t fileOffset)
{
    ImportResult& r = m_result;
    ++r.read;
    switch (m_writer->store(row)) {
    case LineWriter::Outcome::Stored:
        ++r.stored;
        break;
    case LineWriter::Outcome::AlreadyStored:
        ++r.alreadyStored;
        break;
    case LineWriter::Outcome::Refused:
        // Refusals past kKeptRefusals are still counted, but their reasons are dropped to bound
        // memory. The line number stays 0 until finish() fills it in.
        if (++r.refused <= kKeptRefusals) {
            r.refusedLines.push_back({0, m_writer->reason()});
            m_refusedOffsets.push_back(fileOffset);
        }
        break;
    case LineWriter::Outcome::Failed:
        r.error = m_writer->reason();
        break;
    }
    return r.ok();
}

// Also ends an import that store() broke off: with 500 lines stored and the next insert failing,
// the 500 are committed and the message names that number.
ImportResult RowImport::finish()
{
    ImportResult& r = m_result;
    sqlite3* handle = m_db.getHandle();
    // Cleared first, so that the destructor does not roll back a transaction that is settled here.
    m_open = false;
    // The sums take the inserted lines in the same transaction; should that fail, the lines
    // still stay and their count tells the next open to build the sums afresh.
    if (r.stored > 0) {
        try {
            Rollups::addLinesAfter(m_db, m_lastIdBefore);
        } catch (const SQLite::Exception& e) {
            // An earlier error from store() is kept, as it is what stopped the import.
            if (r.ok())
                r.error = engineErrorText(e);
        }
    }
    // What was stored before a failure stays stored.
    if (const int rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        // Taken before the ROLLBACK, which would replace the handle's message.
        const QString why = engineText(handle, rc);
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        r.error = why;
        // The rollback removed the inserted lines, so the message below reports 0 stored.
        r.stored = 0;
    }
    if (!r.ok()) {
        r.error = u"The report \"%1\" was not stored completely. %2 The %3 lines stored before "
                  u"the failure stay stored."_s.arg(QDir::toNativeSeparators(m_path), r.error)
                      .arg(r.stored);
    }
    nameRefusedLines(r, m_refusedOffsets, m_path);
    return r;
}

// Undoes the inserts since begin(); the counts in m_result are left as they were.
void RowImport::abandon()
{
    m_open = false;
    sqlite3_exec(m_db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

ImportResult importRows(const ReportScan& scan, const QString& path, SQLite::Database& db,
                        const std::function<void()>& lineDone)
{
    RowImport import(db, scan.reportColumns, path);
    if (!import.begin())
        return import.result();
    for (const pugi::xml_node& row : scan.rows) {
        // Leaving the loop still leads to finish(), which commits the lines stored before the
        // failure.
        if (!import.store(row, row.offset_debug()))
            break;
        if (lineDone)
            lineDone();
    }
    return import.finish();
}

QString refusalSummary(const ImportResult& r, const QString& path, int named)
{
    QString text = u"%1 of the %2 lines of the report \"%3\" were not imported:"_s.arg(r.refused)
                       .arg(r.read)
                       .arg(QDir::toNativeSeparators(path));
    // Bounded by the reasons kept as well as by named. The remainder is taken from the full count:
    // with 250 refused and 10 listed, the text ends in "... and 240 more."
    const int shownLines = std::min<int>(named, int(r.refusedLines.size()));
    for (int i = 0; i < shownLines; ++i)
        text += u"\nLine %1: %2."_s.arg(r.refusedLines[size_t(i)].line)
                    .arg(r.refusedLines[size_t(i)].reason);
    if (r.refused > shownLines)
        text += u"\n... and %1 more."_s.arg(r.refused - shownLines);
    return text;
}
