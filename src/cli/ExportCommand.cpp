#include "app/WindowLayout.h"
#include "browser/GridLayout.h"
#include "browser/NavTree.h"
#include "browser/NodeStatistics.h"
#include "chart/ChartMetric.h"
#include "chart/ChartPoints.h"
#include "chart/Clock.h"
#include "chart/TrendChart.h"
#include "cli/ChartOptions.h"
#include "cli/Command.h"
#include "cli/NodeOptions.h"
#include "db/DatabaseFile.h"
#include "report/ReportWriter.h"
#include "report/saveJPEG.h"

#include <SQLiteCpp/Database.h>

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

void printHelp(QTextStream& s)
{
    s << "Usage: ventarel-cli export --db FILE [NODE] RANGE --out REPORT.html [--metric NAME]\n"
         "         [--group days|weeks|months] [--no-graph] [--no-details] [--no-date]\n"
         "         [--no-footer] [--color]\n\n"
         "Writes the HTML report of a tree node as the main window exports it, with the\n"
         "chart saved as graph.jpg beside the report.\n"
         "Exit status: 0 written, 1 written but the picture failed, 2 refused, 64 a wrong\n"
         "command line.\n\n"
      << "  --db FILE           the database to report on\n"
      << NodeOptions::usageText()
      << "  --out FILE          the report to write; an existing file is replaced\n"
         "  --metric NAME       the charted metric (default \"Average Cost Per Click\")\n"
         "  --group G           days (the default), weeks or months\n"
         "  --no-graph          leave out the chart\n"
         "  --no-details        leave out the statistics table\n"
         "  --no-date           leave out the creation line\n"
         "  --no-footer         leave out the footer\n"
         "  --color             colour coding on in the grid and red figures marked\n"
         "  --help              show this help\n";
}

// The chart view's size in a freshly opened main window on this screen.
QSize defaultChartSize()
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const TwipRect r = WindowLayout::defaultLayout().mscMain;
    return {qRound(WindowLayout::toPixels(r.width, dpi)),
            qRound(WindowLayout::toPixels(r.height, dpi))};
}

struct ExportRequest
{
    QString db;
    QString out;
    QString nodeKey;
    NodeOptions::DateSpan span;
    bool allDates = false; // --range all: the pickers show the table's first and last day
    int metric = 0;
    ChartGrouping grouping = ChartGrouping::Days;
    ReportOptions sections;
    bool color = false;
};

Result<ExportRequest> request(const NodeOptions::Options& o)
{
    auto fail = [](const QString& why) { return Result<ExportRequest>::failure(why); };
    ExportRequest r;
    if (!o.contains(u"--db"_s))
        return fail(u"--db FILE is required"_s);
    if (!o.contains(u"--out"_s) || o.value(u"--out"_s).trimmed().isEmpty())
        return fail(u"--out REPORT.html is required"_s);
    r.db = o.value(u"--db"_s);
    r.out = o.value(u"--out"_s).trimmed();
    auto key = NodeOptions::nodeKey(o);
    if (!key)
        return fail(key.error());
    r.nodeKey = key.value();
    auto span = NodeOptions::dateSpan(o, Clock::now());
    if (!span)
        return fail(span.error());
    r.span = span.value();
    r.allDates = o.value(u"--range"_s) == u"all"_s;
    auto metric = chartMetricFromName(o.value(u"--metric"_s, u"Average Cost Per Click"_s));
    if (!metric)
        return fail(metric.error());
    r.metric = metric.value();
    auto grouping = chartGroupingFromName(o.value(u"--group"_s, u"days"_s));
    if (!grouping)
        return fail(grouping.error());
    r.grouping = grouping.value();
    r.sections.graph = !o.contains(u"--no-graph"_s);
    r.sections.details = !o.contains(u"--no-details"_s);
    r.sections.dateTime = !o.contains(u"--no-date"_s);
    r.sections.footer = !o.contains(u"--no-footer"_s);
    r.color = o.contains(u"--color"_s);
    return Result<ExportRequest>::success(r);
}

// What the window holds when it exports: the grid of the node, its dates and its chart.
Result<ReportInput> reportInput(SQLite::Database& db, const NavNode& node, const ExportRequest& r)
{
    ReportInput in;
    in.node = node.filter;
    in.start = r.span.start;
    in.end = r.span.end;
    if (r.allDates) {
        const auto all = allRange(db, {r.span.start, r.span.end});
        if (!all)
            return Result<ReportInput>::failure(u"its dates could not be read: "_s + all.error());
        in.start = all.value().first;
        in.end = all.value().last;
    }
    GridLayout::initGrid(in.grid, r.color);
    if (Status s = showNodeStatistics(in.grid, db, in.node, in.start, in.end, r.color); !s)
        return Result<ReportInput>::failure(s.error);
    in.metric = QString::fromLatin1(chartMetric(r.metric).name);
    if (r.sections.graph) {
        auto chart = chartPoints(db, in.node, in.start, in.end, r.grouping, r.metric);
        if (!chart)
            return Result<ReportInput>::failure(u"the chart could not be drawn: "_s +
                                                chart.error());
        in.chart = TrendChart::render(chart.value(), defaultChartSize());
    }
    in.createdAt = Clock::now();
    return Result<ReportInput>::success(in);
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(u"--help"_s)) {
        printHelp(out);
        return Cli::kOk;
    }
    const QStringList valued = NodeOptions::valuedNames()
                               << u"--db"_s << u"--out"_s << u"--metric"_s << u"--group"_s;
    const QStringList flags{u"--no-graph"_s, u"--no-details"_s, u"--no-date"_s, u"--no-footer"_s,
                            u"--color"_s};
    auto usage = [&err](const QString& why) {
        err << "ventarel-cli export: " << why << "\n\n";
        printHelp(err);
        return Cli::kUsage;
    };
    auto options = NodeOptions::parse(args, valued, flags);
    if (!options)
        return usage(options.error());
    auto req = request(options.value());
    if (!req)
        return usage(req.error());
    const ExportRequest& r = req.value();

    auto db = openDatabaseFile(r.db);
    if (!db) {
        err << "ventarel-cli export: " << db.error() << '\n';
        return Cli::kRefused;
    }
    auto tree = buildNavTree(*db.value(), QString());
    if (!tree) {
        err << "ventarel-cli export: " << r.db << ": " << tree.error() << '\n';
        return Cli::kRefused;
    }
    const int node = tree.value().find(r.nodeKey);
    if (node < 0) {
        err << "ventarel-cli export: " << r.db << " has no node " << r.nodeKey.mid(2) << '\n';
        return Cli::kRefused;
    }
    auto in = reportInput(*db.value(), tree.value().node(node), r);
    if (!in) {
        err << "ventarel-cli export: " << r.db << ": " << in.error() << '\n';
        return Cli::kRefused;
    }
    const ExportResult written = doExport(r.out, r.color, in.value(), r.sections);
    if (!written.report) {
        err << "ventarel-cli export: " << written.report.error << '\n';
        return Cli::kRefused;
    }
    if (!written.graphSaved) {
        err << "ventarel-cli export: the report was written, but not its picture graph.jpg:\n"
            << jpegErrorBoxText(written.graphErrorNumber, written.graphErrorDescription) << '\n';
        return Cli::kPartial;
    }
    return Cli::kOk;
}

const Cli::Register reg({"export", "write the HTML report of a tree node", &run, true});

} // namespace
