/*
 * Reads a keyword report from a CSV file into the database in two passes. open() finds the
 * separator and the header, decides the kind of report, ties fields to table columns, settles
 * which days the figures cover and looks through the rows for number style and count. importRows()
 * relies on all of that: it opens the file again, skips past the header and has readRow() turn
 * each row into named values for a RowImport. A refused row is noted with its line and reading
 * goes on; unreadable bytes abandon the import. Search terms reports are handed to
 * importSearchTerms() with the same findings.
 */
#include "core/import/CsvReport.h"

#include "core/db/PeriodLines.h"
#include "core/import/CsvDates.h"
#include "core/import/CsvRecords.h"
#include "core/import/CsvValues.h"
#include "core/import/SearchTermsImport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Title, date range and header stand in the first lines; a file without a header by then is
// no keyword report.
constexpr int kHeaderSearch = 20;
constexpr qsizetype kBeginningBytes = 1 << 16;
constexpr int kShownValueLength = 40;

QString text(std::string_view v)
{
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

// Cuts after 40 characters, so that a stray long cell does not swamp the message it is quoted in.
QString shown(std::string_view v)
{
    QString t = text(v);
    if (t.size() > kShownValueLength)
        t = t.left(kShownValueLength) + u"..."_s;
    return t;
}

QString quoted(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << u'"' + n + u'"';
    return q.join(u", "_s);
}

// The values of a record that are not empty, without surrounding blanks.
QStringList filled(const std::vector<std::string_view>& fields)
{
    QStringList cells;
    for (const std::string_view f : fields) {
        if (const std::string_view c = CsvValues::cell(f); !c.empty())
            cells << text(c);
    }
    return cells;
}

// A header line names at least two known columns, one of them a figure in English words (the
// German "Keyword", "Impr." and "Klicks" are no English header line).
bool isHeader(const QStringList& cells)
{
    // Two known names are asked for because a title or a value may happen to equal one column
    // name.
    int known = 0;
    bool figure = false;
    for (const QString& c : cells) {
        if (const CsvColumn* col = csvColumn(c)) {
            ++known;
            figure = figure || (isFigure(col->value) && !sharedAcrossLanguages(c));
        }
    }
    return known >= 2 && figure;
}

// The separator of the header line: a tab in the spreadsheet variant, a comma otherwise.
char separatorOf(const std::string& beginning)
{
    const QString start = text(beginning);
    // Splits plainly at tabs, without the quoting rules, since this runs before a separator is
    // known. A comma header holds no tabs, stays one cell and so cannot reach the two known
    // columns isHeader() wants.
    for (const QStringView line : QStringView(start).split(u'\n').mid(0, kHeaderSearch)) {
        QStringList cells;
        for (const QStringView cell : line.split(u'\t'))
            cells << cell.trimmed().toString().remove(u'"');
        if (isHeader(cells))
            return '\t';
    }
    return ',';
}

// A total row: its first value is "Total", or starts "Total:" or "Total -".
bool startsTotals(const std::vector<std::string_view>& fields)
{
    for (const std::string_view f : fields) {
        const std::string_view c = CsvValues::cell(f);
        if (c.empty())
            continue;
        // No letter but t and T folds to t: other rows need no text made of them.
        if (c[0] != 't' && c[0] != 'T')
            return false;
        // Seven bytes are enough for the longest pattern, "Total -". A longer value such as "Total
        // shoes" is cut to "Total s", which equals none of the three, so a campaign of that name
        // stays a row.
        const QString t = text(c.substr(0, 7));
        return t.compare("Total"_L1, Qt::CaseInsensitive) == 0 ||
               t.startsWith("Total:"_L1, Qt::CaseInsensitive) ||
               t.startsWith("Total -"_L1, Qt::CaseInsensitive);
    }
    return false;
}

// An empty line comes from the reader as a record with one empty field, and a line of bare
// separators as several; both count as blank.
bool isBlank(const std::vector<std::string_view>& fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return CsvValues::cell(f).empty(); });
}

// Line is where the record that failed would have started. Bad bytes spoil the whole piece they
// are in, not one known line, so the message names only the last line before that record.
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

