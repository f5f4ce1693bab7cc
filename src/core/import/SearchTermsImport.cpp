/*
 * Reads a search terms report record by record, turns each row into a typed line, merges rows of
 * one identity in memory and then inserts the result in a single transaction. The header is mapped
 * to fields once, and each record is read through that map. Totals for the other search terms are
 * set aside until the last record, because their days and whether they are kept depend on the
 * whole report. The database is first touched after the file has been read to its end, so a report
 * that breaks off part-way stores nothing.
 */
#include "core/import/SearchTermsImport.h"

#include "core/db/DatabaseFile.h"
#include "core/db/SearchTermLines.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqlTransaction.h"
#include "core/import/CsvColumns.h"
#include "core/import/CsvRecords.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QDir>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The order matters: the seven text fields from Term to CampaignType come first and index
// TermLine::names directly (0 to 6). A new text field has to go before Day and the array has to
// grow with it.
enum Field
{
    Term,
    MatchType,
    AddedExcluded,
    Campaign,
    Adgroup,
    Keyword,
    CampaignType,
    Day,
    Clicks,
    Impressions,
    Cost,
    Conversions,
    ConvValue,
    Currency,
    kFieldCount
};

// Pairs a name with a field. In kTermHeaders the name is a header as the report writes it; in
// kSharedColumns it is the column name that csvColumn() returns.
struct TermHeader
{
    QLatin1StringView header;
    Field field;
};

// Headers only search terms reports have; the match type is the term's, kept as written.
constexpr std::array<TermHeader, 5> kTermHeaders = {{
    {"Search term"_L1, Term},
    {"Match type"_L1, MatchType},
    {"Search term match type"_L1, MatchType},
    {"Added/Excluded"_L1, AddedExcluded},
    {"Campaign type"_L1, CampaignType},
}};

// The keyword reports' headers that mean the same here, by the keyword table's column.
constexpr std::array<TermHeader, 9> kSharedColumns = {{
    {"Campaign"_L1, Campaign},
    {"Adgroup"_L1, Adgroup},
    {"KeyWord"_L1, Keyword},
    {"GoogleDate"_L1, Day},
    {"Clicks"_L1, Clicks},
    {"Impressions"_L1, Impressions},
    {"cost"_L1, Cost},
    {"conv"_L1, Conversions},
    {"ConvValue"_L1, ConvValue},
}};

