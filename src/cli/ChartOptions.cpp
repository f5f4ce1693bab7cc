/*
 * Turns the texts of --metric and --group into a Choice and supplies the help entries for both.
 * Names are resolved to an index or enum value here, and a failure carries a full message listing
 * the accepted names, ready for the command to print.
 */
#include "cli/ChartOptions.h"

#include "core/chart/ChartMetric.h"

using namespace Qt::StringLiterals;

namespace ChartOptions {

namespace {

Result<ChartGrouping> groupingFrom(const QString& text)
{
    const QStringList names{u"days"_s, u"weeks"_s, u"months"_s};
    // The position in names becomes the enum's value, so the list has to keep the order of
    // ChartGrouping. Case does not matter: "Weeks" gives 1.
    const int i = int(names.indexOf(text.toLower()));
    if (i < 0)
        return Result<ChartGrouping>::failure(
            u"--group is one of days, weeks, months, not '%1'."_s.arg(text));
    return Result<ChartGrouping>::success(ChartGrouping(i));
}

Result<int> metricFrom(const QString& text)
{
    const auto metric = chartMetricIndex(text);
    if (!metric)
        return Result<int>::failure(u"Unknown metric '%1'; the metrics are: %2."_s.arg(
            text, chartMetricNames().join(u", "_s)));
    return Result<int>::success(*metric);
}

// The metric names, a few to a line.
QString metricLines()
{
    const QStringList names = chartMetricNames();
    QStringList lines;
    // Ten names would make lines of four, four and two, as mid stops at the end of the list.
    for (qsizetype i = 0; i < names.size(); i += 4)
        lines << names.mid(i, 4).join(u", "_s);
    return lines.join(u",\n"_s) + u'.';
}

} // namespace

QList<Cli::OptionSpec> usageOptions()
{
    return {
        {u"--metric"_s, u"NAME"_s, u"The charted metric, one of:\n"_s + metricLines()},
        {u"--group"_s, u"G"_s, u"One bar per days, weeks or months."_s},
    };
}

Result<Choice> choice(const Cli::ParsedOptions& options, const Choice& fallback)
{
    Choice c = fallback;
    // An option given with an empty value, as in "--metric=", still counts as given and is looked
    // up instead of taking the fallback.
    if (options.has(u"--metric"_s)) {
        const auto metric = metricFrom(options.value(u"--metric"_s));
        if (!metric)
            return Result<Choice>::failure(metric.error());
        c.metric = metric.value();
    }
    if (options.has(u"--group"_s)) {
        const auto grouping = groupingFrom(options.value(u"--group"_s));
        if (!grouping)
            return Result<Choice>::failure(grouping.error());
        c.grouping = grouping.value();
    }
    return Result<Choice>::success(c);
}

} // namespace ChartOptions
