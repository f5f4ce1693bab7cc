/*
 * Reads a keyword report from a comma or tab separated file and stores its lines through
 * RowImport. open() finds the separator and the header, maps each known header to a table column
 * and settles what the report leaves out: match type, network and day or period. importRows()
 * relies on that mapping, so it needs a successful open() first; it reads the file again from the
 * start, skips to the header and turns each record into named values. A bad value refuses its own
 * line and reading goes on, while text that cannot be read abandons the import.
 */
#include "import/CsvReport.h"

#include "db/PeriodLines.h"
#include "import/CsvRecords.h"
#include "import/CsvValues.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <array>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Title, date range and header stand in the first lines; a file without a header by then is
// no keyword report.
constexpr int kHeaderSearch = 20;
// How much of the file is looked at to choose the separator, 65536 bytes; the header itself is
// then searched record by record.
constexpr qsizetype kBeginningBytes = 1 << 16;
constexpr int kShownValueLength = 40;

QString text(std::string_view v)
{
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

// Cuts a value for use in a message: one of 50 characters is shown as its first 40 and three dots,
// so a refusal stays readable.
QString shown(std::string_view v)
{
    QString t = text(v);
    if (t.size() > kShownValueLength)
        t = t.left(kShownValueLength) + u"..."_s;
    return t;
}

bool isCell(std::string_view cell, const char* name)
{
    return text(CsvValues::cell(cell)).compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
}

// Whole cells have to match, so a title line such as "Campaign and keyword report" is not taken
// for the header.
bool namesCampaignAndKeyword(const std::vector<std::string_view>& fields)
{
    const auto has = [&](const char* name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](std::string_view f) { return isCell(f, name); });
    };
    return has("Campaign") && (has("Keyword") || has("Search keyword"));
}

// The separator of the header line: a tab in the spreadsheet variant, a comma otherwise.
char separatorOf(const std::string& beginning)
{
    // The first line that contains both words decides, found by plain text search because fields
    // cannot be split before the separator is known. "Campaign", a tab and "Keyword" give a tab.
    // When no line has both words, a tab anywhere in the beginning is enough to choose the tab.
    size_t from = 0;
    while (from < beginning.size()) {
        size_t end = beginning.find('\n', from);
        if (end == std::string::npos)
            end = beginning.size();
        QString line = text(std::string_view(beginning).substr(from, end - from)).toLower();
        if (line.contains(u"campaign"_s) && line.contains(u"keyword"_s))
            return line.contains(u'\t') ? '\t' : ',';
        from = end + 1;
    }
    return beginning.find('\t') != std::string::npos ? '\t' : ',';
}

// The first cell that is not empty decides, so a totals line may begin with empty cells; "Total:
// Account" counts, "Total" without the colon does not.
bool startsTotals(const std::vector<std::string_view>& fields)
{
    for (const std::string_view f : fields) {
        const std::string_view c = CsvValues::cell(f);
        if (!c.empty())
            return c.size() >= 6 &&
                   QLatin1StringView(c.data(), 6).compare("Total:"_L1, Qt::CaseInsensitive) == 0;
    }
    return false;
}

bool isBlank(const std::vector<std::string_view>& fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return CsvValues::cell(f).empty(); });
}

QString unreadableText(CsvRecords::Next n, const QString& path, int64_t line)
{
    const QString file = QDir::toNativeSeparators(path);
    if (n == CsvRecords::Next::TooLong)
        return u"The report \"%1\" cannot be read: the line %2 is longer than a report line can "
               u"be."_s.arg(file)
                   .arg(line);
    return u"The report \"%1\" cannot be read: after line %2 it holds bytes that are not text."_s
        .arg(file)
        .arg(line - 1);
}

} // namespace

