/*
 * Runs the chart subcommand: it reads the options, opens the node's database, has a BrowseState
 * work out the chart and prints its bars as tab-separated text or as JSON. The same chart data
 * then goes into the PNG or SVG picture if one is asked for. Mistakes on the command line end the
 * run before the database is opened. The bars go to out, while problems and notes go to err, so
 * the output can be piped on.
 */
#include "cli/ChartOptions.h"
#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/JsonOutput.h"
#include "cli/NodeOptions.h"
#include "core/chart/ChartPicture.h"
#include "core/chart/ChartPoints.h"
#include "core/chart/Clock.h"
#include "core/report/ReportChartSize.h"
#include "core/stats/BrowseState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

Cli::Usage chartUsage()
{
    Cli::Usage u{
        u"chart"_s,
        u"ventarel-cli chart --db FILE [NODE] RANGE --metric NAME --group days|weeks|months\n"
        "                  [--format text|json] [--png FILE] [--svg FILE]"_s,
        u"Prints the chart of one metric of a node: the unit and step, then one line per bar:\n"
        "label, first day, last day and value, separated by tabs. json gives the same as\n"
        "one object: metric, unit, step and the bars. --png and --svg also save the\n"
        "chart's picture as the report shows it."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to read."_s}},
    };
    // parseOptions refuses a name that is not in this list, so an option that run or savePictures
    // reads has to be added here too.
    u.options << NodeOptions::usageOptions() << ChartOptions::usageOptions()
              << Cli::OptionSpec{u"--format"_s, u"F"_s, u"text (the default) or json."_s}
              << Cli::OptionSpec{u"--png"_s, u"FILE"_s, u"Save the picture as PNG."_s}
              << Cli::OptionSpec{u"--svg"_s, u"FILE"_s, u"Save the picture as SVG."_s};
    u.exitStatus = u"0 printed, 1 the output could not be written, 2 the database or the\n"
                   "node refused or a picture could not be saved, 64 a wrong command line."_s;
    return u;
}

// The value goes out as it is held, without the rounding to two decimals that printChart applies.
QJsonObject chartJson(const ChartData& d)
{
    QJsonArray bars;
    for (const ChartBar& b : d.bars)
        bars.append(QJsonObject{{u"label"_s, b.label},
                                {u"first"_s, b.first.toString(Qt::ISODate)},
                                {u"last"_s, b.last.toString(Qt::ISODate)},
                                {u"value"_s, b.value}});
    return {{u"metric"_s, d.metric},
            {u"unit"_s, chartUnitName(d.unit)},
            {u"step"_s, d.step},
            {u"bars"_s, bars}};
}

// One heading line, then four tab-separated fields per bar. A value of 3.14159 prints as 3.14,
// with a point as decimal sign in any locale.
void printChart(const ChartData& d, QTextStream& out)
{
    out << "unit: " << chartUnitName(d.unit) << ", step: " << d.step << '\n';
    for (const ChartBar& b : d.bars)
        out << b.label << '\t' << b.first.toString(Qt::ISODate) << '\t'
            << b.last.toString(Qt::ISODate) << '\t' << QString::number(b.value, 'f', 2) << '\n';
}

// The pictures asked for by --png and --svg, at the size of the report's chart.
Status savePictures(const Cli::ParsedOptions& o, const BrowseState::Chart& chart)
{
    // The picture is set up before the options are looked at, so each run that gets here needs a
    // primary screen, even without --png or --svg.
    const ChartPicture picture(
        chart.data, TrendChart::OtherPeriod{chart.otherCaption, chart.otherBars},
        reportChartSize(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    for (const auto& [option, format] : {std::pair{u"--png"_s, ChartPicture::FileFormat::Png},
                                         std::pair{u"--svg"_s, ChartPicture::FileFormat::Svg}}) {
        if (!o.has(option))
            continue;
        // The first failure ends the loop: when both files are asked for and the PNG fails, the
        // SVG is not tried.
        if (const Status s = picture.save(o.value(option), format); !s)
            return s;
    }
    return Status::success();
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = chartUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    // --metric and --group are demanded here because ChartOptions::choice would otherwise fill
    // them in from its fallback without a word.
    if (const QString missing =
            Cli::missingOption(o, usage, {u"--db"_s, u"--metric"_s, u"--group"_s});
        !missing.isEmpty())
        return Cli::usageError(err, usage, missing);
    const auto asked = NodeOptions::choice(o, Clock::now());
    if (!asked)
        return Cli::usageError(err, usage, asked.error());
    const auto choice = ChartOptions::choice(o);
    if (!choice)
        return Cli::usageError(err, usage, choice.error());
    // wanted returns only whether JSON is chosen; a refused format shows solely as a text in
    // wrongFormat, so that has to be checked before json is used.
    QString wrongFormat;
    const bool json =
        JsonOutput::wanted(o.value(u"--format"_s, u"text"_s), {u"text"_s, u"json"_s}, wrongFormat);
    if (!wrongFormat.isEmpty())
        return Cli::usageError(err, usage, wrongFormat);

    const QString dbPath = o.value(u"--db"_s);
    // An unknown node is an error, as for stats and export, not an empty chart.
    auto opened = NodeOptions::openNode(dbPath, asked.value().node);
    if (!opened)
        return Cli::fail(err, usage, opened.error(), Cli::kRefused);
    // The state gets a bare pointer to the connection that opened owns. opened is declared first
    // and so destroyed last, an order that has to stay.
    BrowseState state;
    state.setDatabase(opened.value().db.get());
    state.setNode(opened.value().node);
    state.setMetric(choice.value().metric);
    state.setGrouping(choice.value().grouping);
    // The range follows the database and the node, since settling it can mean reading dates from
    // the file, which is also why this step can fail.
    if (const Status s = NodeOptions::showRange(state, asked.value().range); !s)
        return Cli::fail(err, usage,
                         u"the dates of %1 could not be read: %2"_s.arg(dbPath, s.error),
                         Cli::kRefused);
    const auto chart = state.chart();
    if (!chart)
        return Cli::fail(err, usage,
                         u"the chart could not be drawn from %1: %2"_s.arg(dbPath, chart.error()),
                         Cli::kRefused);
    if (json)
        JsonOutput::write(out, chartJson(chart.value().data));
    else
        printChart(chart.value().data, out);
    // The bars are already printed at this point, so a picture that cannot be saved gives kRefused
    // along with complete output.
    if (const Status s = savePictures(o, chart.value()); !s)
        return Cli::fail(err, usage, s.error, Cli::kRefused);
    // A note that could not be obtained is passed over and leaves the exit status at kOk.
    if (const auto note = state.chartNote(); note && !note.value().isEmpty())
        err << note.value() << Qt::endl;
    NodeOptions::writePeriodNote(err, state);
    return Cli::kOk;
}

// Constructed during static initialisation, so the command registers without being named
// elsewhere. The last field is rendersCharts: savePictures needs the QGuiApplication it asks for.
const Cli::Register reg({"chart", "print the bars of a metric's trend chart", &run, true});

} // namespace
