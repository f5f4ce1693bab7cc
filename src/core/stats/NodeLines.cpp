#include "core/stats/NodeLines.h"

#include "core/db/SqlStatement.h"
#include "core/stats/PeriodCounting.h"

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;

Result<bool> nodeHasLines(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end)
{
    try {
        const QString sql =
            u"SELECT EXISTS (SELECT 1 FROM tblGoogleDays WHERE GoogleDate BETWEEN ? AND ?"_s +
            node.conditions() + u')';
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