// Headers that are English words, not the few that other languages write the same way.
QStringList englishHeaders(const QStringList& cells)
{
    QStringList english;
    for (const QString& c : cells) {
        // A header that is no import column still counts as English when it alone tells a kind of
        // report.
        if ((csvColumn(c) || kindOfHeaders({c}) != ReportKind::Unknown) &&
            !sharedAcrossLanguages(c))
            english << c;
    }
    return english;
}

// Picks the most helpful reason from the record with the most filled cells: hardly any columns,
// headers in another language, or an English header that lacks the keyword, the figures or both.
QString noHeaderText(const QString& file, const QStringList& widest)
{
    if (widest.size() < 2)
        return u"The file \"%1\" is not a keyword report: no line in it names the Keyword "
               u"column and the figures (Impr., Clicks, Cost) of a keyword report."_s.arg(file);
    QStringList unknown;
    for (const QString& c : widest) {
        if (!csvColumn(c))
            unknown << c;
    }
    if (englishHeaders(widest).isEmpty() && !unknown.isEmpty())
        return u"The report \"%1\" cannot be imported: its column headers %2 are not known. "
               u"Download the report with English column headers."_s.arg(file, quoted(unknown));
    const bool keyword = kindOfHeaders(widest) == ReportKind::Keyword;
    // Uses the same test for a figure as isHeader(), so the message does not claim a figure that
    // the header search did not accept.
    const bool figures = std::any_of(widest.begin(), widest.end(), [](const QString& c) {
        const CsvColumn* col = csvColumn(c);
        return col && isFigure(col->value) && !sharedAcrossLanguages(c);
    });
    const QString lacking = keyword ? u"the figures (Impr., Clicks, Cost)"_s
                            : figures
                                ? u"the Keyword column"_s
                                : u"the Keyword column and the figures (Impr., Clicks, Cost)"_s;
    return u"The file \"%1\" is not a keyword report: its header %2 lacks %3 of a keyword "
           u"report."_s.arg(file, quoted(widest), lacking);
}