// Copies the bytes as UTF-8, so the result does not depend on the record the view points into.
QString text(std::string_view v)
{
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

// Compares the whole trimmed header without regard to case. fieldColumns() asks here first, so a
// header found here never reaches csvColumn().
std::optional<Field> termField(QStringView header)
{
    const QStringView h = header.trimmed();
    for (const TermHeader& t : kTermHeaders) {
        if (h.compare(t.header, Qt::CaseInsensitive) == 0)
            return t.field;
    }
    return std::nullopt;
}

// An index of -1 means the report lacks the field; readField() then leaves the line's value as it
// was. The value kind tells CsvValues::appendNumber how to read a figure.
struct Column
{
    int index = -1;
    CsvValue value = CsvValue::Text;
};

// Where each field stands in a record; a column's own header wins over one that stands in.
std::array<Column, kFieldCount> fieldColumns(const std::vector<std::string>& header)
{
    std::array<Column, kFieldCount> at;
    std::array<bool, kFieldCount> standsIn{};
    for (int i = 0; i < int(header.size()); ++i) {
        const QString h = text(header[size_t(i)]);
        if (const auto f = termField(h)) {
            // When a header occurs twice, the first column is kept.
            if (at[*f].index < 0)
                at[*f] = {i, CsvValue::Text};
            continue;
        }
        const CsvColumn* c = csvColumn(h);
        if (!c)
            continue;
        if (c->value == CsvValue::Currency) {
            if (at[Currency].index < 0)
                at[Currency] = {i, CsvValue::Currency};
            continue;
        }
        for (const TermHeader& s : kSharedColumns) {
            if (c->column != s.header)
                continue;
            const bool free = at[s.field].index < 0 || (standsIn[s.field] && !c->standIn);
            if (free) {
                at[s.field] = {i, c->value};
                standsIn[s.field] = c->standIn;
            }
        }
    }
    return at;
}

// One line as it is stored; figures absent (not carried, or " --") are unknown.
struct TermLine
{
    QString first;
    QString last;
    std::array<QString, 7> names; // term, match type, added/excluded, campaign, ad group, ...
    std::optional<int64_t> clicks, impressions, cost;
    std::optional<double> conversions, convValue;
    QString currency;

    // The key under which lines are merged: days, campaign, ad group, keyword, term and match
    // type, without regard to case. The separator keeps neighbouring parts apart, so "ab" + "c"
    // and "a" + "bc" differ. Added/excluded, campaign type and currency are left out, so a merged
    // line keeps those of the first row read.
    QString identity() const
    {
        return QStringList{first, last, names[Campaign], names[Adgroup], names[Keyword],
                           names[Term], names[MatchType]}
            .join(u'\x1f')
            .toLower();
    }
    void add(const TermLine& o)
    {
        // An unknown figure adds nothing but does not erase a known one: unknown plus 3 is 3, and
        // 3 plus unknown stays 3. If both are unknown the sum stays unknown instead of becoming 0.
        const auto sum = [](auto& a, const auto& b) {
            if (b)
                a = a.value_or(0) + *b;
        };
        sum(clicks, o.clicks);
        sum(impressions, o.impressions);
        sum(cost, o.cost);
        sum(conversions, o.conversions);
        sum(convValue, o.convValue);
    }
};

// "Total: Other search terms" and how the service writes it in other downloads.
bool isOtherTermsTotal(QStringView label)
{
    return label.startsWith("Total: Other search terms"_L1, Qt::CaseInsensitive) ||
           label.startsWith("Total - Other search terms"_L1, Qt::CaseInsensitive);
}

// The label by which a row is judged: its first cell that is not empty. The result is empty when
// every cell is, and the import passes over such a row without counting it.
QString firstCell(const std::vector<std::string_view>& fields)
{
    for (const std::string_view f : fields) {
        if (const std::string_view c = CsvValues::cell(f); !c.empty())
            return text(c);
    }
    return {};
}

// Takes "Total" alone or followed by ":" or " -", so a term such as "totally free" is not mistaken
// for a total. A term that does begin with "Total:" is told apart by hasMatchType().
bool isTotal(const QString& first)
{
    return first.compare("Total"_L1, Qt::CaseInsensitive) == 0 ||
           first.startsWith("Total:"_L1, Qt::CaseInsensitive) ||
           first.startsWith("Total -"_L1, Qt::CaseInsensitive);
}

// Turns records into lines by the column map built from the header. It keeps a reference to the
// layout, which therefore has to outlive it.
class TermRows
{
public:
    explicit TermRows(const SearchTermsLayout& layout)
        : m_layout(layout), m_at(fieldColumns(layout.header))
    {
    }

    // Reads a record into line; the reason when it is refused.
    QString read(const std::vector<std::string_view>& f, TermLine& line, bool total)
    {
        // Has to come before the fields are read: readField() indexes the record by header
        // position without a check of its own.
        if (f.size() != m_layout.header.size())
            return u"it has %1 values where the header names %2 columns"_s.arg(f.size()).arg(
                m_layout.header.size());
        // The caller passes the same line for every row, and fields without a column are not
        // written, so values of the previous row would otherwise remain.
        line = TermLine();
        for (int k = 0; k < kFieldCount; ++k) {
            if (const QString why = readField(Field(k), f, line); !why.isEmpty())
                return why;
        }
        // Every such total gets the same fixed term and loses match type, added/excluded and
        // keyword. Its identity then rests on its days, campaign and ad group.
        if (total) {
            line.names[Term] = QLatin1StringView(SearchTermLines::kOtherTerms);
            line.names[MatchType].clear();
            line.names[AddedExcluded].clear();
            line.names[Keyword].clear();
        } else if (line.names[Term].isEmpty()) {
            return u"it names no search term"_s;
        }
        // The layout's default applies when the report has no such column. An empty cell in an
        // existing column stays empty, which is how a total of the whole account is recognised
        // later.
        if (line.names[Campaign].isEmpty() && m_at[Campaign].index < 0)
            line.names[Campaign] = m_layout.defaults.campaign.trimmed();
        if (line.names[Adgroup].isEmpty() && m_at[Adgroup].index < 0)
            line.names[Adgroup] = m_layout.defaults.adgroup.trimmed();
        // Without a day column the line spans the layout's days, such as 2024-03-01 to 2024-03-31.
        // With a day column, first and last are the same day.
        if (m_at[Day].index < 0 && m_layout.days) {
            line.first = m_layout.days->first.toString(Qt::ISODate);
            line.last = m_layout.days->last.toString(Qt::ISODate);
        } else if (total) {
            line.first.clear(); // the report's days, known once every row is read
            line.last.clear();
        } else if (!QDate::fromString(line.first, Qt::ISODate).isValid()) {
            return u"the \"Day\" value \"%1\" is not a day"_s.arg(line.first);
        }
        // Reached by accepted rows alone, so a refused row adds no currency to the result.
        if (!line.currency.isEmpty())
            m_currencies.insert(line.currency);
        return {};
    }

    // Runs before read() has checked the number of values, hence the bounds check on a short
    // record.
    bool hasMatchType(const std::vector<std::string_view>& f) const
    {
        const int at = m_at[MatchType].index;
        return at >= 0 && at < int(f.size()) && !CsvValues::cell(f[size_t(at)]).empty();
    }

    // The set holds each code once and in sorted order, so the text is the same whatever order the
    // rows came in, for example "EUR,USD".
    QString currencies() const
    {
        return QStringList(m_currencies.begin(), m_currencies.end()).join(u',');
    }

private:
    QString readField(Field k, const std::vector<std::string_view>& f, TermLine& line) const
    {
        const Column& c = m_at[k];
        if (c.index < 0)
            return {};
        const std::string_view raw = f[size_t(c.index)];
        const std::string_view cell = CsvValues::cell(raw);
        switch (k) {
        case Keyword:
            line.names[k] = text(CsvValues::keyword(raw).text);
            return {};
        case Day: {
            std::string day;
            CsvValues::appendDay(day, raw);
            line.first = line.last = text(day);
            return {};
        }
        case Currency:
            // Upper case makes "eur" and "EUR" one currency in the set.
            line.currency = text(cell).toUpper();
            return {};
        case Clicks:
        case Impressions:
        case Cost:
        case Conversions:
        case ConvValue:
            return readFigure(k, raw, line);
        default:
            line.names[k] = text(cell);
            return {};
        }
    }

    // Returns a reason when the cell is no number. Clicks, impressions and cost are stored as
    // whole numbers, conversions and their value as doubles.
    QString readFigure(Field k, std::string_view raw, TermLine& line) const
    {
        const Column& c = m_at[k];
        std::string out;
        if (CsvValues::appendNumber(out, raw, c.value, m_layout.numbers) !=
            CsvValues::NumberFault::None)
            return u"the \"%1\" value \"%2\" is not a number"_s.arg(
                text(m_layout.header[size_t(c.index)]), text(CsvValues::cell(raw)).left(40));
        // No digits and no fault means the figure is unknown: the optional stays unset and is
        // later bound as NULL, not as 0.
        if (out.empty())
            return {};
        const QString n = text(out);
        switch (k) {
        case Clicks:
            line.clicks = n.toLongLong();
            break;
        case Impressions:
            line.impressions = n.toLongLong();
            break;
        case Cost:
            line.cost = n.toLongLong();
            break;
        case Conversions:
            line.conversions = n.toDouble();
            break;
        default:
            line.convValue = n.toDouble();
            break;
        }
        return {};
    }

    const SearchTermsLayout& m_layout;
    std::array<Column, kFieldCount> m_at;
    std::set<QString> m_currencies;
};

// The lines of one report, each identity once in the order first read.
class HeldLines
{
public:
    void add(const TermLine& line, ImportResult& r)
    {
        const QString id = line.identity();
        if (const auto it = m_at.constFind(id); it != m_at.constEnd()) {
            m_lines[size_t(*it)].add(line);
            ++r.summed;
            return;
        }
        // Holds the position and not a pointer, since the vector may move its lines as it grows.
        m_at.insert(id, qsizetype(m_lines.size()));
        m_lines.push_back(line);
    }
    const std::vector<TermLine>& lines() const { return m_lines; }

private:
    std::vector<TermLine> m_lines;
    QHash<QString, qsizetype> m_at;
};

// NULL keeps an unknown figure distinct from a counted zero.
void bindOptional(SqlStatement& st, int i, const std::optional<int64_t>& v)
{
    if (v)
        st.bindInt64(i, *v);
    else
        st.bindNull(i);
}

void bindOptional(SqlStatement& st, int i, const std::optional<double>& v)
{
    if (v)
        st.bindDouble(i, *v);
    else
        st.bindNull(i);
}

// Stores the lines; counts what was stored and what was there before.
void storeLines(SQLite::Database& db, const std::vector<TermLine>& lines, ImportResult& r)
{
    SqlStatement st(db, SearchTermLines::insertOrIgnoreSql());
    st.throwIfFailed();
    for (const TermLine& l : lines) {
        // One prepared statement serves all lines. Each pass binds all 15 parameters again, so
        // nothing carries over from the line before.
        st.reset();
        int i = 1;
        st.bind(i++, l.first);
        st.bind(i++, l.last);
        // The order has to match the placeholders of the insert statement: days 1 and 2, these
        // names 3 to 9, figures 10 to 14, currency 15.
        for (const Field f : {Campaign, Adgroup, Keyword, Term, MatchType, AddedExcluded,
                              CampaignType})
            st.bind(i++, l.names[f]);
        bindOptional(st, i++, l.clicks);
        bindOptional(st, i++, l.impressions);
        bindOptional(st, i++, l.cost);
        bindOptional(st, i++, l.conversions);
        bindOptional(st, i++, l.convValue);
        st.bind(i++, l.currency);
        st.step();
        st.throwIfFailed();
        // An ignored insert changes no row, which is how a line that was there before is told from
        // a new one.
        if (SqlConnection::changes(db.getHandle()) == 1)
            ++r.stored;
        else
            ++r.alreadyStored;
    }
}

// The count goes on after the list is full: with 250 refusals, refused is 250 and the list holds
// the first 100.
void refuse(ImportResult& r, int64_t line, const QString& reason)
{
    ++r.refused;
    if (r.refusedLines.size() < size_t(kKeptRefusals))
        r.refusedLines.push_back({line, reason});
}

} // namespace

