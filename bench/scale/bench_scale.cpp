// Ten million lines: the import of random-order reports into one file, then every click the
// window and the CLI make, each against the plain query over the lines in the same run.
// Usage: bench_scale FOLDER [LINES]. FOLDER keeps the database (bench-scale.vtr) between runs:
// when it is there already its import is not measured again.
// bench_scale --write-report FILE FIRST UNIQUE writes one of its reports, to profile an import.
#include "BenchUtil.h"
#include "support/ReportGenerator.h"

#include "core/chart/ChartMetric.h"
#include "core/chart/ChartPoints.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/import/ReportReader.h"
#include "core/stats/NavTree.h"
#include "core/stats/NodeStatistics.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int64_t kChunk = 1'000'000; // unique lines per report
constexpr int kYears = 5;

// The caller asks for unique lines, so the total must also hold the repeats. For 1,000,000 unique
// lines it is 1,000,000 + 999,999 / 9 = 1,111,111, of which 111,111 are repeats. Subtracting one
// first keeps a repeat from being the last line: 9 unique lines give a report of 9, and 10 give
// one of 11.
ReportShape shapeOf(int64_t firstLine, int64_t unique)
{
    ReportShape s;
    s.campaigns = 50;
    s.adgroups = 20;
    s.keywords = 50;
    s.randomYears = kYears;
    s.firstLine = firstLine;
    s.repeatEvery = 10;
    s.lines = unique + (unique - 1) / 9; // every tenth line a repeat
    return s;
}

// Imports the unique lines firstLine .. firstLine + unique - 1 as one report; the import's
// wall-clock milliseconds (the report's writing excluded), or a negative value on failure.
double importChunk(SQLite::Database& db, const QString& folder, int64_t firstLine, int64_t unique)
{
    const QString report = folder + u"/chunk.xml"_s;
    const GeneratedReport g = generateReport(report, shapeOf(firstLine, unique));
    // The check after the import compares the stored count with unique, which only means something
    // when the report really holds that many.
    if (g.uniqueLines != unique) {
        std::fprintf(stderr, "report of %lld unique lines instead of %lld\n",
                     (long long)g.uniqueLines, (long long)unique);
        return -1;
    }
    ImportResult r;
    // Opening the report counts as part of the import's time; generating it above and deleting it
    // below do not.
    const double ms = timeMs([&] {
        ReportReader reader(report);
        if (reader.open())
            r = reader.importRows(db);
    });
    // Deleted before the result is looked at, so that a failed import does not leave the big
    // report in the folder.
    QFile::remove(report);
    // The count must match exactly: the repeats inside the report must not be stored twice, and
    // none of its lines may be in the database from an earlier chunk.
    if (!r.ok() || r.stored != unique) {
        std::fprintf(stderr, "stored %lld of %lld lines: %s\n", (long long)r.stored,
                     (long long)unique, qPrintable(r.error));
        return -1;
    }
    return ms;
}

// Starts from an empty database even when a file of that name is left from before. Returns a null
// pointer when the file cannot be created or opened.
DatabasePtr fresh(const QString& path)
{
    QFile::remove(path);
    if (!createDatabaseFile(path))
        return {};
    auto r = openDatabaseFile(path);
    return r ? r.take() : DatabasePtr();
}

// Bytes of the sum tables, from the engine's page statistics; -1 where it has none.
double rollupBytes(SQLite::Database& db)
{
    // The dbstat table exists only in an SQLite built with it; elsewhere the statement throws and
    // the size is reported as -1. The second pattern adds the automatic indexes of the sum tables,
    // which are stored under names of their own.
    try {
        return db
            .execAndGet("SELECT SUM(pgsize) FROM dbstat WHERE name LIKE 'tblRollup%' "
                        "OR name LIKE 'sqlite_autoindex_tblRollup%'")
            .getDouble();
    } catch (const SQLite::Exception&) {
        return -1;
    }
}

