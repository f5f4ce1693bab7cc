#include "cli/CompareOptions.h"

using namespace Qt::StringLiterals;

namespace CompareOptions {

Cli::OptionSpec usageOption()
{
    return {u"--compare"_s, u"C"_s,
            u"previous (the same number of days before the range) or year\n"
            "(the same dates a year earlier): each figure X is followed by\n"
            "'X (other)' and 'X change'; none leaves it out."_s};
}

Result<Comparison> comparison(const Cli::ParsedOptions& options)
{
    const auto c = comparisonFromName(options.value(u"--compare"_s, u"none"_s));
    if (!c)
        return Result<Comparison>::failure(u"--compare takes previous, year or none"_s);
    return Result<Comparison>::success(*c);
}

} // namespace CompareOptions
