/*
 * Defines the one table of data columns and looks up positions in it, either by table column name
 * or by the name a report uses. The small constexpr builders fill in the fields that most rows
 * share, so the table is built at compile time. Both lookups return an index into the same array,
 * which is also the insert order.
 */
#include "core/db/Columns.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace {

constexpr ColumnDef col(const char* name, ColumnType type, const char* reportName,
                        bool identity = false, Figure figure = Figure::Other)
{
    // The views point at the characters passed in without copying them, so the names must be
    // string literals.
    return {QLatin1StringView(name), type, QLatin1StringView(reportName), identity, figure};
}

constexpr ColumnDef count(const char* name, const char* reportName)
{
    // Count and millionth columns are figures, so they are never part of a line's identity.
    return col(name, ColumnType::Number, reportName, false, Figure::Count);
}

constexpr ColumnDef millionths(const char* name, const char* reportName)
{
    return col(name, ColumnType::Number, reportName, false, Figure::Millionths);
}

constexpr auto T = ColumnType::Text;
constexpr auto N = ColumnType::Number;

// A row's place is its index, so moving one changes the insert order. The two derived columns
// stand last, leaving the 34 that a report can name at 0 to 33. A forgotten row would still
// compile and leave an empty entry at the end.
const std::array<ColumnDef, kDataColumnCount> kColumns = {{
    col("Adgroup", T, "adgroup", true),
    col("AdwordsTyp", T, "adwordstype", true),
    col("agStatus", T, "agstatus"),
    millionths("Budget", "budget"),
    col("Campaign", T, "campaign", true),
    col("CampStatus", T, "campstatus"),
    count("Clicks", "clicks"),
    count("conv", "conv"),
    col("ConvValue", N, "convvalue"),
    millionths("ConvCost", "convCost"),
    millionths("cost", "cost"),
    millionths("cpc", "cpc"),
    col("CreativeDestUrl", T, "creativedesturl"),
    col("CreativeId", N, "creativeid", true),
    col("CreativeStatus", T, "creativestatus"),
    col("creativeVisUrl", T, "creativevisurl"),
    col("ctr", N, "ctr"),
    col("desc1", T, "desc1"),
    col("desc2", T, "desc2"),
    col("GoogleDate", ColumnType::Date, "date", true),
    col("headline", T, "headline"),
    count("Impressions", "imps"),
    col("KeyWord", T, "keyword", true),
    millionths("keywordMinCpc", "keywordmincpc"),
    col("kwDestUrl", T, "kwdesturl"),
    col("kwStatus", T, "kwstatus"),
    col("kwType", T, "kwtype", true),
    count("Leads", "leads"),
    millionths("MaxContentCpc", "maxcontentcpc"),
    millionths("MaxCpc", "maxcpc"),
    count("PageViews", "pageviews"),
    col("Pos", N, "pos"),
    count("Purchases", "purchases"),
    count("Transactions", "transactions"),
    col("GoogleMonth", ColumnType::Derived, ""),
    col("GoogleWeek", ColumnType::Derived, ""),
}};

} // namespace

const std::array<ColumnDef, kDataColumnCount>& dataColumns()
{
    return kColumns;
}

std::optional<int> columnIndex(QLatin1StringView name)
{
    for (int i = 0; i < kDataColumnCount; ++i) {
        // Case is ignored, so "COST" finds "cost" at index 10.
        if (kColumns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

std::optional<int> reportColumnIndex(QStringView reportName)
{
    for (int i = 0; i < kDataColumnCount; ++i) {
        // Derived columns have an empty report name; without this test an empty header would match
        // GoogleMonth. The two name sets differ: "imps" finds index 21 here, but nothing in
        // columnIndex.
        if (!kColumns[i].reportName.isEmpty() &&
            reportName.compare(kColumns[i].reportName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}