// Writes the figures as text for comparison, rounded as given here. Sums of doubles added up in a
// different order can differ in their last bits, so 12.34 and 12.3400000001 must count as the same
// cost. The order of the groups counts too: both queries have to return them alike.
QString totalsText(const std::vector<GroupTotals>& groups)
{
    QString t;
    for (const GroupTotals& g : groups)
        t += u"%1 %2 %3 %4 %5 %6|"_s.arg(g.group)
                 .arg(g.clicks, 0, 'f', 0)
                 .arg(g.cost, 0, 'f', 2)
                 .arg(g.convValue, 0, 'f', 2)
                 .arg(g.avgPos(), 0, 'f', 1)
                 .arg(g.cpcCount);
    return t;
}

struct Node
{
    const char* name;
    NodeFilter filter;
    QStringList cli; // the same node as options of ventarel-cli
};

// Counts differing figures and failed CLI runs, and decides the exit code. A missed goal is only
// printed as OVER GOAL and does not count.
int failures = 0;

// Takes the time of the measured way first and that of the plain query second. A plain time of 0
// means that none was measured, and the row then shows 0.0 ms and 0x.
void compareFigure(const char* what, double rollup, double plain, double goal)
{
    char name[160];
    std::snprintf(name, sizeof name, "%s", what);
    std::printf("%-58s %9.2f ms  (lines %9.1f ms, %7.0fx)%s\n", name, rollup, plain,
                rollup > 0 ? plain / rollup : 0.0, rollup < goal ? "" : "  OVER GOAL");
}

} // namespace

