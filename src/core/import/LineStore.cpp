#include "core/import/LineStore.h"

#include "core/db/Columns.h"
#include "core/db/LineSums.h"
#include "core/db/PeriodLines.h"
#include "core/db/QualityScores.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"

#include <sqlite3.h>

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<const char*, 9>& summedColumns()
{
    static const std::array<const char*, 9> names = {"Impressions", "Clicks",    "cost",
                                                     "conv",        "ConvValue", "Transactions",
                                                     "Leads",       "PageViews", "Purchases"};
    return names;
}

// The identity and network of a line, as the parameters from first on match them, and above
// the ids of the lines stored before the import.
QString ownLineWhere(int first)
{
    QStringList terms;
    int p = first;
    for (const char* c :
         {"Campaign", "Adgroup", "KeyWord", "kwType", "CreativeId", "GoogleDate", "AdwordsTyp"})
        terms << u"%1 = ?%2"_s.arg(QLatin1StringView(c)).arg(p++);
    terms << u"GoogleDayId > ?%1"_s.arg(p);
    return terms.join(u" AND "_s);
}

// Adds the counts of a line to the line of the same identity and network stored earlier in
// this import, and works out its rates again from the sums; period lines also match the period.
QString sumSql(bool periodLines)
{
    QStringList set;
    int p = 1;
    for (const char* c : summedColumns())
        set << u"%1 = %1 + ?%2"_s.arg(QLatin1StringView(c)).arg(p++);
    set << u"ctr = CASE WHEN Impressions + ?1 <> 0 THEN (Clicks + ?2) * 1.0 / "
           u"(Impressions + ?1) ELSE 0 END"_s
        << u"cpc = CASE WHEN Clicks + ?2 <> 0 THEN CAST(round((cost + ?3) * 1.0 / "
           u"(Clicks + ?2)) AS INTEGER) ELSE 0 END"_s
        << u"ConvCost = CASE WHEN conv + ?4 <> 0 THEN CAST(round((cost + ?3) * 1.0 / "
           u"(conv + ?4)) AS INTEGER) ELSE 0 END"_s
        << u"Pos = CASE WHEN Impressions + ?1 <> 0 THEN (Pos * Impressions + ?10 * ?1) * 1.0 "
           u"/ (Impressions + ?1) ELSE Pos END"_s;
    QString where = u" WHERE "_s + ownLineWhere(11);
    if (periodLines)
        return u"UPDATE tblGooglePeriods SET "_s + set.join(u", "_s) +
               where.replace(u"GoogleDayId"_s, u"GooglePeriodId"_s) +
               u" AND GoogleLastDate = ?19"_s;
    return u"UPDATE tblGoogleDays SET "_s + set.join(u", "_s) + where;
}

// The data columns of the day line a segment adds to, in their order.
QString ownLineSql()
{
    QStringList names;
    for (const ColumnDef& c : dataColumns())
        names << QString(c.name);
    return u"SELECT "_s + names.join(u',') + u" FROM tblGoogleDays WHERE "_s + ownLineWhere(1);
}

std::string utf8(const QString& sql)
{
    return sql.toStdString();
}

int columnOf(const char* name)
{
    return *columnIndex(QLatin1StringView(name));
}

// What the sums read of a line: the names and day of names, the figures of figures.
SummedLine summedLine(const LineSource& names, const LineSource& figures, int64_t carried)
{
    static const int campaign = columnOf("Campaign"), adgroup = columnOf("Adgroup"),
                     network = columnOf("AdwordsTyp"), keyword = columnOf("KeyWord"),
                     kwType = columnOf("kwType"), day = columnOf("GoogleDate"),
                     clicks = columnOf("Clicks"), impressions = columnOf("Impressions"),
                     cost = columnOf("cost"), conv = columnOf("conv"),
                     convValue = columnOf("ConvValue"), transactions = columnOf("Transactions"),
                     pos = columnOf("Pos"), cpc = columnOf("cpc"), maxCpc = columnOf("MaxCpc"),
                     maxContentCpc = columnOf("MaxContentCpc"), budget = columnOf("Budget");
    SummedLine l;
    l.campaign = names.text(campaign);
    l.adgroup = names.text(adgroup);
    l.network = names.text(network);
    l.keyword = names.text(keyword);
    l.kwType = names.text(kwType);
    l.day = names.text(day);
    l.clicks = figures.number(clicks);
    l.impressions = figures.number(impressions);
    l.cost = figures.number(cost);
    l.conv = figures.number(conv);
    l.convValue = figures.number(convValue);
    l.transactions = figures.number(transactions);
    l.pos = figures.number(pos);
    l.cpc = figures.number(cpc);
    l.maxCpc = figures.number(maxCpc);
    l.maxContentCpc = figures.number(maxContentCpc);
    l.budget = figures.number(budget);
    l.carried = carried;
    return l;
}

} // namespace

