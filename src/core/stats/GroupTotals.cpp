/*
 * Adds up records and derives the shown ratios from the sums when asked. Because a ratio is taken
 * from totals and not averaged over records, totals can be merged with add in any grouping first.
 */
#include "core/stats/GroupTotals.h"

#include "core/db/CarriedFigures.h"

void GroupTotals::add(const GroupTotals& o)
{
    clicks += o.clicks;
    impressions += o.impressions;
    cost += o.cost;
    conv += o.conv;
    convValue += o.convValue;
    transactions += o.transactions;
    posWeighted += o.posWeighted;
    posImpressions += o.posImpressions;
    posSum += o.posSum;
    posCount += o.posCount;
    cpcCount += o.cpcCount;
    // Bits are joined, so a figure counts as carried once one of the merged parts had it.
    carried |= o.carried;
}

bool GroupTotals::carries(int need) const
{
    return CarriedFigures::known(carried, need);
}

double GroupTotals::ctr() const
{
    return impressions != 0 ? clicks / impressions * 100 : 0;
}

double GroupTotals::avgCpc() const
{
    return clicks != 0 ? cost / clicks : 0;
}

double GroupTotals::convRate() const
{
    return clicks != 0 ? conv / clicks * 100 : 0;
}

double GroupTotals::costPerConv() const
{
    return conv != 0 ? cost / conv : 0;
}

double GroupTotals::avgPos() const
{
    // Position 1 with 300 impressions and position 3 with 100 give (300 + 300) / 400 = 1.5, where
    // the plain mean would be 2.
    if (posImpressions != 0)
        return posWeighted / posImpressions;
    return posCount > 0 ? posSum / double(posCount) : 0;
}

double GroupTotals::roi() const
{
    return cost != 0 ? convValue / cost * 100 - 100 : 0;
}
