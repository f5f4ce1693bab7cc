#pragma once

#include "cli/CliOptions.h"
#include "core/chart/ChartPeriods.h"
#include "core/db/Result.h"

#include <QList>

// The chart's own options, --metric NAME and --group days|weeks|months, for every command that
// draws one.
namespace ChartOptions {

struct Choice
{
    int metric = 0; // "Average Cost Per Click", as the window starts
    ChartGrouping grouping = ChartGrouping::Days;
};

QList<Cli::OptionSpec> usageOptions();

// The options' choice, each option not given keeping the fallback's; a failure names the option.
Result<Choice> choice(const Cli::ParsedOptions& options, const Choice& fallback = {});

} // namespace ChartOptions