// Exits with 2 when the folder is not given, and with 1 when an import fails, the database cannot
// be used or a comparison fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--write-report") {
        const int64_t unique = std::stoll(argv[4]);
        return generateReport(QString::fromLocal8Bit(argv[2]), shapeOf(std::stoll(argv[3]), unique))
                           .uniqueLines == unique
                   ? 0
                   : 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_scale FOLDER [LINES]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Matters only when the database is still to be built; a file kept from an earlier run is
    // measured with whatever number of lines it has.
    const int64_t lines = argc > 2 ? std::stoll(argv[2]) : 10'000'000;
    QDir().mkpath(folder);
    const QString path = folder + u"/bench-scale.vtr"_s;

    // The import: a small file first, then the big one a report at a time.
    if (!QFileInfo::exists(path)) {
        // The import rate into this small file is the yardstick for the last report's rate into
        // the big one, and so shows how much a growing file slows the import.
        const int64_t small = 200'000;
        DatabasePtr s = fresh(folder + u"/bench-small.vtr"_s);
        const double smallMs = importChunk(*s, folder, 0, small);
        const double smallSize = QFileInfo(folder + u"/bench-small.vtr"_s).size();
        // The connection is closed before its file is deleted, as Windows does not delete a file
        // that SQLite holds open.
        s.reset();
        QFile::remove(folder + u"/bench-small.vtr"_s);
        if (smallMs < 0)
            return 1;
        std::printf("import of %lld lines into a new file: %.0f ms, %.0f lines/s, %.1f MiB\n",
                    (long long)small, smallMs, small / smallMs * 1000, smallSize / (1 << 20));

        // Built under another name and renamed once every report is in. A file under the final
        // name is therefore a finished import, and what a broken run leaves behind is removed by
        // fresh() in the next one.
        DatabasePtr db = fresh(path + u".part"_s);
        double totalMs = 0, lastRate = 0;
        for (int64_t first = 0; first < lines; first += kChunk) {
            // The last report takes what is left: 2,500,000 lines make two reports of 1,000,000
            // and one of 500,000.
            const int64_t n = std::min(kChunk, lines - first);
            const double ms = importChunk(*db, folder, first, n);
            if (ms < 0)
                return 1;
            totalMs += ms;
            lastRate = n / ms * 1000;
            std::printf("  lines %9lld to %9lld: %8.0f ms, %8.0f lines/s\n", (long long)first,
                        (long long)(first + n), ms, lastRate);
            std::fflush(stdout);
        }
        db.reset();
        QFile::rename(path + u".part"_s, path);
        std::printf("import of %lld lines: %.0f s, %.0f lines/s overall, %.0f lines/s for the "
                    "last report; the small file's rate / the last report's: %.2f (goal <= 1.5)\n",
                    (long long)lines, totalMs / 1000, lines / totalMs * 1000, lastRate,
                    (small / smallMs * 1000) / lastRate);
    }

    auto opened = openDatabaseFile(path);
    // A file kept from an earlier run passes the same check as one just imported.
    if (!opened || !Rollups::current(*opened.value())) {
        std::fprintf(stderr, "%s: not a database with current sums\n", qPrintable(path));
        return 1;
    }
    SQLite::Database& db = *opened.value();
    const double fileBytes = QFileInfo(path).size();
    const double sums = rollupBytes(db);
    // The ratio is the whole file over the file less its sums: 1300 MiB with 300 MiB of sums gives
    // 1300 / 1000 = 1.3, just at the goal.
    std::printf("file: %.1f MiB, of it the sums %.1f MiB: %.3f times the file without them "
                "(goal <= 1.3)\n",
                fileBytes / (1 << 20), sums / (1 << 20), fileBytes / (fileBytes - sums));

    // Each filter is a child of the one before, so they follow one path down to a match type. The
    // names must occur in the generated reports: two empty grids would compare as equal, and only
    // the row count in the output would show it.
    const QString campaign = u"Shoes & Boots"_s, adgroup = u"group 2-3"_s, keyword = u"boots 1"_s;
    const NodeFilter c = NodeFilter::root().child(1, campaign);
    const NodeFilter a = c.child(2, adgroup);
    const NodeFilter n = a.child(3, networkValue(Network::Search));
    const NodeFilter k = n.child(4, keyword);
    const NodeFilter t = k.child(5, u"Broad"_s);
    const Node nodes[] = {
        {"root", NodeFilter::root(), {}},
        {"campaign", c, {u"--campaign"_s, campaign}},
        {"ad group", a, {u"--campaign"_s, campaign, u"--adgroup"_s, adgroup}},
        {"search side",
         n,
         {u"--campaign"_s, campaign, u"--adgroup"_s, adgroup, u"--network"_s, u"search"_s}},
        {"keyword",
         k,
         {u"--campaign"_s, campaign, u"--adgroup"_s, adgroup, u"--network"_s, u"search"_s,
          u"--keyword"_s, keyword}},
        {"match type",
         t,
         {u"--campaign"_s, campaign, u"--adgroup"_s, adgroup, u"--network"_s, u"search"_s,
          u"--keyword"_s, keyword, u"--kwtype"_s, u"Broad"_s}},
    };
    const DateSpan all = allRange(db, {}).value();
    struct Range
    {
        const char* name;
        QDate start, end;
    };
    // The whole span, one full month, and a span that cuts into a month at both ends with 28 full
    // months between, March 2008 to June 2010.
    const Range ranges[] = {
        {"All", all.first, all.last},
        {"March 2009", QDate(2009, 3, 1), QDate(2009, 3, 31)},
        {"14 Feb 2008 to 19 Jul 2010", QDate(2008, 2, 14), QDate(2010, 7, 19)},
    };
    const int runs = 5;

    std::printf("\ngrids (goal < 50 ms each)\n");
    for (const Node& node : nodes) {
        for (const Range& r : ranges) {
            std::vector<GroupTotals> fromSums, fromLines;
            const double ms = bestOfMs(runs, [&] {
                fromSums = queryGroupTotals(db, node.filter, r.start, r.end).value();
            });
            // At the root no name narrows the plain query, so it is timed once there and as the
            // best of five below it.
            const double plain = bestOfMs(node.filter.level == 0 ? 1 : runs, [&] {
                fromLines = lineGroupTotals(db, node.filter, r.start, r.end).value();
            });
            // Compared outside the timed calls, so that formatting the text adds nothing to either
            // figure.
            if (totalsText(fromSums) != totalsText(fromLines)) {
                std::printf("DIFFERENT FIGURES: %s over %s\n", node.name, r.name);
                ++failures;
            }
            char what[120];
            std::snprintf(what, sizeof what, "%s over %s (%zu rows)", node.name, r.name,
                          fromSums.size());
            compareFigure(what, ms, plain, 50);
        }
    }

    std::printf("\ncharts of the root over All (goal < 50 ms each)\n");
    // Indexed by the same number that is cast to ChartGrouping, so the names must stay in the
    // order of that enum.
    const char* groupings[] = {"days", "weeks", "months"};
    for (int g = 0; g < 3; ++g) {
        for (int m = 0; m < kChartMetricCount; ++m) {
            ChartData fromSums, fromLines;
            const double ms = bestOfMs(runs, [&] {
                fromSums =
                    chartPoints(db, NodeFilter::root(), all.first, all.last, ChartGrouping(g), m)
                        .value();
            });
            // The plain query for every metric would take minutes; its time is a metric's.
            double plain = 0;
            // Only these two metrics have their bars checked against the lines; for the others
            // plain stays 0.
            if (m == 3 || m == 1) {
                plain = bestOfMs(1, [&] {
                    fromLines = chartPointsFromLines(db, NodeFilter::root(), all.first, all.last,
                                                     ChartGrouping(g), m)
                                    .value();
                });
                if (!(fromSums.bars == fromLines.bars)) {
                    std::printf("DIFFERENT BARS: %s by %s\n", chartMetric(m).name, groupings[g]);
                    ++failures;
                }
            }
            char what[120];
            std::snprintf(what, sizeof what, "%s by %s (%zu bars)", chartMetric(m).name,
                          groupings[g], fromSums.bars.size());
            compareFigure(what, ms, plain, 50);
        }
    }

    std::printf("\ntree and CLI\n");
    int treeNodes = 0;
    const double tree =
        bestOfMs(runs, [&] { treeNodes = openNavTree(db, u"bench"_s).value().size(); });
    // The yardstick for the tree: one query for the distinct paths over all lines. The empty loop
    // is needed because SQLite does its work while stepping, not when the statement is prepared.
    const double distinct = bestOfMs(1, [&] {
        SQLite::Statement q(db, "SELECT DISTINCT Campaign, Adgroup, KeyWord, kwType "
                                "FROM tblGoogleDays ORDER BY Campaign, Adgroup, KeyWord, kwType");
        while (q.executeStep()) {
        }
    });
    char what[120];
    std::snprintf(what, sizeof what, "tree as the window opens it, %d nodes (goal < 200 ms)",
                  treeNodes);
    compareFigure(what, tree, distinct, 200);

    // nodes[4] is the keyword node, which the label of the figure below names; a change to the
    // order of nodes has to keep the two together.
    const QStringList statsArgs =
        QStringList{u"stats"_s, u"--db"_s, path} + nodes[4].cli +
        QStringList{u"--from"_s, u"2009-03-01"_s, u"--to"_s, u"2009-03-31"_s};
    QString out;
    // Every run starts a new process, so the time includes the program's start and its opening of
    // the database. The output is overwritten each time and only the last is printed, while each
    // run with a nonzero exit code adds a failure.
    const double cli = bestOfMs(runs, [&] {
        QProcess p;
        p.start(QStringLiteral(VENTAREL_CLI), statsArgs);
        p.waitForFinished(120000);
        out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitCode() != 0)
            ++failures;
    });
    compareFigure("ventarel-cli stats of a keyword over March 2009 (goal < 50 ms)", cli, 0, 50);
    std::printf("%s", qPrintable(out));
    // The peak is that of this whole process, so a run that also built the database includes
    // generating and importing the reports.
    std::printf("\npeak memory: %.0f MiB; %d differences or failures\n", peakRssMiB(), failures);
    return failures == 0 ? 0 : 1;
}