bool hasDigit(const QString& t)
{
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

QString styleName(CsvNumbers::Style s)
{
    return s == CsvNumbers::Style::Point ? u"a decimal point"_s : u"a decimal comma"_s;
}

QString numberRefusal(CsvValues::NumberFault fault, const QString& name, std::string_view raw,
                      const CsvValues::NumberStyle& style)
{
    const QString value = shown(CsvValues::cell(raw));
    // There are two styles, so a number that goes against the report's style is described with the
    // remaining one.
    const auto other = style.style == CsvNumbers::Style::Point ? CsvNumbers::Style::Comma
                                                               : CsvNumbers::Style::Point;
    switch (fault) {
    case CsvValues::NumberFault::Fraction:
        return u"the \"%1\" value \"%2\" is a count with a fraction"_s.arg(name, value);
    case CsvValues::NumberFault::OtherStyle:
        return u"the \"%1\" value \"%2\" is written with %3, where most numbers of the report "
               u"have %4"_s.arg(name, value, styleName(other), styleName(style.style));
    case CsvValues::NumberFault::TwoWays:
        return u"the \"%1\" value \"%2\" can be read two ways: the report writes numbers with a "
               u"decimal point and with a decimal comma"_s.arg(name, value);
    default:
        return u"the \"%1\" value \"%2\" is not a number"_s.arg(name, value);
    }
}

// One row's values as the texts the import stores, by table column. Texts the row holds are
// copied into one arena; fixed texts (a match type, a network) are pointed at.
struct RowCells
{
    // Holds the texts one after another. It may move while it grows, which is why fields are noted
    // as offsets in spans first and become views only in resolve().
    std::string arena;
    std::array<std::optional<std::pair<size_t, size_t>>, kLineValueCount> spans;
    // A view with null data means that the row has no value for the column. An empty text from the
    // arena has data and counts as a value, so test data() and not empty() to tell the two apart.
    std::array<std::string_view, kLineValueCount> cells;
    std::string_view derivedType = "Broad";
    std::string sign; // the currency sign of the row's money

    // Has to run before each row: a span, match type or sign left from the row before would
    // otherwise be stored with this one.
    void clear()
    {
        arena.clear();
        spans.fill(std::nullopt);
        cells.fill(std::string_view());
        derivedType = "Broad";
        sign.clear();
    }
    void keepFrom(int column, size_t from)
    {
        spans[size_t(column)] = std::pair(from, arena.size() - from);
    }
    void put(int column, std::string_view v)
    {
        const size_t from = arena.size();
        arena.append(v);
        keepFrom(column, from);
    }
    // The arena does not move once the row is read: its texts can be pointed at.
    void resolve()
    {
        // Columns without a span are left alone, so the fixed texts that readField() set directly
        // in cells stay.
        for (size_t c = 0; c < spans.size(); ++c) {
            if (spans[c])
                cells[c] = std::string_view(arena).substr(spans[c]->first, spans[c]->second);
        }
    }
};

// Reads one field of a row into cells; the reason when the row is refused.
QString readField(const CsvReport::Field& field, std::string_view raw, std::string_view header,
                  const CsvValues::NumberStyle& style, RowCells& row, std::set<QString>& currencies)
{
    const auto name = [header] { return text(header); }; // only a refusal names it

    switch (field.value) {
    case CsvValue::Text:
    case CsvValue::Quality:
        row.put(field.column, CsvValues::cell(raw));
        return {};
    case CsvValue::Keyword: {
        const CsvValues::Keyword k = CsvValues::keyword(raw);
        row.put(field.column, k.text);
        // Kept aside rather than stored, because a match type column may stand before or after the
        // keyword; readRow() decides once all fields are read.
        row.derivedType = k.matchType;
        return {};
    }
    case CsvValue::MatchType:
        // A blank cell is no refusal: the column stays without a value and readRow() fills in the
        // type derived from the keyword.
        if (CsvValues::cell(raw).empty())
            return {};
        if (const auto t = CsvValues::matchType(raw)) {
            row.cells[size_t(field.column)] = *t;
            return {};
        }
        return u"the \"%1\" value \"%2\" is not Broad, Phrase or Exact match"_s.arg(
            name(), shown(CsvValues::cell(raw)));
    case CsvValue::Network:
        if (const auto t = CsvValues::network(raw)) {
            row.cells[size_t(field.column)] = *t;
            return {};
        }
        return u"the \"%1\" value \"%2\" is neither the search nor the display network"_s.arg(
            name(), shown(CsvValues::cell(raw)));
    case CsvValue::Day: {
        // The day is written straight into the arena, so the start must be taken before the call;
        // keepFrom() then measures up to the arena's end.
        const size_t from = row.arena.size();
        CsvValues::appendDay(row.arena, raw);
        row.keepFrom(field.column, from);
        return {};
    }
    case CsvValue::Whole:
    case CsvValue::Count:
    case CsvValue::Money:
    case CsvValue::Percent: {
        const size_t from = row.arena.size();
        std::string sign;
        const CsvValues::NumberFault fault =
            CsvValues::appendNumber(row.arena, raw, field.value, style, &sign);
        if (fault != CsvValues::NumberFault::None)
            return numberRefusal(fault, name(), raw, style);
        // Reached only when the number was accepted, so a refused one never gets a span.
        row.keepFrom(field.column, from);
        if (!sign.empty())
            row.sign = sign;
        return {};
    }
    case CsvValue::Currency:
        // Belongs to no table column, so it goes to the set for the whole import. Upper case makes
        // "eur" and "EUR" one entry.
        if (const std::string_view c = CsvValues::cell(raw); !c.empty())
            currencies.insert(text(c).toUpper());
        return {};
    }
    return {};
}

} // namespace

// The order matters: the separator is needed to read records, the header to know the kind and the
// columns, and the columns to know whether a Day column makes a period needless. lookAtRows() goes
// on with the same reader, which by then stands just behind the header.
Status CsvReport::open(const QString& path)
{
    m_path = path;
    const QString file = QDir::toNativeSeparators(path);
    const std::optional<std::string> beginning = CsvRecords::beginning(path, kBeginningBytes);
    if (!beginning)
        return Status::failure(
            u"The file \"%1\" cannot be read as a report: it is neither UTF-8 nor UTF-16 text."_s
                .arg(file));
    m_separator = separatorOf(*beginning);
    CsvRecords records;
    if (!records.open(path, m_separator))
        return Status::failure(u"The file \"%1\" cannot be read."_s.arg(file));
    m_utf16 = records.utf16();

    Beginning before;
    std::vector<std::string> header;
    if (Status s = findHeader(records, before, header); !s)
        return s;
    if (Status s = checkKind(before, header); !s)
        return s;
    readHeader(header);
    if (Status s = findPeriod(before); !s)
        return s;
    lookAtRows(records);
    return Status::success();
}

