#include "cli/ChartOptions.h"

#include "chart/ChartMetric.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

QString chartUsage()
{
    return u"Usage: ventarel-cli chart --db FILE [--campaign C [--adgroup A [--network "
           "search|content [--keyword K [--kwtype T]]]]]\n"
           "         (--range this-week|last-week|this-month|last-month|all | --from YYYY-MM-DD "
           "--to YYYY-MM-DD)\n"
           "         --metric NAME --group days|weeks|months\n\n"
           "Prints the chart of one metric of a node: the unit and step, then one line per "
           "bar:\nlabel, first day, last day and value, separated by tabs.\n\nMetrics: "_s +
           chartMetricNames().join(u", "_s) + u"\n"_s;
}

namespace {

template <typename T> Result<T> fail(const QString& text)
{
    return Result<T>::failure(text);
}

Result<QDate> isoDate(const QString& option, const QString& text)
{
    const QDate d = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!d.isValid())
        return fail<QDate>(u"--%1 needs a date as YYYY-MM-DD, not '%2'."_s.arg(option, text));
    return Result<QDate>::success(d);
}

} // namespace

Result<ChartGrouping> chartGroupingFromName(const QString& text)
{
    const QStringList names{u"days"_s, u"weeks"_s, u"months"_s};
    const int i = int(names.indexOf(text.toLower()));
    if (i < 0)
        return fail<ChartGrouping>(u"--group is one of days, weeks, months, not '%1'."_s.arg(text));
    return Result<ChartGrouping>::success(ChartGrouping(i));
}

Result<int> chartMetricFromName(const QString& text)
{
    const auto metric = chartMetricIndex(text);
    if (!metric)
        return fail<int>(u"Unknown metric '%1'; the metrics are: %2."_s.arg(
            text, chartMetricNames().join(u", "_s)));
    return Result<int>::success(*metric);
}

Result<NodeFilter> nodeFromOptions(const QString& campaign, const QString& adgroup,
                                   const QString& network, const QString& keyword,
                                   const QString& kwType, const QStringList& given)
{
    const QStringList order{u"campaign"_s, u"adgroup"_s, u"network"_s, u"keyword"_s, u"kwtype"_s};
    const QStringList values{campaign, adgroup, network, keyword, kwType};
    NodeFilter node = NodeFilter::root();
    for (int level = 1; level <= 5; ++level) {
        const QString& name = order.at(level - 1);
        if (!given.contains(name))
            continue;
        if (node.level != level - 1)
            return fail<NodeFilter>(u"--%1 needs --%2."_s.arg(name, order.at(level - 2)));
        QString value = values.at(level - 1).trimmed();
        if (level == 3) {
            if (value.compare(u"search"_s, Qt::CaseInsensitive) == 0)
                value = networkValue(Network::Search);
            else if (value.compare(u"content"_s, Qt::CaseInsensitive) == 0)
                value = networkValue(Network::Content);
            else
                return fail<NodeFilter>(
                    u"--network is search or content, not '%1'."_s.arg(values.at(2)));
        }
        if (level == 4 && node.network != Network::Search)
            return fail<NodeFilter>(u"--keyword needs --network search: keywords are listed "
                                    "under the search side only."_s);
        node = node.child(level, value);
    }
    return Result<NodeFilter>::success(node);
}

Result<ChartOptions> parseChartOptions(const QStringList& args)
{
    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList valued{u"db"_s,      u"campaign"_s, u"adgroup"_s, u"network"_s,
                             u"keyword"_s, u"kwtype"_s,   u"range"_s,   u"from"_s,
                             u"to"_s,      u"metric"_s,   u"group"_s};
    for (const QString& name : valued)
        p.addOption(QCommandLineOption(name, QString(), u"value"_s));
    p.addOption(QCommandLineOption(QStringList{u"help"_s, u"h"_s}));
    if (!p.parse(QStringList{u"ventarel-cli chart"_s} + args))
        return fail<ChartOptions>(p.errorText() + u'.');
    if (!p.positionalArguments().isEmpty())
        return fail<ChartOptions>(u"Unexpected argument '%1'."_s.arg(p.positionalArguments()[0]));

    ChartOptions o;
    if (p.isSet(u"help"_s)) {
        o.help = true;
        return Result<ChartOptions>::success(o);
    }
    for (const char* required : {"db", "metric", "group"}) {
        if (!p.isSet(QLatin1StringView(required)))
            return fail<ChartOptions>(u"--%1 is required."_s.arg(QLatin1StringView(required)));
    }
    o.db = p.value(u"db"_s);

    const auto node =
        nodeFromOptions(p.value(u"campaign"_s), p.value(u"adgroup"_s), p.value(u"network"_s),
                        p.value(u"keyword"_s), p.value(u"kwtype"_s), p.optionNames());
    if (!node)
        return fail<ChartOptions>(node.error());
    o.node = node.value();

    const bool byPreset = p.isSet(u"range"_s);
    const bool byDates = p.isSet(u"from"_s) || p.isSet(u"to"_s);
    if (byPreset == byDates)
        return fail<ChartOptions>(u"Give either --range or both --from and --to."_s);
    if (byPreset) {
        o.preset = presetFromName(p.value(u"range"_s));
        if (!o.preset || *o.preset == RangePreset::Custom)
            return fail<ChartOptions>(u"--range is one of this-week, last-week, this-month, "
                                      "last-month, all, not '%1'."_s.arg(p.value(u"range"_s)));
    } else {
        if (!p.isSet(u"from"_s) || !p.isSet(u"to"_s))
            return fail<ChartOptions>(u"--from and --to go together."_s);
        const auto from = isoDate(u"from"_s, p.value(u"from"_s));
        const auto to = isoDate(u"to"_s, p.value(u"to"_s));
        if (!from || !to)
            return fail<ChartOptions>(from ? to.error() : from.error());
        o.from = from.value();
        o.to = to.value();
    }

    const auto metric = chartMetricFromName(p.value(u"metric"_s));
    if (!metric)
        return fail<ChartOptions>(metric.error());
    o.metric = metric.value();
    const auto grouping = chartGroupingFromName(p.value(u"group"_s));
    if (!grouping)
        return fail<ChartOptions>(grouping.error());
    o.grouping = grouping.value();
    return Result<ChartOptions>::success(o);
}