LineStore::LineStore(sqlite3* handle, int carried, const std::string& periodLast, LineSums* sums,
                     int quality)
    : m_db(handle),
      m_insert(handle,
               utf8(periodLast.empty() ? insertOrIgnoreSql() : PeriodLines::insertOrIgnoreSql())),
      m_sums(periodLast.empty() ? sums : nullptr), m_carried(carried), m_periodLast(periodLast)
{
    // One report, one mask: bound once, it stays bound across the inserts' resets.
    m_insert.bindInt64(kCarriedParameter, carried);
    // Bindings outlive each reset: the period's last day is bound once for every line.
    if (!m_periodLast.empty())
        m_insert.bindView(kCarriedParameter + 1, m_periodLast);
    if (quality != 0) {
        m_quality.emplace(handle, QualityScores::insertOrIgnoreSql());
        m_quality->bindInt64(2, m_periodLast.empty() ? 0 : 1);
        m_quality->bindInt64(7, quality);
    }
}

int LineStore::prepareStatus() const
{
    if (!m_insert.ok())
        return m_insert.failure().code;
    return m_quality && !m_quality->ok() ? m_quality->failure().code : SQLITE_OK;
}

int LineStore::sumSegments(int64_t lastIdBefore)
{
    m_lastIdBefore = lastIdBefore;
    m_sum.emplace(m_db, utf8(sumSql(!m_periodLast.empty())));
    if (!m_sum->ok())
        return m_sum->failure().code;
    if (m_sums) {
        m_own.emplace(m_db, utf8(ownLineSql()));
        if (!m_own->ok())
            return m_own->failure().code;
    }
    return SQLITE_OK;
}

LineStore::Outcome LineStore::fail(const EngineFailure& failure)
{
    m_failure = failure;
    m_reason = failure.userText();
    return Outcome::Failed;
}

LineStore::Outcome LineStore::store(const LineSource& line)
{
    for (int i = 0; i < kDataColumnCount; ++i)
        line.bind(m_insert, i + 1, i);
    m_insert.step();
    Outcome o = inserted();
    m_insert.reset();
    if (o == Outcome::Stored && m_quality)
        o = keepQuality(line);
    if (o == Outcome::Stored && m_sums)
        m_sums->add(summedLine(line, line, m_carried));
    else if (o == Outcome::AlreadyStored && m_sum)
        return addToOwnLine(line);
    return o;
}

LineStore::Outcome LineStore::inserted()
{
    if (!m_insert.ok()) {
        if ((m_insert.failure().code & 0xff) != SQLITE_TOOBIG)
            return fail(m_insert.failure());
        m_reason =
            u"its values together are longer than %1 bytes"_s.arg(SqlConnection::lengthLimit(m_db));
        return Outcome::Refused;
    }
    return SqlConnection::changes(m_db) == 1 ? Outcome::Stored : Outcome::AlreadyStored;
}

// The Quality Score values go with the line just stored, and only with a line stored.
LineStore::Outcome LineStore::keepQuality(const LineSource& line)
{
    SqlStatement& q = *m_quality;
    q.bindInt64(1, SqlConnection::lastInsertId(m_db));
    for (int i = 0; i < QualityScores::kValueCount; ++i)
        line.bindQuality(q, 3 + i, i);
    q.step();
    const Outcome o = q.ok() ? Outcome::Stored : fail(q.failure());
    q.reset();
    return o;
}

bool LineStore::readOwnLine(const LineSource& line)
{
    SqlStatement& own = *m_own;
    own.reset();
    int p = 1;
    for (const char* c :
         {"Campaign", "Adgroup", "KeyWord", "kwType", "CreativeId", "GoogleDate", "AdwordsTyp"})
        line.bind(own, p++, columnOf(c));
    own.bindInt64(p, m_lastIdBefore);
    return own.step();
}

LineStore::Outcome LineStore::addToOwnLine(const LineSource& line)
{
    // The figures of the line before and after the segment: the sums take the difference.
    std::optional<SummedLine> before;
    if (m_sums) {
        if (!readOwnLine(line))
            return m_own->ok() ? Outcome::AlreadyStored : fail(m_own->failure());
        before = summedLine(line, RowSource(*m_own, 0), m_carried);
    }
    SqlStatement& sum = *m_sum;
    int p = 1;
    for (const char* c : summedColumns())
        line.bind(sum, p++, columnOf(c));
    for (const char* c : {"Pos", "Campaign", "Adgroup", "KeyWord", "kwType", "CreativeId",
                          "GoogleDate", "AdwordsTyp"})
        line.bind(sum, p++, columnOf(c));
    sum.bindInt64(p++, m_lastIdBefore);
    if (!m_periodLast.empty())
        sum.bindView(p, m_periodLast);
    sum.step();
    const Outcome o = !sum.ok()                           ? fail(sum.failure())
                      : SqlConnection::changes(m_db) == 1 ? Outcome::Summed
                                                          : Outcome::AlreadyStored;
    sum.reset();
    if (o == Outcome::Summed && before) {
        // before holds its figures as numbers and its names from line: the row can be read
        // again.
        if (!readOwnLine(line))
            return m_own->ok() ? o : fail(m_own->failure());
        m_sums->change(*before, summedLine(line, RowSource(*m_own, 0), m_carried));
    }
    if (m_own)
        m_own->reset();
    return o;
}
