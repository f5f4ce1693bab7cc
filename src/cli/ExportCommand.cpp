/*
 * Runs the export subcommand, which writes a node's report as HTML with its picture, as PDF, or as
 * both in one run. request checks the options and gathers them in an ExportRequest before the
 * database is opened. run then sets up a BrowseState from it, and reportInput draws from that
 * state the one input that both writers share. The PDF is written first; the HTML follows if --out
 * was given as well.
 */
#include "cli/ChartOptions.h"
#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/CompareOptions.h"
#include "cli/NodeOptions.h"
#include "core/chart/ChartPicture.h"
#include "core/chart/Clock.h"
#include "core/chart/TrendChart.h"
#include "core/report/PdfExport.h"
#include "core/report/ReportChartSize.h"
#include "core/report/ReportWriter.h"
#include "core/report/saveJPEG.h"
#include "core/settings/Preferences.h"
#include "core/stats/BrowseState.h"

#include <SQLiteCpp/Database.h>

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

Cli::Usage exportUsage()
{
    Cli::Usage u{
        u"export"_s,
        u"ventarel-cli export --db FILE [NODE] RANGE (--out REPORT.html | --pdf FILE)\n"
        "         [--metric NAME] [--group days|weeks|months] [--no-graph] [--no-details]\n"
        "         [--no-date] [--no-footer] [--color] [--compare previous|year]"_s,
        u"Writes the HTML report of a tree node as the main window exports it, with the\n"
        "chart saved as graph.jpg beside the report. The chart shows Average Cost Per Click\n"
        "by days unless --metric and --group choose otherwise, as the window starts.\n"
        "With --pdf, writes the pages that printing the report prints, on the paper set up\n"
        "in the window's page set-up (A4 standing unless a wide table keeps whole lying)."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to report on."_s}},
        false,
        u"0 written, 1 written but the picture failed, or the output could not be\n"
        "written, 2 refused, 64 a wrong command line."_s,
    };
    u.options << NodeOptions::usageOptions()
              << Cli::OptionSpec{u"--out"_s, u"FILE"_s,
                                 u"The report to write; an existing file is replaced."_s}
              << Cli::OptionSpec{u"--pdf"_s, u"FILE"_s,
                                 u"The printed pages to write as PDF; an existing file is "
                                 "replaced."_s}
              << ChartOptions::usageOptions()
              << Cli::OptionSpec{u"--no-graph"_s, QString(), u"Leave out the chart."_s}
              << Cli::OptionSpec{u"--no-details"_s, QString(), u"Leave out the statistics table."_s}
              << Cli::OptionSpec{u"--no-date"_s, QString(), u"Leave out the creation line."_s}
              << Cli::OptionSpec{u"--no-footer"_s, QString(), u"Leave out the footer."_s}
              << Cli::OptionSpec{u"--color"_s,
                                 QString(),
                                 u"Colour coding on in the grid, red figures marked."_s,
                                 {u"--colors"_s}}
              << CompareOptions::usageOption() << Cli::quietOption();
    return u;
}

// The checked command line. Once request succeeds, at least one of out and pdf is not empty, and
// run relies on that.
struct ExportRequest
{
    QString db;
    QString out;
    QString pdf;
    NodeFilter node;
    NodeOptions::Range range;
    ChartOptions::Choice chart;
    // Which parts of the report are wanted; passed to both writers beside the input.
    ReportOptions sections;
    bool color = false;
    Comparison comparison = Comparison::None;
};

Result<ExportRequest> request(const Cli::ParsedOptions& o, const Cli::Usage& usage)
{
    auto fail = [](const QString& why) { return Result<ExportRequest>::failure(why); };
    ExportRequest r;
    // Either target is enough. With --pdf given, --out may be missing; with neither, the message
    // asks for --out.
    const QString wanted = o.has(u"--pdf"_s) ? u"--pdf"_s : u"--out"_s;
    if (const QString missing = Cli::missingOption(o, usage, {u"--db"_s, wanted});
        !missing.isEmpty())
        return fail(missing);
    r.db = o.value(u"--db"_s);
    r.out = o.value(u"--out"_s).trimmed();
    // The name is trimmed first, so one made only of spaces is refused too. has() is asked because
    // an empty out is in order when only --pdf is given.
    if (o.has(u"--out"_s) && r.out.isEmpty())
        return fail(u"the option '--out FILE' needs a file name"_s);
    r.pdf = o.value(u"--pdf"_s).trimmed();
    if (o.has(u"--pdf"_s) && r.pdf.isEmpty())
        return fail(u"the option '--pdf FILE' needs a file name"_s);
    auto asked = NodeOptions::choice(o, Clock::now());
    if (!asked)
        return fail(asked.error());
    r.node = asked.value().node;
    r.range = asked.value().range;
    // Unlike the chart command, export does not demand --metric and --group: without them the
    // Choice keeps metric 0 by days.
    auto chart = ChartOptions::choice(o);
    if (!chart)
        return fail(chart.error());
    r.chart = chart.value();
    // These options switch parts off, so a part is in the report unless its option is given.
    r.sections.graph = !o.has(u"--no-graph"_s);
    r.sections.details = !o.has(u"--no-details"_s);
    r.sections.dateTime = !o.has(u"--no-date"_s);
    r.sections.footer = !o.has(u"--no-footer"_s);
    r.color = o.has(u"--color"_s);
    const auto comparison = CompareOptions::comparison(o);
    if (!comparison)
        return fail(comparison.error());
    r.comparison = comparison.value();
    // Asking for a comparison is asking for its table ("Insert Comparison").
    r.sections.comparison = r.comparison != Comparison::None;
    return Result<ExportRequest>::success(r);
}

