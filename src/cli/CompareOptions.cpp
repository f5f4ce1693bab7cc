/*
 * Reads --compare and fills a node's grid, either plain or set against another period. fillGrid
 * takes the value that comparison returns and works out the other period itself, so a caller
 * passes only its own days.
 */
#include "cli/CompareOptions.h"

#include "browser/ComparedStatistics.h"
#include "browser/NodeStatistics.h"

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
    // A missing option is read as the name "none" and takes the same path as a typed one; only an
    // unknown name fails.
    const auto c = comparisonFromName(options.value(u"--compare"_s, u"none"_s));
    if (!c)
        return Result<Comparison>::failure(u"--compare takes previous, year or none"_s);
    return Result<Comparison>::success(*c);
}

Result<Filled> fillGrid(StatGrid& grid, SQLite::Database& db, const NodeFilter& node,
                        const DateSpan& days, Comparison comparison, bool colours)
{
    Filled out;
    if (comparison == Comparison::None) {
        if (Status s = showNodeStatistics(grid, db, node, days.first, days.last, colours); !s)
            return Result<Filled>::failure(s.error);
        // other is still unset here, which tells the caller that nothing was compared.
        return Result<Filled>::success(out);
    }
    // Both ends of other are read just below, so it has to be set first.
    out.other = comparisonPeriod(days, comparison);
    auto figures = showComparedStatistics(grid, db, node, days.first, days.last, out.other->first,
                                          out.other->last, colours);
    if (!figures)
        return Result<Filled>::failure(figures.error());
    out.figures = figures.take();
    return Result<Filled>::success(out);
}

} // namespace CompareOptions
