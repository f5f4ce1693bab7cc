/*
 * Maps the header texts of a CSV report to the columns they fill and the way their cells are read.
 * Everything rests on one constant table, which csvColumns() exposes whole and csvColumn()
 * searches from the top. Several headers may name the same column, so a column does not lead back
 * to a single header. The two remaining functions classify a value kind and a header without
 * consulting the table.
 */
#include "core/import/CsvColumns.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr CsvColumn col(const char* header, const char* column, CsvValue value)
{
    return {QLatin1StringView(header), QLatin1StringView(column), value};
}

constexpr CsvColumn standIn(const char* header, const char* column, CsvValue value)
{
    return {QLatin1StringView(header), QLatin1StringView(column), value, true};
}

using V = CsvValue;

// Both helpers return CsvColumn, which lets std::array deduce its type and length, so a new header
// needs only its own line. Headers must differ in more than letter case, or the later one is never
// found.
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
    col("Impr.", "Impressions", V::Whole),
    col("Impressions", "Impressions", V::Whole),
    col("Clicks", "Clicks", V::Whole),
    standIn("Interactions", "Clicks", V::Whole),
    col("CTR", "ctr", V::Percent),
    standIn("Interaction rate", "ctr", V::Percent),
    col("Avg. CPC", "cpc", V::Money),
    standIn("Avg. cost", "cpc", V::Money),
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
    col("Keyword state", "kwStatus", V::Text),
    col("Criterion Status", "kwStatus", V::Text),
    col("Status", "kwStatus", V::Text),
    col("Ad group status", "agStatus", V::Text),
    col("Campaign status", "CampStatus", V::Text),
    col("Currency code", "", V::Currency),
    col("Quality Score", "QualityScore", V::Quality),
    col("Exp. CTR", "ExpCtr", V::Quality),
    col("Ad relevance", "AdRelevance", V::Quality),
    col("Landing page exp.", "LandingPageExp", V::Quality),
};

} // namespace

std::span<const CsvColumn> csvColumns()
{
    return kColumns;
}

// Compares the whole header: " clicks " finds Clicks, but "Clicks (all)" finds nothing. The
// pointer leads into the constant table, so it stays valid and must not be deleted.
const CsvColumn* csvColumn(QStringView header)
{
    const QStringView h = header.trimmed();
    for (const CsvColumn& c : kColumns) {
        if (h.compare(c.header, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Quality is left out although a score is a number. A kind newly added to CsvValue is no figure
// until it is listed here.
bool isFigure(CsvValue value)
{
    return value == CsvValue::Whole || value == CsvValue::Count || value == CsvValue::Money ||
           value == CsvValue::Percent;
}

// Independent of the table: "CPC" is shared although csvColumn() knows no such header, while "Avg.
// CPC" is not shared.
bool sharedAcrossLanguages(QStringView header)
{
    const QStringView h = header.trimmed();
    for (const QLatin1StringView same :
         {"Impr."_L1, "CTR"_L1, "CPC"_L1, "Budget"_L1, "Keyword"_L1, "Status"_L1}) {
        if (h.compare(same, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
