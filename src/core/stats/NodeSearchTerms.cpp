/*
 * Reads the search terms of a tree node with one grouped query and turns each result row into a
 * SearchTermRow. Nodes on the content side are answered at once with a note. For the others the
 * node is cut back to its ad group, a keyword condition is added only where that ad group's lines
 * name keywords, and PeriodCounting decides which lines the range holds. The SQL text and the list
 * of values grow in the same order, because they meet only by position.
 */
#include "core/stats/NodeSearchTerms.h"

#include "core/db/CarriedFigures.h"
#include "core/db/DatabaseFile.h"
#include "core/db/SearchTermLines.h"
#include "core/db/SqlStatement.h"
#include "core/stats/PeriodCounting.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

using namespace Qt::StringLiterals;

namespace {

// The node as far as terms know it: campaign and ad group. Search terms are of the search
// network; a keyword and its match type are read apart.
NodeFilter groupOf(const NodeFilter& node)
{
    NodeFilter g = node;
    // A deeper node becomes its ad group, while the root and campaigns keep their level. The names
    // below the ad group stay in the copy but no longer reach conditions() or values().
    g.level = std::min(node.level, 2);
    return g;
}

QString keywordCondition(const NodeFilter& node)
{
    // This adds one placeholder at the end of the WHERE clause, so its value has to be the last
    // one in the list.
    return node.paddedValues ? u" AND TRIM(KeyWord) = ? COLLATE NOCASE"_s : u" AND KeyWord = ?"_s;
}

// The ad group's reports carried a Keyword column.
bool adgroupHasKeywords(SQLite::Database& db, const NodeFilter& group)
{
    // No date is asked for: one line with a keyword, on whatever day, makes the ad group count as
    // having the column. The range being shown therefore does not change the answer.
    SqlStatement st(db, (u"SELECT EXISTS (SELECT 1 FROM tblSearchTerms WHERE KeyWord <> ''"_s +
                         group.conditions() + u')')
                            .toStdString());
    group.bind(st, 1);
    const bool row = st.step();
    st.throwIfFailed();
    return row && st.columnInt(0) != 0;
}

int carriedOf(const SqlStatement& st)
{
    using namespace CarriedFigures;
    // SUM gives NULL only when no line of the group had a value. A NULL total thus means the
    // figure was absent, while a total of 0 still sets its bit.
    int carried = 0;
    const std::pair<int, int> figures[] = {
        {0, Clicks}, {1, Impressions}, {2, Cost}, {3, Conversions}, {4, ConversionValue}};
    // The figures start at result column 4, so entry 0 reads Clicks there and entry 4 reads the
    // conversion value in column 8.
    for (const auto& [column, figure] : figures) {
        if (!st.columnIsNull(4 + column))
            carried |= figure;
    }
    return carried;
}

} // namespace

Result<NodeSearchTerms> NodeSearchTerms::read(SQLite::Database& db, const NodeFilter& node,
                                              const QDate& start, const QDate& end)
{
    using R = Result<NodeSearchTerms>;
    NodeSearchTerms out;
    if (node.level >= 3 && node.network == Network::Content) {
        out.note = u"The content network has no search terms."_s;
        return R::success(std::move(out));
    }
    try {
        // A file opened read-only before its upgrade holds no terms.
        if (!db.tableExists(SearchTermLines::kTableName))
            return R::success(std::move(out));
        const NodeFilter group = groupOf(node);
        // The level is tested first, so nodes above a keyword skip the extra query.
        const bool byKeyword = node.level >= 4 && adgroupHasKeywords(db, group);
        if (node.level >= 4 && !byKeyword)
            out.note = u"The search terms reports of this ad group have no Keyword column: the "
                       u"terms of the whole ad group are shown."_s;
        // PeriodCounting's parameters ?1 to ?4 and the node's, with p for the term lines.
        const QString sql =
            u"SELECT SearchTerm, MatchType, KeyWord, MAX(AddedExcluded), SUM(Clicks), "
            u"SUM(Impressions), SUM(Cost), SUM(Conversions), SUM(ConvValue) "
            u"FROM tblSearchTerms AS p WHERE "_s +
            PeriodCounting::heldCondition() +
            u" AND (p.GoogleDate = p.GoogleLastDate OR NOT EXISTS (SELECT 1 FROM tblSearchTerms "
            u"AS d WHERE d.GoogleDate = d.GoogleLastDate AND d.Campaign = p.Campaign AND "
            u"d.Adgroup = p.Adgroup AND d.KeyWord = p.KeyWord AND d.SearchTerm = p.SearchTerm AND "
            u"d.MatchType = p.MatchType AND d.GoogleDate BETWEEN p.GoogleDate AND "
            u"p.GoogleLastDate))"_s +
            group.conditions() + (byKeyword ? keywordCondition(node) : QString()) +
            u" GROUP BY SearchTerm, MatchType, KeyWord "
            u"ORDER BY SUM(Cost) DESC, SearchTerm, MatchType, KeyWord"_s;
        // A period line from the 1st to the 7th is left out as a whole once a day line of, say,
        // the 3rd has the same campaign, ad group, keyword, term and match type. Rows are grouped
        // by term, match type and keyword, so one term can fill several rows.
        SqlStatement st(db, sql.toStdString());
        QStringList values = PeriodCounting::values(db, group, start, end);
        // The padded condition trims the column, so its value must be trimmed as well or it would
        // match nothing.
        if (byKeyword)
            values << (node.paddedValues ? trimBlanks(node.keyword) : node.keyword);
        st.bind(1, values);
        while (st.step()) {
            SearchTermRow r;
            r.term = st.columnText(0);
            r.matchType = st.columnText(1);
            r.keyword = st.columnText(2);
            r.addedExcluded = st.columnText(3);
            r.totals.group = r.term;
            r.totals.clicks = double(st.columnInt64(4));
            r.totals.impressions = double(st.columnInt64(5));
            // Cost is summed in millionths: 2,500,000 becomes 2.5.
            r.totals.cost = double(st.columnInt64(6)) / 1e6;
            r.totals.conv = st.columnDouble(7);
            r.totals.convValue = st.columnDouble(8);
            r.totals.carried = carriedOf(st);
            out.keywordKnown = out.keywordKnown || !r.keyword.isEmpty();
            out.rows.push_back(std::move(r));
        }
        // step() returning false ends the loop after the last row and on a failure alike; without
        // this test a broken read would pass for a complete, shorter list.
        if (!st.ok())
            return R::failure(st.errorText());
        return R::success(std::move(out));
    } catch (const SQLite::Exception& e) {
        return R::failure(engineErrorText(e));
    }
}