Status CsvReport::open(const QString& path)
{
    m_path = path;
    const QString file = QDir::toNativeSeparators(path);
    const std::optional<std::string> beginning = CsvRecords::beginning(path, kBeginningBytes);
    if (!beginning)
        return Status::failure(
            u"The file \"%1\" cannot be read as a report: it is neither UTF-8 nor UTF-16 text."_s
                .arg(file));
    // Kept for importRows(), which has to split the file the same way for the header's record
    // number and field positions to hold.
    m_separator = separatorOf(*beginning);
    CsvRecords records;
    if (!records.open(path, m_separator))
        return Status::failure(u"The file \"%1\" cannot be read."_s.arg(file));
    m_utf16 = records.utf16();

    std::optional<std::pair<QDate, QDate>> range;
    QStringList widest;  // what a header in an unknown language would be
    QStringList unknown; // its headers that no table column knows
    std::vector<std::string> headerText;
    for (int k = 1; k <= kHeaderSearch; ++k) {
        if (records.next() != CsvRecords::Next::Record)
            break;
        const std::vector<std::string_view>& f = records.fields();
        if (namesCampaignAndKeyword(f)) {
            m_headerRecord = k;
            for (const std::string_view h : f)
                headerText.emplace_back(CsvValues::cell(h));
            break;
        }
        // Just a record of one field is tried as the date range, and the first range found is
        // kept.
        if (f.size() == 1 && !range)
            range = CsvValues::dateRange(text(f[0]));
        // Remembers the widest record so far as the likely header, for the messages below. On a
        // tie the earlier one stays.
        if (qsizetype(f.size()) > widest.size()) {
            widest.clear();
            unknown.clear();
            for (const std::string_view h : f) {
                const QString quoted = u'"' + text(CsvValues::cell(h)) + u'"';
                widest << quoted;
                if (!csvColumn(text(h)))
                    unknown << quoted;
            }
        }
    }
    // No header was found, and the widest record tells why. Fewer than two fields means nothing
    // looked like a header; known names throughout mean that Campaign or Keyword is missing;
    // unknown names point to a header in another language.
    if (headerText.empty()) {
        if (widest.size() < 2)
            return Status::failure(u"The file \"%1\" is not a keyword report: no line in it names "
                                   u"the Campaign and Keyword columns."_s.arg(file));
        if (unknown.isEmpty())
            return Status::failure(
                u"The file \"%1\" is not a keyword report: its header %2 "
                u"lacks the Campaign or the Keyword column."_s.arg(file, widest.join(u", "_s)));
        return Status::failure(
            u"The report \"%1\" cannot be imported: it names no Campaign and Keyword columns, "
            u"and its column headers %2 are not known. Download the report with English column "
            u"headers."_s.arg(file, unknown.join(u", "_s)));
    }

    m_fieldCount = int(headerText.size());
    m_fields.clear();
    m_columns.clear();
    bool currency = false;
    for (int i = 0; i < m_fieldCount; ++i) {
        const CsvColumn* c = csvColumn(text(headerText[size_t(i)]));
        if (!c)
            continue;
        // The currency is no column of the table, hence the -1, which must not be used as an
        // index. It is gathered for the whole report, and the first currency header is the one
        // read.
        if (c->value == CsvValue::Currency) {
            if (!currency)
                m_fields.push_back({i, -1, c->value});
            currency = true;
            continue;
        }
        // The index is used unchecked, so each column that csvColumn() names, the currency aside,
        // must also be known to columnIndex().
        const int column = *columnIndex(c->column);
        if (m_columns.declared(column))
            continue; // the first of two headers for one column counts
        m_columns.names[size_t(column)] = headerText[size_t(i)];
        m_fields.push_back({i, column, c->value});
    }
    // Values the import works out get names no header of the report has.
    const int kwType = *columnIndex("kwType"_L1);
    // Without a match type header the type is derived from the keyword's own text in importRows(),
    // and the column needs a name for that value to be stored under.
    if (!m_columns.declared(kwType))
        m_columns.names[size_t(kwType)] = "Match type";
    // A keyword report without a network segment holds the search side.
    const int network = *columnIndex("AdwordsTyp"_L1);
    m_searchOnly = !m_columns.declared(network);
    if (m_searchOnly)
        m_columns.names[size_t(network)] = "Network";
    const int date = *columnIndex("GoogleDate"_L1);
    m_day = QDate();
    m_period.reset();
    if (!m_columns.declared(date)) {
        if (!range)
            return Status::failure(u"This report has no Day column and no date range line that "
                                   u"names its period: download it with its "
                                   u"date range line, or segmented by Day."_s);
        // A range of one day, 5 March to 5 March, dates each line as a Day column would; 1 to 31
        // March becomes a period. The validity test matters because two open ends are both invalid
        // dates and compare equal, yet they mean a period.
        if (range->first.isValid() && range->first == range->second)
            m_day = range->first;
        else
            m_period = ReportPeriod{range->first, range->second}; // stored as period lines
        m_columns.names[size_t(date)] = "Day";
    }
    // Blank and totals lines are counted too, so this can be more than the lines imported: 105
    // line ends with the header at record 3 give 102.
    m_rowCount = std::max<int64_t>(0, CsvRecords::lineEnds(path) - m_headerRecord);
    return Status::success();
}

