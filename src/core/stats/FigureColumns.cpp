/*
 * Describes the grid's figure columns in one table: where a value comes from, how it is written,
 * which direction is better and which report figures it needs. FigureColumn::text writes a value
 * by its entry's settings, and the two lookup functions give out the table or one entry of it.
 */
#include "core/stats/FigureColumns.h"

#include "core/db/CarriedFigures.h"
#include "core/stats/NumberText.h"
#include "core/stats/StatColumn.h"

#include <array>

namespace {

constexpr BetterWhen kUp = BetterWhen::Higher;
constexpr BetterWhen kDown = BetterWhen::Lower;
// Bits for the needs field, joined when a figure is made of two: Ctr needs kClicks | kImpr, so a
// report lacking either leaves it unknown.
constexpr int kConv = CarriedFigures::Conversions;
constexpr int kValue = CarriedFigures::ConversionValue;
constexpr int kClicks = CarriedFigures::Clicks;
constexpr int kImpr = CarriedFigures::Impressions;
constexpr int kCost = CarriedFigures::Cost;

// clang-format off
const std::array<FigureColumn, 12> kColumns{{
    {column(StatColumn::Clicks), [](const GroupTotals& t) { return t.clicks; }, -1, false, false, kUp, kClicks},
    {column(StatColumn::Impressions), [](const GroupTotals& t) { return t.impressions; }, -1, false, false, kUp, kImpr},
    {column(StatColumn::Ctr), [](const GroupTotals& t) { return t.ctr(); }, 2, true, true, kUp, kClicks | kImpr},
    {column(StatColumn::AvgCpc), [](const GroupTotals& t) { return t.avgCpc(); }, 2, false, true, kDown, kCost | kClicks},
    {column(StatColumn::Cost), [](const GroupTotals& t) { return t.cost; }, 2, false, true, BetterWhen::Neither, kCost},
    {column(StatColumn::Conversions), [](const GroupTotals& t) { return t.conv; }, -1, false, false, kUp, kConv},
    {column(StatColumn::ConversionRate), [](const GroupTotals& t) { return t.convRate(); }, 2, true, true, kUp, kConv | kClicks},
    {column(StatColumn::CostPerConversion), [](const GroupTotals& t) { return t.costPerConv(); }, 2, false, false, kDown, kCost | kConv},
    // A higher position number is a place further down the page.
    {column(StatColumn::AvgPosition), [](const GroupTotals& t) { return t.avgPos(); }, 1, false, true, kDown, CarriedFigures::Position},
    {column(StatColumn::ConversionValue), [](const GroupTotals& t) { return t.convValue; }, 2, false, true, kUp, kValue},
    {column(StatColumn::Roi), [](const GroupTotals& t) { return t.roi(); }, 2, true, true, kUp, kValue | kCost},
    {column(StatColumn::Transactions), [](const GroupTotals& t) { return t.transactions; }, -1, false, false, kUp, CarriedFigures::Transactions},
}};
// clang-format on

} // namespace

QString FigureColumn::text(double v) const
{
    // Negative decimals mark the counts, such as Clicks, which are written without rounding;
    // percent and leadingZero play no part for them.
    if (decimals < 0)
        return NumberText::plain(v);
    return NumberText::finalForm(v, decimals, percent, leadingZero);
}

QString unknownFigureText()
{
    return QStringLiteral("\u2013");
}

std::span<const FigureColumn> figureColumns()
{
    // The span points into kColumns, which lasts for the whole program, so callers may keep it.
    return kColumns;
}

const FigureColumn* figureColumn(int c)
{
    // Entries are found by place and not by their col field, so the table must stay in grid order:
    // 1 gives Clicks, 12 gives Transactions, and 0 or 13 gives nullptr.
    return c >= 1 && c <= int(kColumns.size()) ? &kColumns[size_t(c - 1)] : nullptr;
}
