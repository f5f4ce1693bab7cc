#include "core/stats/NodeLines.h"

#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"
#include "core/stats/PeriodCounting.h"
#include "core/stats/RollupStatistics.h"

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;

namespace {

// Down to a network side, the days' sums tell it from a few rows; without a date index the lines
// would be read whole for a range that holds none of them. A keyword's lines are found through
// the identity index.
QString existsSql(SQLite::Database& db, const NodeFilter& node)
{
    if (node.level <= 3 && Rollups::current(db)) {
        using T = Rollups::Table;
        const T table = node.level == 0 ? T::Day : node.level == 1 ? T::CampaignDay : T::AdgroupDay;
        return u"SELECT EXISTS (SELECT 1 FROM "_s + QLatin1StringView(Rollups::tableName(table)) +
               u" WHERE day BETWEEN ? AND ? AND lines > 0"_s + rollupConditions(node) + u')';
    }
    return u"SELECT EXISTS (SELECT 1 FROM tblGoogleDays WHERE GoogleDate BETWEEN ? AND ?"_s +
           node.conditions() + u')';
}

} // namespace

Result<bool> nodeHasLines(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end)
{
    try {
        const QString sql = existsSql(db, node);
        SqlStatement st(db, sql.toStdString());
        st.bind(1, start.toString(Qt::ISODate));
        st.bind(2, end.toString(Qt::ISODate));
        node.bind(st, 3);
        st.step();
        st.throwIfFailed();
        if (st.columnInt(0) != 0)
            return Result<bool>::success(true);
        const auto periods = PeriodCounting::countedPeriods(db, node, start, end);
        if (!periods)
            return Result<bool>::failure(periods.error());
        return Result<bool>::success(!periods.value().empty());
    } catch (const std::exception& e) {
        return Result<bool>::failure(QString::fromUtf8(e.what()));
    }
}