Status CsvReport::findHeader(CsvRecords& records, Beginning& before,
                             std::vector<std::string>& header)
{
    for (int k = 1; k <= kHeaderSearch; ++k) {
        if (records.next() != CsvRecords::Next::Record)
            break;
        const std::vector<std::string_view>& f = records.fields();
        const QStringList cells = filled(f);
        if (isHeader(cells)) {
            // Counted in records, blank ones included, because importRows() skips the same number
            // of records to get behind the header.
            m_headerRecord = k;
            // Takes all fields and not the filled cells: a blank header must keep its place, or
            // the headers after it would be tied to the wrong fields. They are copied because the
            // reader's views end with its next call.
            for (const std::string_view h : f)
                header.emplace_back(CsvValues::cell(h));
            return Status::success();
        }
        if (cells.size() > before.widest.size())
            before.widest = cells;
        // A title or date line of a few words; commas in it split it in a comma file.
        if (cells.isEmpty() || cells.size() > 3)
            continue;
        // Puts back what the comma split: "January 1, 2024 - January 31, 2024" arrives as three
        // cells and is joined to the same text again. Three cells are therefore the most such a
        // line may have.
        const QString line = cells.join(m_separator == '\t' ? u"\t"_s : u", "_s);
        const std::optional<ReportPeriod> period = CsvDates::dateLine(line);
        // Only the first record can be the title. When it is a date range itself, it becomes the
        // date line and the title stays empty.
        if (k == 1 && !period)
            before.title = line;
        else if (period && !before.dateLine)
            before.dateLine = period;
        else if (!period && cells.size() == 1 && hasDigit(line) && before.unreadLine == 0) {
            // Remembers the first line that might have been meant as a date, for the message in
            // findPeriod(). Lines count from 1, so 0 stands for none.
            before.unreadLine = records.line();
            before.unreadText = line;
        }
    }
    return Status::failure(noHeaderText(QDir::toNativeSeparators(m_path), before.widest));
}

Status CsvReport::checkKind(const Beginning& before, const std::vector<std::string>& header)
{
    QStringList names;
    for (const std::string& h : header)
        names << text(h);
    const ReportKind byHeaders = kindOfHeaders(names);
    const ReportKind byTitle = kindOfTitle(before.title);
    // The title wins over the headers, since reports of other kinds can have headers that look
    // like those of a keyword report.
    m_kind = byTitle != ReportKind::Unknown ? byTitle : byHeaders;
    const QString file = QDir::toNativeSeparators(m_path);
    // Either sign is enough to treat the file as search terms, but the header must bear it out: a
    // title alone ends in a refusal, while the headers alone are accepted even under another
    // title.
    if (m_kind == ReportKind::SearchTerms || byHeaders == ReportKind::SearchTerms) {
        if (byHeaders != ReportKind::SearchTerms)
            return Status::failure(
                u"The file \"%1\" is not a search terms report: its header %2 lacks the Search "
                u"term column."_s.arg(file, quoted(filled(std::vector<std::string_view>(
                                                 header.begin(), header.end())))));
        m_kind = ReportKind::SearchTerms;
        // Kept only for this kind, as importRows() passes the header on in the layout; keyword
        // reports work from m_fields and m_columns.
        m_header = header;
        return Status::success();
    }
    if (m_kind != ReportKind::Keyword && m_kind != ReportKind::Unknown)
        return Status::failure(u"%1 is a%2 %3 report: Ventarel reads keyword reports."_s.arg(
            file, m_kind == ReportKind::AdGroup || m_kind == ReportKind::Ad ? u"n"_s : QString(),
            kindName(m_kind)));
    // A title that names a keyword report, or none at all, does not replace the column: without it
    // in the header the file is refused.
    if (byHeaders != ReportKind::Keyword)
        return Status::failure(
            u"The file \"%1\" is not a keyword report: its header %2 lacks the Keyword column."_s
                .arg(file,
                     quoted(filled(std::vector<std::string_view>(header.begin(), header.end())))));
    m_kind = ReportKind::Keyword;
    return Status::success();
}

