#pragma once

#include "browser/GridComparison.h"
#include "stats/NodeFilter.h"
#include "chart/ComparisonPeriod.h"
#include "cli/CliOptions.h"
#include "cli/NodeOptions.h"
#include "db/Result.h"

#include <optional>

class StatGrid;

// --compare previous|year|none, for the commands that show a node's grid.
namespace CompareOptions {

Cli::OptionSpec usageOption();

// None when the option is not given.
Result<Comparison> comparison(const Cli::ParsedOptions& options);

struct Filled
{
    GridComparison figures;        // empty without a comparison
    std::optional<DateSpan> other; // the period compared with
};

// The node's grid over days (NodeOptions::shownDays, as the window's pickers show them) as a
// click shows it, compared with the period before (or a year before); without a comparison the
// plain grid.
Result<Filled> fillGrid(StatGrid& grid, SQLite::Database& db, const NodeFilter& node,
                        const DateSpan& days, Comparison comparison, bool colours);

} // namespace CompareOptions