// What the window holds when it exports: the grid of the node, its dates and its chart.
Result<ReportInput> reportInput(BrowseState& state, const ExportRequest& r)
{
    // The range has to be in place before the grid and the chart are asked for, as the state works
    // both out for the dates it holds.
    if (const Status s = NodeOptions::showRange(state, r.range); !s)
        return Result<ReportInput>::failure(u"its dates could not be read: "_s + s.error);
    auto in = state.reportInput(r.color, r.sections.graph);
    if (!in)
        return in;
    // With --no-graph the chart is neither worked out nor painted, so a chart that cannot be drawn
    // does not stop such an export.
    if (r.sections.graph) {
        auto chart = state.chart();
        if (!chart)
            return Result<ReportInput>::failure(u"the chart could not be drawn: "_s +
                                                chart.error());
        // The other period's bars too, as the window's export draws them.
        const ChartPicture picture(
            chart.value().data,
            TrendChart::OtherPeriod{chart.value().otherCaption, chart.value().otherBars},
            reportChartSize(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
        in.value().chart = picture.image();
    }
    // Filled in even with --no-footer; whether a footer is wanted travels separately in the
    // sections.
    in.value().footerUrl = Preferences().footerAddress();
    return in;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = exportUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    auto req = request(o, usage);
    if (!req)
        return Cli::usageError(err, usage, req.error());
    // A reference into req, which therefore has to stay alive and unchanged until run returns.
    const ExportRequest& r = req.value();

    // With --quiet, openNode is told so too, and the period note further down is left out.
    // Failures are still printed.
    auto opened = NodeOptions::openNode(r.db, r.node, o.has(u"--quiet"_s));
    if (!opened)
        return Cli::fail(err, usage, opened.error(), Cli::kRefused);
    // The state works on the connection that opened owns, so it has to be declared after opened
    // and be destroyed before it.
    BrowseState state;
    state.setDatabase(opened.value().db.get());
    // The node comes from opened, not from the request: it is the one openNode handed back for
    // this database.
    state.setNode(opened.value().node);
    state.setComparison(r.comparison);
    state.setMetric(r.chart.metric);
    state.setGrouping(r.chart.grouping);
    // The comparison, metric and grouping are set by now; a change made after this call would not
    // reach the input already gathered.
    auto in = reportInput(state, r);
    if (!in)
        return Cli::fail(err, usage, r.db + u": "_s + in.error(), Cli::kRefused);
    if (!o.has(u"--quiet"_s))
        NodeOptions::writePeriodNote(err, state);
    // A failed PDF returns before the HTML is begun, so when both are asked for, neither the
    // report nor its picture is written then.
    if (!r.pdf.isEmpty()) {
        const Status printed =
            PdfExport::exportPdf(r.pdf, r.color, in.value(), r.sections, Preferences().pageSetup());
        if (!printed)
            return Cli::fail(err, usage, printed.error, Cli::kRefused);
        // An empty out can only mean that --pdf was given alone, so the work is done.
        if (r.out.isEmpty())
            return Cli::kOk;
    }
    const ExportResult written = doExport(r.out, r.color, in.value(), r.sections);
    // The report is checked before its picture because the statuses differ: without a report the
    // export is refused with 2, while a report that lacks only graph.jpg gives kPartial, 1.
    if (!written.report)
        return Cli::fail(err, usage, written.report.error, Cli::kRefused);
    if (!written.graphSaved)
        return Cli::fail(
            err, usage,
            u"the report was written, but not its picture graph.jpg:\n"_s +
                jpegErrorBoxText(written.graphErrorNumber, written.graphErrorDescription),
            Cli::kPartial);
    return Cli::kOk;
}

// The final true is rendersCharts. reportInput asks for the primary screen's resolution and paints
// an image, which needs a QGuiApplication.
const Cli::Register reg({"export", "write the HTML report or the printed pages of a tree node",
                         &run, true});

} // namespace