// Builds m_fields, which says which field of a record goes to which table column, and m_columns,
// which holds the header each column came under. Headers that are not known get no entry, so their
// fields are never read.
void CsvReport::readHeader(const std::vector<std::string>& header)
{
    m_fieldCount = int(header.size());
    m_fields.clear();
    m_columns.clear();
    m_currencyColumn = false;
    // A column's own header wins over one that stands in for it, wherever each stands.
    for (const bool standIns : {false, true}) {
        for (int i = 0; i < m_fieldCount; ++i) {
            const CsvColumn* c = csvColumn(text(header[size_t(i)]));
            if (!c || c->standIn != standIns)
                continue;
            if (c->value == CsvValue::Currency) {
                // Column -1 marks a field that is read but not stored; readRow() must test for it
                // before it uses the number as an index. A second currency column is ignored.
                if (!m_currencyColumn)
                    m_fields.push_back({i, -1, c->value});
                m_currencyColumn = true;
                continue;
            }
            if (c->value == CsvValue::Quality) {
                readQualityHeader(*c, i, header[size_t(i)]);
                continue;
            }
            const int column = *columnIndex(c->column);
            if (m_columns.declared(column))
                continue; // the first of two headers for one column counts
            m_columns.names[size_t(column)] = header[size_t(i)];
            m_fields.push_back({i, column, c->value});
        }
    }
    // Values the import works out or is given get names no header of the report has.
    const auto named = [&](QLatin1StringView column, const char* name) {
        const int c = *columnIndex(column);
        const bool lacking = !m_columns.declared(c);
        if (lacking)
            m_columns.names[size_t(c)] = name;
        return lacking;
    };
    // These calls must follow the loop: a name set earlier would make the column look declared,
    // and the report's own header would be skipped.
    named("kwType"_L1, "Match type");
    // A keyword report without a network segment holds the search side.
    m_searchOnly = named("AdwordsTyp"_L1, "Network");
    m_lacksCampaign = named("Campaign"_L1, "Campaign");
    m_lacksAdgroup = named("Adgroup"_L1, "Ad group");
}

// Quality values are numbered behind the known columns: the value at place q gets column
// kKnownColumnCount + q, and RowCells has room for both ranges. As with other columns, the first
// header for a value counts.
void CsvReport::readQualityHeader(const CsvColumn& c, int field, const std::string& header)
{
    const auto& values = QualityScores::valueColumns();
    for (size_t q = 0; q < values.size(); ++q) {
        if (values[q].column != c.column || !m_columns.quality[q].empty())
            continue;
        m_columns.quality[q] = header;
        m_fields.push_back({field, kKnownColumnCount + int(q), c.value});
    }
}

Status CsvReport::findPeriod(const Beginning& before)
{
    m_period.reset();
    m_day = QDate();
    m_dateLine = before.dateLine;
    const int date = *columnIndex("GoogleDate"_L1);
    // With a Day column each row brings its own date, so neither a period nor a single day is set,
    // even when the report has a date line.
    if (m_columns.declared(date))
        return Status::success();
    // The first of the date line, the title and the file name that names the report's days.
    m_period = before.dateLine;
    if (!m_period)
        m_period = CsvDates::titleDate(before.title);
    if (!m_period)
        m_period = CsvDates::fileNameDates(QFileInfo(m_path).fileName());
    if (!m_period)
        m_period = m_givenPeriod;
    if (!m_period && before.unreadLine > 0)
        return Status::failure(
            u"The report \"%1\" has no Day column, and its line %2 \"%3\" is not a date range "
            u"Ventarel can read."_s.arg(QDir::toNativeSeparators(m_path))
                .arg(before.unreadLine)
                .arg(before.unreadText.left(kShownValueLength)));
    if (!m_period)
        return Status::failure(
            u"The report \"%1\" has no Day column and names its days neither in a date line, "
            u"nor in its title or file name: download it segmented by Day."_s.arg(
                QDir::toNativeSeparators(m_path)));
    // Named only after the check above, which would otherwise take the column for one of the
    // report's own. The day given to each line is handed on under this name.
    m_columns.names[size_t(date)] = "Day";
    // One day is stored as day lines; several days, or All time, as period lines.
    if (m_period->oneDay()) {
        // From here on at most one of the two is set: m_day for a single day, m_period for a
        // longer range.
        m_day = m_period->first;
        m_period.reset();
    }
    return Status::success();
}

