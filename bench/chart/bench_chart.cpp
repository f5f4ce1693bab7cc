/*
 * Measures how long chart points take to compute and a chart takes to draw, and sets the root
 * chart against plain SUM statements over the same dates. The date range is read from the database
 * first, because the aggregates bind it and the chart calls use it. The root chart and its rivals
 * are then timed in turn within one loop, giving the floor that later ratios divide by. After that
 * come the drawing, the remaining metrics and a single keyword over one month.
 */
#include "BenchDatabase.h"
#include "BenchUtil.h"

#include "core/chart/ChartMetric.h"
#include "core/chart/ChartPoints.h"
#include "core/db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "core/chart/ChartPicture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

// Times the chart of the root over "All" by days and of one keyword over a month on the
// 1,000,000-line benchmark database, against one aggregate over the whole range.
// Usage: bench_chart [DATABASE]  (a missing DATABASE is generated; an existing one is reused)
int main(int argc, char** argv)
{
    // Qt reads the variable when the application object is constructed, so it has to be set before
    // that. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Declared before the connection and so destroyed after it: the file is closed before its
    // directory is removed. Without an argument, each run therefore generates its database anew.
    QTemporaryDir tmp;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.filePath(u"bench.vtr"_s);
    if (!QFileInfo::exists(path)) {
        const double ms = timeMs([&] { generateBenchDatabase(path); });
        printFigure("generate 1,000,000 lines", ms / 1000, "s");
    }
    auto opened = openDatabaseFile(path);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
        return 1;
    }
    SQLite::Database& db = *opened.value();
    constexpr int runs = 5;

    const DateSpan all = allRange(db, {}).value();
    const std::string first = all.first.toString(Qt::ISODate).toStdString();
    const std::string last = all.last.toString(Qt::ISODate).toStdString();
    // Times one run, preparation included. The SQL must have exactly two parameters, the first and
    // the last day.
    auto aggregate = [&](const char* sql) {
        return timeMs([&] {
            SQLite::Statement st(db, sql);
            st.bind(1, first);
            st.bind(2, last);
            st.executeStep();
        });
    };
    // The range lookup is inside the timed part, so the figure covers both steps. Aborting on an
    // error or an empty chart keeps a failed call from passing as a very fast one.
    auto rootAllOnce = [&](int metric) {
        return timeMs([&] {
            const DateSpan span = allRange(db, {}).value();
            const auto r = chartPoints(db, NodeFilter::root(), span.first, span.last,
                                       ChartGrouping::Days, metric);
            if (!r || r.value().bars.empty())
                std::abort();
        });
    };
    // The time returned by rootAllOnce is dropped here; bestOfMs measures around the call instead.
    auto rootAll = [&](int metric) { return bestOfMs(runs, [&] { rootAllOnce(metric); }); };

    // The floor is the faster plan for one aggregate over the range's days; the runs alternate
    // with the chart's so that both see the same load.
    const double byIndexMs =
        std::min(aggregate("SELECT sum(cost) FROM tblGoogleDays WHERE GoogleDate BETWEEN ? AND ?"),
                 aggregate("SELECT sum(cost) FROM tblGoogleDays WHERE GoogleDate BETWEEN ? AND ?"));
    // The start values exceed any real time, so the first round replaces them. The loop makes 2 *
    // 5 = 10 rounds.
    double byScanMs = 1e300, unfilteredMs = 1e300, rootMs = 1e300;
    for (int r = 0; r < 2 * runs; ++r) {
        byScanMs = std::min(byScanMs, aggregate("SELECT sum(cost) FROM tblGoogleDays "
                                                "WHERE +GoogleDate BETWEEN ? AND ?"));
        // The condition compares the two bound dates with each other, not with a column. As the
        // first day sorts before the last, it holds for every line, and the statement still takes
        // the two parameters that aggregate binds.
        unfilteredMs =
            std::min(unfilteredMs, aggregate("SELECT sum(cost) FROM tblGoogleDays WHERE ? < ?"));
        rootMs = std::min(rootMs, rootAllOnce(0));
    }
    const double floorMs = std::min(byIndexMs, byScanMs);
    printFigure("one aggregate over the range, date index", byIndexMs, "ms");
    printFigure("one aggregate over the range, table scan", byScanMs, "ms");
    printFigure("floor (the faster of the two)", floorMs, "ms");
    printFigure("one aggregate without any date condition", unfilteredMs, "ms");

    const ChartData shape =
        chartPoints(db, NodeFilter::root(), all.first, all.last, ChartGrouping::Days, 0).value();
    std::printf("root over All: %s, step %d, %zu bars\n", qPrintable(chartUnitName(shape.unit)),
                shape.step, shape.bars.size());
    printFigure("root over All by days (Average Cost Per Click)", rootMs, "ms");
    printFigure("  ratio to the floor (goal <= 2)", rootMs / floorMs, "x");
    printFigure("  ratio to the aggregate without date condition", rootMs / unfilteredMs, "x");
    // Each run builds the picture object and renders it; the points are computed beforehand and
    // stay out of the figure.
    const double drawMs = bestOfMs(runs, [&] { ChartPicture(shape, {}, QSize(680, 300)).image(); });
    printFigure("  painting its 73 bars into a 680 x 300 picture", drawMs, "ms");
    double worst = 0;
    // Metric 0 already has its figure in rootMs, so the loop starts at 1. The worst ratio is
    // tracked against the same floor: 60 ms over a floor of 40 ms would count as 1.5.
    for (int m = 1; m < kChartMetricCount; ++m) {
        const double ms = rootAll(m);
        worst = std::max(worst, ms / floorMs);
        // The joined string is a temporary that lives until the end of the full statement, long
        // enough for printFigure to read the pointer.
        printFigure(qPrintable(u"  root over All, "_s + QLatin1StringView(chartMetric(m).name)), ms,
                    "ms");
    }
    printFigure("  worst metric's ratio to the floor", worst, "x");

    const NodeFilter keyword = NodeFilter::root()
                                   .child(1, u"Campaign 7"_s)
                                   .child(2, u"Group 3"_s)
                                   .child(3, u"Search Only"_s)
                                   .child(4, u"keyword 12"_s);
    // Unlike the loop for the root, this one includes metric 0, so the slowest time covers all
    // metrics.
    double keywordWorst = 0;
    for (int m = 0; m < kChartMetricCount; ++m) {
        keywordWorst = std::max(keywordWorst, bestOfMs(runs, [&] {
                                    chartPoints(db, keyword, QDate(2007, 3, 1), QDate(2007, 3, 31),
                                                ChartGrouping::Days, m);
                                }));
    }
    const double keywordMs = bestOfMs(runs, [&] {
        chartPoints(db, keyword, QDate(2007, 3, 1), QDate(2007, 3, 31), ChartGrouping::Days, 0);
    });
    printFigure("keyword over March by days (goal < 30)", keywordMs, "ms");
    printFigure("  slowest metric of the keyword", keywordWorst, "ms");
    printFigure("peak memory", peakRssMiB(), "MiB");
    return 0;
}
