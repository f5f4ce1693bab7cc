/*
 * Builds the SQL that decides which lines of tblGooglePeriods count toward a node over a range,
 * lists the periods involved and words the notes about what was left out. heldCondition is the
 * shared test: countedFrom requires it, partlyOutside negates it. Both use ?1 to ?4 followed by
 * the node's own parameters, so they have to be bound with the list from values(), in its order.
 * The listing functions hand their finished SQL to periods(), which turns engine errors into a
 * failed Result.
 */
#include "core/stats/PeriodCounting.h"

#include "core/db/DatabaseFile.h"
#include "core/db/PeriodLines.h"
#include "core/db/Rollups.h"
#include "core/db/SearchTermLines.h"
#include "core/db/SqlStatement.h"
#include "core/import/PeriodText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

using namespace Qt::StringLiterals;

namespace PeriodCounting {

QString heldCondition()
{
    // Dates are compared as ISO text, which sorts like the dates themselves. The second branch
    // admits a line that begins at the open start: with 2024-03-01 as the first day held, a range
    // from 2024-02-15 takes it and one from 2024-03-02 does not. The end of the period must lie in
    // the range either way.
    return u"(p.GoogleDate >= ?1 OR (p.GoogleDate = ?3 AND ?1 <= ?4)) AND "
           u"p.GoogleLastDate <= ?2"_s;
}

namespace {

// The first day of the day lines, the period lines or the term lines, an open start counting
// from its end.
QString firstDayHeld(SQLite::Database& db)
{
    QString first;
    for (const auto& span : {PeriodLines::daySpan(db), SearchTermLines::daySpan(db)}) {
        const QString from = span ? span->first.toString(Qt::ISODate) : QString();
        if (!from.isEmpty() && (first.isEmpty() || from < first))
            first = from;
    }
    // The day sums are used only while they are current; otherwise the minimum comes from the day
    // lines, so an outdated sum table cannot shift the first day.
    SqlStatement st(db, Rollups::current(db) ? "SELECT MIN(day) FROM tblRollupDay"
                                             : "SELECT MIN(GoogleDate) FROM tblGoogleDays");
    const bool row = st.step();
    st.throwIfFailed();
    // MIN over an empty table still returns one row, holding NULL, so having a row is not enough
    // to have a day.
    if (row && !st.columnIsNull(0)) {
        const QString days = st.columnText(0);
        if (first.isEmpty() || days < first)
            first = days;
    }
    return first;
}

bool opensWithAccount(SQLite::Database& db)
{
    // SQLite refuses to prepare a statement that names a missing table, so the term lines are
    // asked about only when their table exists. Both halves share ?1, which is bound once.
    const bool terms = db.tableExists(SearchTermLines::kTableName);
    SqlStatement st(db, terms ? "SELECT EXISTS (SELECT 1 FROM tblGooglePeriods WHERE GoogleDate "
                                "= ?1) OR EXISTS (SELECT 1 FROM tblSearchTerms WHERE GoogleDate "
                                "= ?1)"
                              : "SELECT EXISTS (SELECT 1 FROM tblGooglePeriods WHERE GoogleDate "
                                "= ?1)");
    st.bind(1, PeriodLines::openStart().toString(Qt::ISODate));
    const bool row = st.step();
    st.throwIfFailed();
    return row && st.columnInt(0) != 0;
}

Result<std::vector<ReportPeriod>> periods(SQLite::Database& db, const std::string& sql,
                                          const QStringList& bound)
{
    using R = Result<std::vector<ReportPeriod>>;
    try {
        SqlStatement st(db, sql);
        st.bind(1, bound);
        std::vector<ReportPeriod> out;
        const auto day = [&](int i) { return QDate::fromString(st.columnText(i), Qt::ISODate); };
        while (st.step())
            out.push_back({day(0), day(1)});
        // The loop ends on an error as well as after the last row; without this check a broken
        // read would pass for a short list.
        if (!st.ok())
            return R::failure(st.errorText());
        return R::success(std::move(out));
    } catch (const SQLite::Exception& e) {
        return R::failure(engineErrorText(e));
    }
}

} // namespace

QString countedFrom(const NodeFilter& node)
{
    // One day line inside the period is enough to drop the whole period line: a day line of 3 May
    // removes the line for 1 to 8 May, so no day is counted twice. The node's conditions come last
    // so that their parameters follow ?4.
    return u" FROM tblGooglePeriods AS p WHERE "_s + heldCondition() +
           u" AND NOT EXISTS (SELECT 1 FROM tblGoogleDays AS d WHERE d.Campaign = p.Campaign "
           u"AND d.Adgroup = p.Adgroup AND d.KeyWord = p.KeyWord AND d.kwType = p.kwType AND "
           u"d.AdwordsTyp = p.AdwordsTyp AND d.GoogleDate BETWEEN p.GoogleDate AND "
           u"p.GoogleLastDate)"_s +
           node.conditions();
}

QStringList values(SQLite::Database& db, const NodeFilter& node, const QDate& start,
                   const QDate& end)
{
    const QString open = PeriodLines::openStart().toString(Qt::ISODate);
    // The first day matters only to lines that begin at the open start. Without such a line the
    // lookup is skipped, and the empty text does no harm because the GoogleDate = ?3 test already
    // fails.
    const QString first = opensWithAccount(db) ? firstDayHeld(db) : QString();
    return QStringList{start.toString(Qt::ISODate), end.toString(Qt::ISODate), open, first} +
           node.values();
}

Result<std::vector<ReportPeriod>> countedPeriods(SQLite::Database& db, const NodeFilter& node,
                                                 const QDate& start, const QDate& end)
{
    const QString sql = u"SELECT DISTINCT p.GoogleDate, p.GoogleLastDate"_s + countedFrom(node) +
                        u" ORDER BY 1, 2"_s;
    return periods(db, sql.toStdString(), values(db, node, start, end));
}

Result<std::vector<ReportPeriod>> partlyOutside(SQLite::Database& db, const NodeFilter& node,
                                                const QDate& start, const QDate& end)
{
    // The first two comparisons find periods that touch the range, and NOT removes those it holds.
    // For 5 to 20 May, a period of 1 to 8 May is listed, 10 to 12 May is held, and 1 to 4 May
    // never touches it. The brackets keep the node's conditions outside the negation.
    const QString sql = u"SELECT DISTINCT p.GoogleDate, p.GoogleLastDate FROM tblGooglePeriods "
                        u"AS p WHERE p.GoogleDate <= ?2 AND p.GoogleLastDate >= ?1 AND NOT ("_s +
                        heldCondition() + u')' + node.conditions() + u" ORDER BY 1, 2"_s;
    return periods(db, sql.toStdString(), values(db, node, start, end));
}

Result<std::vector<ReportPeriod>> storedPeriods(SQLite::Database& db)
{
    // A search terms report without days is a stored report's period too; a file opened
    // read-only before its upgrade has none.
    if (!db.tableExists(SearchTermLines::kTableName))
        return periods(db, "SELECT DISTINCT GoogleDate, GoogleLastDate FROM tblGooglePeriods "
                           "ORDER BY 1, 2", {});
    // UNION also removes duplicates, within each table and between the two, so neither half needs
    // DISTINCT.
    return periods(db,
                   "SELECT GoogleDate, GoogleLastDate FROM tblGooglePeriods UNION "
                   "SELECT GoogleDate, GoogleLastDate FROM tblSearchTerms WHERE GoogleDate <> "
                   "GoogleLastDate ORDER BY 1, 2",
                   {});
}

QString partlyOutsideNote(const std::vector<ReportPeriod>& periods)
{
    if (periods.empty())
        return {};
    QStringList texts;
    for (const ReportPeriod& p : periods)
        texts << periodText(p);
    if (periods.size() == 1)
        return u"1 report without days (%1) lies partly outside this range and is not counted."_s
            .arg(texts.first());
    return u"%1 reports without days (%2) lie partly outside this range and are not counted."_s
        .arg(periods.size())
        .arg(texts.join(u", "_s));
}

QString chartNote(int periods)
{
    if (periods <= 0)
        return {};
    return u"Not on the chart: the figures of %1 %2 without days."_s.arg(periods).arg(
        periods == 1 ? u"report"_s : u"reports"_s);
}

} // namespace PeriodCounting
