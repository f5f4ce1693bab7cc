#include "core/db/CarriedFigures.h"

using namespace Qt::StringLiterals;

namespace CarriedFigures {

const std::array<FigureSource, 9>& figureSources()
{
    static const std::array<FigureSource, 9> columns = {{
        {ConversionValue, "ConvValue"_L1},
        {Position, "Pos"_L1},
        {Conversions, "conv"_L1},
        {Transactions, "Transactions"_L1},
        {MaxCpc, "MaxCpc"_L1},
        {Budget, "Budget"_L1},
        {Impressions, "Impressions"_L1},
        {Clicks, "Clicks"_L1},
        {Cost, "cost"_L1},
    }};
    return columns;
}

// SQLite has no OR aggregate; a bit is set in the group when its largest value is set.
std::string anyOf(const std::string& column)
{
    std::string sql;
    for (const FigureSource& f : figureSources())
        sql += (sql.empty() ? "(" : " | ") + std::string("MAX(") + column + " & " +
               std::to_string(int(f.figure)) + ")";
    return sql + ")";
}

} // namespace CarriedFigures
