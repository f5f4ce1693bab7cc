#pragma once

#include <QLatin1StringView>

#include <array>
#include <string>

// The figures a report may leave out, as the bits of a line's Carried mask: what a report did
// not declare is unknown, not 0. A sum's mask is the OR of its lines' masks.
namespace CarriedFigures {

enum Figure : int
{
    ConversionValue = 1,
    Position = 2,
    Conversions = 4,
    Transactions = 8,
    MaxCpc = 16,
    Budget = 32,
    // A keyword report needs only one figure: an overview card's download has no Impr.
    Impressions = 64,
    Clicks = 128,
    Cost = 256
};

// Every figure: the mask of lines stored before reports were told apart, and of lines written
// by other programs.
inline constexpr int kAll = ConversionValue | Position | Conversions | Transactions | MaxCpc |
                            Budget | Impressions | Clicks | Cost;

struct FigureSource
{
    Figure figure;
    QLatin1StringView column; // of tblGoogleDays
};

// Each figure with the column of tblGoogleDays that holds it.
const std::array<FigureSource, 9>& figureSources();

// The OR over a group of the masks in column, as an SQL aggregate.
std::string anyOf(const std::string& column);

// Whether a mask holds every figure of need (none needed is always known).
constexpr bool known(int carried, int need)
{
    return (carried & need) == need;
}

} // namespace CarriedFigures