ImportResult importSearchTerms(SQLite::Database& db, const SearchTermsLayout& layout,
                               const std::function<void()>& lineDone)
{
    ImportResult r;
    r.searchTerms = true;
    // A period is reported for a span of several days; a single day leaves it unset, as for day
    // lines.
    if (layout.days && !layout.days->oneDay())
        r.period = layout.days;
    CsvRecords records;
    if (!records.open(layout.path, layout.separator)) {
        r.unreadable = true;
        r.error = u"The report \"%1\" cannot be read."_s.arg(QDir::toNativeSeparators(layout.path));
        return r;
    }
    for (int64_t k = 0; k < layout.headerRecord; ++k)
        records.next();
    TermRows rows(layout);
    HeldLines held;
    std::vector<TermLine> others;
    QString firstDay, lastDay; // of the day lines
    TermLine line;
    for (;;) {
        // Taken before next(), so that the message for a record that cannot be parsed can name the
        // place where reading stood.
        const int64_t at = records.nextLine();
        const CsvRecords::Next n = records.next();
        if (n == CsvRecords::Next::End)
            break;
        if (n != CsvRecords::Next::Record) {
            r.unreadable = true;
            r.error = u"The report \"%1\" cannot be read after its line %2."_s.arg(
                QDir::toNativeSeparators(layout.path)).arg(at);
            return r;
        }
        const QString first = firstCell(records.fields());
        if (first.isEmpty())
            continue;
        // A term that starts with "Total:" still has its match type; a total row has none.
        const bool total = isTotal(first) && !rows.hasMatchType(records.fields());
        if (total && !isOtherTermsTotal(first))
            continue; // the report's own sums of the lines are no lines
        ++r.read;
        if (const QString why = rows.read(records.fields(), line, total); !why.isEmpty())
            refuse(r, records.line(), why);
        else if (total)
            others.push_back(line);
        else {
            // ISO days sort as text in calendar order ("2024-01-31" before "2024-02-01"), so plain
            // string comparison finds the range. An empty lastDay sorts before any day; firstDay
            // needs the explicit test.
            if (firstDay.isEmpty() || line.first < firstDay)
                firstDay = line.first;
            lastDay = std::max(lastDay, line.last);
            held.add(line, r);
        }
        if (lineDone)
            lineDone();
    }
    // Given per group as well, the account's other terms would count them twice.
    const auto ofAccount = [](const TermLine& l) {
        return l.names[Campaign].isEmpty() && l.names[Adgroup].isEmpty();
    };
    // With 30 for one campaign, 20 for another and 50 for the account, keeping all three would
    // store 100 instead of 50. One total that names a campaign or ad group is enough to drop the
    // account's; the dropped row stays in the read count.
    const bool perGroup = std::any_of(others.begin(), others.end(),
                                      [&](const TermLine& l) { return !ofAccount(l); });
    for (TermLine& l : others) {
        if (perGroup && ofAccount(l))
            continue;
        // A report of days gives its total for its whole date line, else for the days it holds.
        if (l.first.isEmpty()) {
            l.first = layout.dateLine ? layout.dateLine->first.toString(Qt::ISODate) : firstDay;
            l.last = layout.dateLine ? layout.dateLine->last.toString(Qt::ISODate) : lastDay;
        }
        if (l.first.isEmpty())
            refuse(r, 0, u"the other search terms total has no day: the report holds no line"_s);
        else
            held.add(l, r);
    }
    r.currency = rows.currencies();
    try {
        // Any engine failure from here to the commit ends in the catch below, which sets both
        // counts back to zero because no line counts as stored without the commit. The read,
        // summed and refused counts still describe the file.
        SqlTransaction tx(db.getHandle());
        tx.throwUnlessBegun();
        storeLines(db, held.lines(), r);
        tx.commitOrThrow();
    } catch (const SQLite::Exception& e) {
        r.stored = 0;
        r.alreadyStored = 0;
        r.error = engineErrorText(e);
    }
    return r;
}
