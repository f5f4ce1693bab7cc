/*
 * Maps the column headers of a CSV report to table columns and to the way their cells are
 * converted. The mapping is one constant array, which csvColumns() exposes whole and csvColumn()
 * searches from the top.
 */
#include "import/CsvColumns.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The views point into string literals, so they own nothing and stay valid for the whole run.
constexpr CsvColumn col(const char* header, const char* column, CsvValue value)
{
    return {QLatin1StringView(header), QLatin1StringView(column), value};
}

using V = CsvValue;

// The array's size follows from its entries. Several headers may fill one column, as "Impr." and
// "Impressions" do, so a column name does not identify an entry.
const std::array kColumns = {
    col("Campaign", "Campaign", V::Text),
    col("Ad group", "Adgroup", V::Text),
    col("Keyword", "KeyWord", V::Keyword),
    col("Search keyword", "KeyWord", V::Keyword),
    col("Match type", "kwType", V::MatchType),
    col("Search keyword match type", "kwType", V::MatchType),
    col("Day", "GoogleDate", V::Day),
    col("Network (with search partners)", "AdwordsTyp", V::Network),
    col("Network", "AdwordsTyp", V::Network),
    col("Impr.", "Impressions", V::Count),
    col("Impressions", "Impressions", V::Count),
    col("Clicks", "Clicks", V::Count),
    col("CTR", "ctr", V::Percent),
    col("Avg. CPC", "cpc", V::Money),
    col("Cost", "cost", V::Money),
    col("Conversions", "conv", V::Count),
    col("Cost / conv.", "ConvCost", V::Money),
    col("Conv. value", "ConvValue", V::Count),
    // Not in today's standard columns; kept when a report carries it.
    col("Transactions", "Transactions", V::Count),
    col("Max. CPC", "MaxCpc", V::Money),
    col("First page bid est.", "keywordMinCpc", V::Money),
    col("Budget", "Budget", V::Money),
    // Reports made before the position was retired still carry it.
    col("Avg. position", "Pos", V::Count),
    col("Final URL", "kwDestUrl", V::Text),
    col("Keyword status", "kwStatus", V::Text),
    col("Status", "kwStatus", V::Text),
    col("Ad group status", "agStatus", V::Text),
    col("Campaign status", "CampStatus", V::Text),
    col("Currency code", "", V::Currency),
};

} // namespace

std::span<const CsvColumn> csvColumns()
{
    return kColumns;
}

const CsvColumn* csvColumn(QStringView header)
{
    const QStringView h = header.trimmed();
    for (const CsvColumn& c : kColumns) {
        // The whole header has to match: " impr. " finds "Impr.", but "Cost" does not find "Cost /
        // conv.". The returned pointer leads into the constant array and needs no release.
        if (h.compare(c.header, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}
