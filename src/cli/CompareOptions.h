#pragma once

#include "cli/CliOptions.h"
#include "cli/NodeOptions.h"
#include "core/chart/ComparisonPeriod.h"
#include "core/db/Result.h"
#include "core/stats/GridComparison.h"
#include "core/stats/NodeFilter.h"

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

// The node's grid over days as a click shows it, compared with the period before (or a year
// before) the range the window's pickers would show; without a comparison the plain grid.
Result<Filled> fillGrid(StatGrid& grid, SQLite::Database& db, const NodeFilter& node,
                        const NodeOptions::Range& range, const DateSpan& days,
                        Comparison comparison, bool colours);

} // namespace CompareOptions
