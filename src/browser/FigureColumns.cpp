/*
 * Maps grid columns 1 to 12 to the figures they show: each entry takes its value from a
 * GroupTotals, says how that value is written and which direction counts as better. Callers walk
 * the whole table or look up one column, then pass the value to text().
 */
#include "browser/FigureColumns.h"

#include "browser/NumberText.h"

#include <array>

namespace {

constexpr BetterWhen kUp = BetterWhen::Higher;
constexpr BetterWhen kDown = BetterWhen::Lower;

// clang-format off
const std::array<FigureColumn, 12> kColumns{{
    {1, [](const GroupTotals& t) { return t.clicks; }, -1, false, false, kUp},
    {2, [](const GroupTotals& t) { return t.impressions; }, -1, false, false, kUp},
    {3, [](const GroupTotals& t) { return t.ctr(); }, 2, true, true, kUp},
    {4, [](const GroupTotals& t) { return t.avgCpc(); }, 2, false, true, kDown},
    {5, [](const GroupTotals& t) { return t.cost; }, 2, false, true, BetterWhen::Neither},
    {6, [](const GroupTotals& t) { return t.conv; }, -1, false, false, kUp},
    {7, [](const GroupTotals& t) { return t.convRate(); }, 2, true, true, kUp},
    {8, [](const GroupTotals& t) { return t.costPerConv(); }, 2, false, false, kDown},
    // A higher position number is a place further down the page.
    {9, [](const GroupTotals& t) { return t.avgPos(); }, 1, false, true, kDown},
    {10, [](const GroupTotals& t) { return t.convValue; }, 2, false, true, kUp},
    {11, [](const GroupTotals& t) { return t.roi(); }, 2, true, true, kUp},
    {12, [](const GroupTotals& t) { return t.transactions; }, -1, false, false, kUp},
}};
// clang-format on

} // namespace

QString FigureColumn::text(double v) const
{
    // A negative decimals marks a figure written plain; percent and leadingZero play no part then.
    if (decimals < 0)
        return NumberText::plain(v);
    return NumberText::finalForm(v, decimals, percent, leadingZero);
}

std::span<const FigureColumn> figureColumns()
{
    return kColumns;
}

const FigureColumn* figureColumn(int c)
{
    // Entry c sits at index c - 1, so the table must keep column order without gaps: 12 gives
    // index 11, 0 and 13 give null.
    return c >= 1 && c <= int(kColumns.size()) ? &kColumns[size_t(c - 1)] : nullptr;
}