ImportResult CsvReport::importRows(SQLite::Database& db, const std::function<void()>& lineDone)
{
    RowImport import(db, m_columns, m_path);
    if (m_period) {
        // An "All time" download starts with the account; it ends on the import day at latest.
        const ReportPeriod stored{m_period->first.isValid() ? m_period->first
                                                            : PeriodLines::openStart(),
                                  m_period->last.isValid() ? m_period->last : QDate::currentDate()};
        import.storeAsPeriod(stored);
        // Lines of a period carry its first day as their date.
        m_day = stored.first;
    }
    if (!import.begin())
        return import.result();
    if (!import.sumSegments())
        return import.finish();
    CsvRecords records;
    // Gives up the whole import. The result is a new one with just the error in it, so nothing
    // counted up to then is reported.
    const auto unreadable = [&](const QString& why) {
        import.abandon();
        ImportResult r;
        r.unreadable = true;
        r.error = why;
        return r;
    };
    if (!records.open(m_path, m_separator))
        return unreadable(
            u"The report \"%1\" cannot be read."_s.arg(QDir::toNativeSeparators(m_path)));
    // The header's record number counts from 1, so this many reads leave the header as the last
    // record read.
    for (int64_t k = 0; k < m_headerRecord; ++k)
        records.next();

    const int kwType = *columnIndex("kwType"_L1);
    const int date = *columnIndex("GoogleDate"_L1);
    const int network = *columnIndex("AdwordsTyp"_L1);
    // Lives outside the loop because each row's date cell is a view into it.
    const std::string dayText = m_day.isValid() ? m_day.toString(Qt::ISODate).toStdString() : "";
    // A set in upper case, so "eur" and "EUR" count once and the joined text comes out sorted, as
    // in "EUR,USD".
    std::set<QString> currencies;
    // Holds the texts of one row end to end. While it grows it may move in memory, which would
    // break views into it, so offsets and sizes are noted first and made into views when the row
    // is complete. "Shoes" followed by "red boots" gives the spans 0, 5 and 5, 9.
    std::string arena;
    struct Span
    {
        size_t offset, size;
    };
    std::array<std::optional<Span>, kKnownColumnCount> spans;
    // A null data pointer means that the row has no value for the column; an empty text in the
    // arena has a pointer and is handed on as empty.
    std::array<std::string_view, kKnownColumnCount> cells; // by column, this row's texts
    std::vector<ReportValue> named;
    // Reports progress for stored and refused lines alike; blank lines and the totals are not
    // reported.
    const auto done = [&] {
        if (lineDone)
            lineDone();
    };
    for (;;) {
        // Taken before the read, so that a record which fails to read can still be named by its
        // line.
        const int64_t at = records.nextLine();
        const CsvRecords::Next n = records.next();
        if (n == CsvRecords::Next::End)
            break;
        // An open quote swallows the rest of the file, so reading ends here. It counts as one
        // refused line, and the import still finishes with the lines before it.
        if (n == CsvRecords::Next::Unterminated) {
            import.refuse(at, u"a quoted value that starts on it does not end before the end of "
                              u"the file"_s);
            done();
            break;
        }
        if (n != CsvRecords::Next::Record)
            return unreadable(unreadableText(n, m_path, at));
        const std::vector<std::string_view>& f = records.fields();
        if (isBlank(f))
            continue;
        // Tested before the field count, as a totals line with fewer cells would otherwise be
        // refused as a broken line.
        if (startsTotals(f))
            break; // totals and whatever follows them are not lines
        // With a missing or extra field the values could stand under the wrong headers, so the
        // line is refused whole.
        if (int(f.size()) != m_fieldCount) {
            import.refuse(records.line(),
                          u"it has %1 values where the header names %2 columns"_s.arg(f.size()).arg(
                              m_fieldCount));
            done();
            continue;
        }
        arena.clear();
        spans.fill(std::nullopt);
        cells.fill(std::string_view());
        // The match type when neither the keyword nor a match type column gives one.
        std::string_view derivedType = "Broad";
        QString refusal;
        const auto put = [&](int column, std::string_view v) {
            spans[size_t(column)] = Span{arena.size(), v.size()};
            arena.append(v);
        };
        for (const Field& field : m_fields) {
            const std::string_view raw = f[size_t(field.index)];
            const auto name = [&] { return QString::fromStdString(m_columns[field.column]); };
            switch (field.value) {
            case CsvValue::Text:
                put(field.column, CsvValues::cell(raw));
                break;
            case CsvValue::Keyword: {
                const CsvValues::Keyword k = CsvValues::keyword(raw);
                put(field.column, k.text);
                derivedType = k.matchType;
                break;
            }
            case CsvValue::MatchType:
                // An empty cell leaves the column without a value, and the type derived from the
                // keyword fills it after the loop.
                if (CsvValues::cell(raw).empty())
                    break;
                if (const auto t = CsvValues::matchType(raw))
                    cells[size_t(field.column)] = *t;
                else
                    refusal = u"the \"%1\" value \"%2\" is not Broad, Phrase or Exact match"_s.arg(
                        name(), shown(CsvValues::cell(raw)));
                break;
            case CsvValue::Network:
                if (const auto t = CsvValues::network(raw))
                    cells[size_t(field.column)] = *t;
                else
                    refusal = u"the \"%1\" value \"%2\" is neither the search nor the display "
                              u"network"_s.arg(name(), shown(CsvValues::cell(raw)));
                break;
            case CsvValue::Day: {
                const size_t from = arena.size();
                CsvValues::appendDay(arena, raw);
                spans[size_t(field.column)] = Span{from, arena.size() - from};
                break;
            }
            case CsvValue::Count:
            case CsvValue::Money:
            case CsvValue::Percent: {
                // The number is written straight into the arena, and its size is how much the
                // arena grew. Whatever a failed attempt leaves there does no harm, since the line
                // is refused and the next row clears the arena.
                const size_t from = arena.size();
                if (CsvValues::appendNumber(arena, raw, field.value))
                    spans[size_t(field.column)] = Span{from, arena.size() - from};
                else
                    refusal = u"the \"%1\" value \"%2\" is not a number"_s.arg(
                        name(), shown(CsvValues::cell(raw)));
                break;
            }
            case CsvValue::Currency:
                if (const std::string_view c = CsvValues::cell(raw); !c.empty())
                    currencies.insert(text(c).toUpper());
                break;
            }
            // The first bad value ends the row, so a refused line gives one reason. The breaks
            // above leave just the switch.
            if (!refusal.isEmpty())
                break;
        }
        if (!refusal.isEmpty()) {
            import.refuse(records.line(), refusal);
            done();
            continue;
        }
        // The arena is complete now, so views into it stay good until the next row clears it.
        // Columns without a span keep what was set directly, such as match type and network.
        for (int c = 0; c < kKnownColumnCount; ++c) {
            if (spans[size_t(c)])
                cells[size_t(c)] = std::string_view(arena).substr(spans[size_t(c)]->offset,
                                                                  spans[size_t(c)]->size);
        }
        // A type from the report's own column wins over the derived one.
        if (!cells[size_t(kwType)].data())
            cells[size_t(kwType)] = derivedType;
        // The day is valid just when the report has no Day column, so this does not overwrite a
        // date read from the row.
        if (m_day.isValid())
            cells[size_t(date)] = dayText;
        if (m_searchOnly)
            cells[size_t(network)] = "Search Only";
        // The values by the names the report gave them, as every reader hands them on.
        named.clear();
        // Columns without a value are left out. Each one handed on has a name, because open()
        // named the columns filled in here when the header did not.
        for (int c = 0; c < kKnownColumnCount; ++c) {
            if (cells[size_t(c)].data())
                named.push_back({m_columns[c], cells[size_t(c)]});
        }
        const ReportLine reportLine{named, records.line()};
        // When the store turns down going on, reading stops, but finish() below still gives the
        // result.
        if (!import.store(reportLine))
            break;
        done();
    }
    import.setCurrency(QStringList(currencies.begin(), currencies.end()).join(u','));
    return import.finish();
}
