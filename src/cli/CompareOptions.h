#pragma once

#include "cli/CliOptions.h"
#include "core/chart/ComparisonPeriod.h"
#include "core/db/Result.h"

// --compare previous|year|none, for the commands that show a node's grid.
namespace CompareOptions {

Cli::OptionSpec usageOption();

// None when the option is not given.
Result<Comparison> comparison(const Cli::ParsedOptions& options);

} // namespace CompareOptions
