/*
 * Finds the Quality Score values to show for each group of a node and for the node as a whole. Two
 * queries, one over day lines and one over period lines, feed the same Collected, which keeps the
 * best candidate per group and one overall while the rows stream in. The queries set no order, as
 * the ranking in before decides alone. Database exceptions raised on the way become a failed
 * Result.
 */
#include "core/stats/KeywordQuality.h"

#include "core/db/DatabaseFile.h"
#include "core/db/SqlStatement.h"
#include "core/stats/PeriodCounting.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Column positions of the select list in valuesSelect; the two must be changed together, because
// read fetches by these numbers.
enum Field
{
    fGroup,
    fDay,
    fScore,
    fExpCtr,
    fAdRelevance,
    fLandingPage,
    fCarried,
    fLineId
};

QString valuesSelect(const QString& lines, const NodeFilter& node, const QString& day)
{
    return u"SELECT "_s + lines + u'.' + node.groupColumn() + u", "_s + lines + u'.' + day +
           u", q.QualityScore, q.ExpCtr, q.AdRelevance, q.LandingPageExp, q.Carried, q.LineId"_s;
}

QString daySql(const NodeFilter& node)
{
    // PeriodLine says which table LineId points into, so a day line and a period line with the
    // same id are not mixed up.
    return valuesSelect(u"d"_s, node, u"GoogleDate"_s) +
           u" FROM tblGoogleDays AS d JOIN tblQualityScores AS q ON q.PeriodLine = 0 AND "
           u"q.LineId = d.GoogleDayId WHERE d.GoogleDate BETWEEN ? AND ?"_s +
           node.conditions();
}

QString periodSql(const NodeFilter& node)
{
    // The inner select uses the alias p again, so inside the parentheses p means the subquery's
    // own table.
    return valuesSelect(u"p"_s, node, u"GoogleLastDate"_s) +
           u" FROM tblGooglePeriods AS p JOIN tblQualityScores AS q ON q.PeriodLine = 1 AND "
           u"q.LineId = p.GooglePeriodId WHERE p.GooglePeriodId IN (SELECT p.GooglePeriodId"_s +
           PeriodCounting::countedFrom(node) + u")"_s;
}

struct Candidate
{
    QualityValues values;
    bool periodLine = false;
    int64_t lineId = 0;
};

// Whether a is the line to show rather than b.
bool before(const Candidate& a, const Candidate& b)
{
    // Tuples compare from left to right, so a later field matters only when all earlier ones are
    // equal. On the same day, a period line with a score beats a day line without one. The id is
    // negated to make the smaller one rank higher.
    const auto rank = [](const Candidate& c) {
        return std::make_tuple(c.values.day, c.values.score.has_value(), !c.periodLine, -c.lineId);
    };
    return rank(a) > rank(b);
}

// Groups are matched without outer blanks and letter case, both while collecting and in ofGroup;
// different keys in the two places would lose groups.
QString groupKey(const QString& group)
{
    return trimBlanks(group).toLower();
}

struct Collected
{
    int carried = 0;
    std::vector<Candidate> groups;
    std::optional<Candidate> node;

    void take(Candidate c, int carriedBits)
    {
        // Bits are taken from every line, including those that lose to a better candidate, since
        // they describe the whole range.
        carried |= carriedBits;
        const QString key = groupKey(c.values.group);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Candidate& g) { return groupKey(g.values.group) == key; });
        if (it == groups.end())
            groups.push_back(c);
        else if (before(c, *it))
            *it = c;
        // The node's best line is tracked separately from the groups, under the same ranking.
        if (!node || before(c, *node))
            node = c;
    }
};

void read(SqlStatement& st, bool periodLines, Collected& out)
{
    const auto optionalText = [&](int f) {
        return st.columnIsNull(f) ? QString() : st.columnText(f);
    };
    while (st.step()) {
        Candidate c;
        c.values.group = trimBlanks(st.columnText(fGroup));
        c.values.day = QDate::fromString(st.columnText(fDay), Qt::ISODate);
        // A missing score stays unset instead of becoming 0, which before would count as a known
        // score.
        if (!st.columnIsNull(fScore))
            c.values.score = st.columnInt(fScore);
        c.values.components = {optionalText(fExpCtr), optionalText(fAdRelevance),
                               optionalText(fLandingPage)};
        c.periodLine = periodLines;
        c.lineId = st.columnInt64(fLineId);
        out.take(std::move(c), st.columnInt(fCarried));
    }
    // Checked after the loop, so that a query that broke off is not taken for a complete result.
    st.throwIfFailed();
}

} // namespace

QString QualityValues::text(int value) const
{
    // Value 0 is the score and the components follow from 1, hence the shift by one; a number
    // outside the range gives an empty text.
    if (value == 0)
        return score ? QString::number(*score) : QString();
    return value > 0 && value < QualityScores::kValueCount ? components[size_t(value - 1)]
                                                           : QString();
}

int QualityValues::componentRank(const QString& text)
{
    static const QLatin1StringView ranked[] = {"Below average"_L1, "Average"_L1,
                                               "Above average"_L1};
    for (int i = 0; i < 3; ++i) {
        if (text.compare(ranked[i], Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

const QualityValues* KeywordQuality::ofGroup(const QString& group) const
{
    const QString key = groupKey(group);
    // The pointer returned leads into groups, so it holds only as long as this object lives and
    // the list is not changed.
    for (const QualityValues& g : groups) {
        if (groupKey(g.group) == key)
            return &g;
    }
    return nullptr;
}

Result<KeywordQuality> queryKeywordQuality(SQLite::Database& db, const NodeFilter& node,
                                           const QDate& start, const QDate& end)
{
    using R = Result<KeywordQuality>;
    try {
        KeywordQuality out;
        // A file not yet brought up to date holds no Quality Score.
        if (!db.tableExists(QualityScores::kTableName))
            return R::success(std::move(out));
        // Shared by both reads, so day lines and period lines compete for the same places.
        Collected collected;
        SqlStatement days(db, daySql(node).toStdString());
        // Dates are bound as ISO text, whose alphabetical order is also the order of the days, as
        // BETWEEN needs.
        days.bind(1, start.toString(Qt::ISODate));
        days.bind(2, end.toString(Qt::ISODate));
        // The node's own values start at 3, after the two dates, matching the order of the
        // placeholders in daySql.
        node.bind(days, 3);
        read(days, false, collected);
        SqlStatement periods(db, periodSql(node).toStdString());
        // The range enters this query only through the bound value; its SQL text names no dates.
        periods.bind(1, PeriodCounting::values(db, node, start, end));
        read(periods, true, collected);
        out.carried = collected.carried;
        for (const Candidate& c : collected.groups)
            out.groups.push_back(c.values);
        if (collected.node)
            out.node = collected.node->values;
        return R::success(std::move(out));
    } catch (const SQLite::Exception& e) {
        return R::failure(engineErrorText(e));
    }
}