void CsvReport::lookAtRows(CsvRecords& records)
{
    CsvNumbers::StyleVote vote;
    std::vector<Field> figures;
    std::copy_if(m_fields.begin(), m_fields.end(), std::back_inserter(figures),
                 [](const Field& field) { return isFigure(field.value); });
    m_rowCount = 0;
    while (records.next() == CsvRecords::Next::Record) {
        const std::vector<std::string_view>& f = records.fields();
        if (isBlank(f))
            continue;
        if (startsTotals(f))
            break;
        // Counts rows of the wrong width too: importRows() refuses them but still reports them
        // through lineDone, so they belong to the expected number.
        ++m_rowCount;
        if (int(f.size()) != m_fieldCount)
            continue;
        for (const Field& field : figures) {
            const std::string_view c = f[size_t(field.index)];
            // Digits alone read the same in both styles.
            if (std::none_of(c.begin(), c.end(), [](char x) { return x == '.' || x == ','; }))
                continue;
            CsvValues::vote(vote, c, field.value);
        }
    }
    // Settled before any row is stored, so that the first row is read in the same style as the
    // last.
    m_numbers = {vote.style(), vote.mixed()};
}

// Asked at import time and not in open(), so a caller can open the report first and name the
// campaign or ad group afterwards.
Status CsvReport::namesGiven() const
{
    const QString file = QDir::toNativeSeparators(m_path);
    if (m_lacksCampaign && m_defaults.campaign.trimmed().isEmpty())
        return Status::failure(
            u"The report \"%1\" has no Campaign column, and no campaign was named for it."_s.arg(
                file));
    if (m_lacksAdgroup && m_defaults.adgroup.trimmed().isEmpty())
        return Status::failure(
            u"The report \"%1\" has no Ad group column, and no ad group was named for it."_s.arg(
                file));
    return Status::success();
}

// What the rows of one import share while they are read.
struct CsvReport::Rows
{
    // Reused for all rows; the views in named point into it and into given, so they hold only
    // until the next readRow().
    RowCells row;
    std::vector<ReportValue> named;
    std::set<QString> currencies;                     // of the Currency code column
    std::set<QString> signs;                          // of the money's currency signs
    std::array<std::string, kKnownColumnCount> given; // texts every line gets, by column
};

void CsvReport::giveReportTexts(Rows& rows) const
{
    const auto give = [&](QLatin1StringView column, bool when, const QString& value) {
        // An empty text in given means that the column is not given, and readRow() leaves such
        // columns to the row.
        if (when)
            rows.given[size_t(*columnIndex(column))] = value.trimmed().toStdString();
    };
    give("GoogleDate"_L1, m_day.isValid(), m_day.toString(Qt::ISODate));
    give("AdwordsTyp"_L1, m_searchOnly, u"Search Only"_s);
    give("Campaign"_L1, m_lacksCampaign, m_defaults.campaign);
    give("Adgroup"_L1, m_lacksAdgroup, m_defaults.adgroup);
}

// Returns the reason why the row is refused, or an empty text when rows.named is ready to be
// stored. The first bad field ends the row, so one reason is given for each.
QString CsvReport::readRow(const std::vector<std::string_view>& f, Rows& rows) const
{
    if (int(f.size()) != m_fieldCount)
        return u"it has %1 values where the header names %2 columns"_s.arg(f.size()).arg(
            m_fieldCount);
    RowCells& row = rows.row;
    row.clear();
    for (const Field& field : m_fields) {
        const std::string_view header =
            field.column < 0 ? std::string_view() : m_columns.nameAt(field.column);
        const QString refusal =
            readField(field, f[size_t(field.index)], header, m_numbers, row, rows.currencies);
        if (!refusal.isEmpty())
            return refusal;
    }
    // Must come after the last field, when the arena has stopped growing, and before the steps
    // below, which look at cells to see what the row lacks.
    row.resolve();
    static const int kwType = *columnIndex("kwType"_L1);
    // True both when the report has no match type column and when this row's cell is blank.
    if (!row.cells[size_t(kwType)].data())
        row.cells[size_t(kwType)] = row.derivedType;
    for (size_t c = 0; c < rows.given.size(); ++c) {
        // Replaces nothing the report said: texts are given only for columns its header lacks.
        if (!rows.given[c].empty())
            row.cells[c] = rows.given[c];
    }
    // Reached only by rows that were not refused, so a sign in a refused row does not count
    // towards the currency.
    if (!row.sign.empty())
        rows.signs.insert(text(row.sign));
    // The values by the names the report gave them, as every reader hands them on.
    rows.named.clear();
    for (int c = 0; c < kLineValueCount; ++c) {
        if (row.cells[size_t(c)].data())
            rows.named.push_back({m_columns.nameAt(c), row.cells[size_t(c)]});
    }
    return {};
}

