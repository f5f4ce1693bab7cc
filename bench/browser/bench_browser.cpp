/*
 * Opens or first generates a database file, then times each measured operation five times and
 * keeps the fastest run. Every measurement uses the same open connection, and the bare SQL is
 * prepared inside the timed call, so its cost includes preparation. The floors are timed next to
 * the work they are compared with, and nothing is printed until all figures are in. The grid is
 * shared by the two node measurements, so its row count is read between them.
 */
#include "BenchDatabase.h"
#include "BenchUtil.h"

#include "core/db/DatabaseFile.h"
#include "core/stats/NavTree.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatGrid.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

// Times the tree build and two node clicks on the 1,000,000-line database against the bare
// queries they cannot beat. Usage: bench_browser [DATABASE] (generated when missing).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(u"bench-browser.vtr"_s);
    // A generated file stays in the temp directory, so a later run without an argument finds it
    // and starts measuring at once.
    if (!QFileInfo::exists(path)) {
        std::printf("generating %s ...\n", qPrintable(path));
        if (!generateBenchDatabase(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    auto opened = openDatabaseFile(path);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
        return 1;
    }
    // The reference points into opened, which owns the connection and has to live until the last
    // measurement.
    SQLite::Database& db = *opened.value();
    const int runs = 5;
    const QDate allStart(1989, 1, 1), allEnd(2032, 1, 1);
    const QDate monthStart(2007, 3, 1), monthEnd(2007, 3, 31);

    double distinctFloor = bestOfMs(runs, [&] {
        SQLite::Statement q(db, "SELECT DISTINCT Campaign, Adgroup, KeyWord, kwType "
                                "FROM tblGoogleDays ORDER BY Campaign, Adgroup, KeyWord, kwType");
        long n = 0;
        // SQLite produces rows on demand, so the loop must step to the end for the whole result to
        // be paid for; the count itself is dropped.
        while (q.executeStep())
            ++n;
    });
    int nodes = 0;
    // The tree as the window opens it: the root and its campaigns, the rest read when opened.
    double tree = bestOfMs(runs, [&] { nodes = openNavTree(db, u"bench"_s).value().size(); });

    double scanFloor = bestOfMs(runs, [&] {
        SQLite::Statement q(db, "SELECT COUNT(*), SUM(Clicks) FROM tblGoogleDays "
                                "WHERE GoogleDate BETWEEN ? AND ?");
        // The same limits as allStart and allEnd, written as ISO text because GoogleDate holds
        // such text, where text order is date order.
        q.bind(1, "1989-01-01");
        q.bind(2, "2032-01-01");
        q.executeStep();
    });
    // The same sums without the date index: the cheapest full read of the table.
    double fullScanFloor = bestOfMs(runs, [&] {
        // The unary plus turns the column into an expression, which SQLite does not match to an
        // index; the condition still selects the same lines.
        SQLite::Statement q(db, "SELECT COUNT(*), SUM(Clicks) FROM tblGoogleDays "
                                "WHERE +GoogleDate BETWEEN ? AND ?");
        q.bind(1, "1989-01-01");
        q.bind(2, "2032-01-01");
        q.executeStep();
    });
    StatGrid grid;
    double root = bestOfMs(
        runs, [&] { showNodeStatistics(grid, db, NodeFilter::root(), allStart, allEnd, true); });
    const int rootRows = grid.rows() - 3;

    // The names must exist in the generated data. Keyword 12 gives 12 % 5 = 2 there, and only a
    // remainder of 4 is stored as Content Only, so this path does lead to lines.
    const NodeFilter keyword = NodeFilter::root()
                                   .child(1, u"Campaign 7"_s)
                                   .child(2, u"Group 3"_s)
                                   .child(3, u"Search Only"_s)
                                   .child(4, u"keyword 12"_s);
    double kw =
        bestOfMs(runs, [&] { showNodeStatistics(grid, db, keyword, monthStart, monthEnd, true); });
    const int kwRows = grid.rows() - 3;

    std::printf("database: %s\n", qPrintable(path));
    printFigure("floor: SELECT DISTINCT c, a, k, t ORDER BY", distinctFloor, "ms");
    printFigure("tree build (nodes)", nodes, "");
    printFigure("tree build", tree, "ms");
    printFigure("  ratio to floor (goal <= 2)", tree / distinctFloor, "x");
    printFigure("floor: COUNT, SUM(Clicks) over All", scanFloor, "ms");
    printFigure("floor: the same without the date index", fullScanFloor, "ms");
    printFigure("root over All (rows)", rootRows, "");
    printFigure("root over All", root, "ms");
    printFigure("  ratio to floor (goal <= 2)", root / scanFloor, "x");
    printFigure("  ratio to the floor without index", root / fullScanFloor, "x");
    printFigure("keyword over March 2007 (rows)", kwRows, "");
    printFigure("keyword over March 2007 (goal < 50)", kw, "ms");
    printFigure("peak memory", peakRssMiB(), "MiB");
    return 0;
}
