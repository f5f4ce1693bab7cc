#include "core/db/Columns.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace {

constexpr ColumnDef col(const char* name, ColumnType type, const char* reportName,
                        bool identity = false)
{
    return {QLatin1StringView(name), type, QLatin1StringView(reportName), identity};
}

constexpr auto T = ColumnType::Text;
constexpr auto N = ColumnType::Number;

const std::array<ColumnDef, kDataColumnCount> kColumns = {{
    col("Adgroup", T, "adgroup", true),
    col("AdwordsTyp", T, "adwordstype", true),
    col("agStatus", T, "agstatus"),
    col("Budget", N, "budget"),
    col("Campaign", T, "campaign", true),
    col("CampStatus", T, "campstatus"),
    col("Clicks", N, "clicks"),
    col("conv", N, "conv"),
    col("ConvValue", N, "convvalue"),
    col("ConvCost", N, "convCost"),
    col("cost", N, "cost"),
    col("cpc", N, "cpc"),
    col("CreativeDestUrl", T, "creativedesturl"),
    col("CreativeId", N, "creativeid", true),
    col("CreativeStatus", T, "creativestatus"),
    col("creativeVisUrl", T, "creativevisurl"),
    col("ctr", N, "ctr"),
    col("desc1", T, "desc1"),
    col("desc2", T, "desc2"),
    col("GoogleDate", ColumnType::Date, "date", true),
    col("headline", T, "headline"),
    col("Impressions", N, "imps"),
    col("KeyWord", T, "keyword", true),
    col("keywordMinCpc", N, "keywordmincpc"),
    col("kwDestUrl", T, "kwdesturl"),
    col("kwStatus", T, "kwstatus"),
    col("kwType", T, "kwtype", true),
    col("Leads", N, "leads"),
    col("MaxContentCpc", N, "maxcontentcpc"),
    col("MaxCpc", N, "maxcpc"),
    col("PageViews", N, "pageviews"),
    col("Pos", N, "pos"),
    col("Purchases", N, "purchases"),
    col("Transactions", N, "transactions"),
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
        if (kColumns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

std::optional<int> reportColumnIndex(QStringView reportName)
{
    for (int i = 0; i < kDataColumnCount; ++i) {
        if (!kColumns[i].reportName.isEmpty() &&
            reportName.compare(kColumns[i].reportName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}