std::optional<ReportPeriod> CsvReport::storedPeriod() const
{
    // Empty when the rows carry their own days or the whole report is a single day; the lines are
    // then stored by day.
    if (!m_period)
        return std::nullopt;
    // An "All time" download starts with the account; it ends on the import day at latest.
    return ReportPeriod{m_period->first.isValid() ? m_period->first : PeriodLines::openStart(),
                        m_period->last.isValid() ? m_period->last : QDate::currentDate()};
}

ImportResult CsvReport::importRows(SQLite::Database& db, const std::function<void()>& lineDone)
{
    if (m_kind == ReportKind::SearchTerms) {
        SearchTermsLayout layout{m_path,          m_separator, m_headerRecord, m_header, m_numbers,
                                 storedPeriod(), m_dateLine,  m_defaults};
        // findPeriod() moves a single day from m_period to m_day, so storedPeriod() is empty for
        // it; here it becomes a range that starts and ends on that day.
        if (!layout.days && m_day.isValid())
            layout.days = ReportPeriod{m_day, m_day};
        return importSearchTerms(db, layout, lineDone);
    }
    if (Status s = namesGiven(); !s) {
        ImportResult r;
        r.error = s.error;
        return r;
    }
    RowImport import(db, m_columns, m_path, kSortedBatchLines, m_directLines);
    import.setWatch(m_watch);
    if (const auto stored = storedPeriod()) {
        import.storeAsPeriod(*stored);
        // Gives the lines of a period its first day as their date. It must be set before
        // giveReportTexts() below, which copies m_day into the given texts.
        m_day = stored->first;
    }
    import.expectLines(m_rowCount);
    if (!import.begin())
        return import.result();
    if (!import.sumSegments())
        return import.finish();
    // For a file that fails while it is read: the import is given up as a whole, and the result
    // carries only the reason and the unreadable mark, with no counts of rows read so far.
    const auto unreadable = [&](const QString& why) {
        import.abandon();
        ImportResult r;
        r.unreadable = true;
        r.error = why;
        return r;
    };
    CsvRecords records;
    if (!records.open(m_path, m_separator))
        return unreadable(
            u"The report \"%1\" cannot be read."_s.arg(QDir::toNativeSeparators(m_path)));
    // Leads past the title lines and the header. The count from findHeader() fits because the file
    // is split with the same separator again.
    for (int64_t k = 0; k < m_headerRecord; ++k)
        records.next();
    Rows rows;
    giveReportTexts(rows);
    const auto done = [&] {
        if (lineDone)
            lineDone();
    };
    for (;;) {
        // Taken before the read, because records.line() moves on only with a complete record and
        // would still name the row before when this one fails.
        const int64_t at = records.nextLine();
        const CsvRecords::Next n = records.next();
        if (n == CsvRecords::Next::End)
            break;
        // The open quote takes in the rest of the file, so there is nothing more to read. The rows
        // before it are kept and this one is listed as refused.
        if (n == CsvRecords::Next::Unterminated) {
            import.refuse(at, u"a quoted value that starts on it does not end before the end of "
                              u"the file"_s);
            done();
            break;
        }
        if (n != CsvRecords::Next::Record)
            return unreadable(unreadableText(n, m_path, at));
        if (isBlank(records.fields()))
            continue;
        if (startsTotals(records.fields()))
            break; // totals and whatever follows them are not lines
        // The line number is that of the row's start, also when a quoted value runs over several
        // lines. When store() returns false the loop ends without counting the row, and finish()
        // gives the result.
        if (const QString refusal = readRow(records.fields(), rows); !refusal.isEmpty())
            import.refuse(records.line(), refusal);
        else if (!import.store(ReportLine{rows.named, records.line()}))
            break;
        done();
    }
    // A Currency code column names the currency; without one, the signs of the money do.
    const std::set<QString>& logged = m_currencyColumn ? rows.currencies : rows.signs;
    import.setCurrency(QStringList(logged.begin(), logged.end()).join(u','));
    return import.finish();
}
