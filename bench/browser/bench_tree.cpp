// The navigation tree of a file of 1.57M keywords as the window shows it: the tree pane filled
// and painted, each level opened, a saved node found, a search typed; with the peak memory.
// Usage: bench_tree FOLDER. FOLDER keeps the database (bench-tree.vtr) between runs.
#include "BenchUtil.h"
#include "support/ReportGenerator.h"

#include "core/db/DatabaseFile.h"
#include "core/import/ReportFile.h"
#include "core/stats/BrowseState.h"
#include "core/stats/NavTree.h"
#include "gui/app/TreePane.h"

#include <SQLiteCpp/Database.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// 50 campaigns x 20 ad groups x 1,570 keywords in 3 match types, on one day.
ReportShape treeShape()
{
    ReportShape s;
    s.campaigns = 50;
    s.adgroups = 20;
    s.keywords = 1570;
    s.repeatEvery = 0;
    s.lines = int64_t(s.campaigns) * s.adgroups * s.keywords * 3;
    return s;
}

bool generate(const QString& path)
{
    const QString report = path + u".xml"_s;
    std::printf("generating %s ...\n", qPrintable(path));
    const GeneratedReport g = generateReport(report, treeShape());
    QFile::remove(path);
    if (g.lines == 0 || !createDatabaseFile(path))
        return false;
    auto db = openDatabaseFile(path);
    // As the window imports: the file stays recorded as closed cleanly, and opens unchecked.
    ReportFile reader(report);
    const bool ok = db && reader.open() && reader.importRows(*db.value()).ok();
    QFile::remove(report);
    return ok;
}

// Runs f, then paints the pane as the window would before its next frame.
template <typename F> double paintedMs(TreePane& pane, F&& f)
{
    return timeMs([&] {
        f();
        pane.grab();
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argc > 1 ? argv[1] : "/tmp") + u"/bench-tree.vtr"_s;
    if (!QFileInfo::exists(path) && !generate(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    auto opened = openDatabaseFile(path, kBusyTimeoutMs, OpenFor::Reading);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
        return 1;
    }
    SQLite::Database& db = *opened.value();
    const double before = peakRssMiB();
    BrowseState state;
    state.setDatabase(&db, path);
    TreePane pane(state);
    pane.resize(320, 900);
    pane.show();
    QTreeView* view = pane.treeView();

    const double open = paintedMs(pane, [&] { (void)pane.fillTree(db, u"bench"_s); });
    const double openRss = peakRssMiB();
    printFigure("tree up and painted (goal < 500 ms)", open, "ms");
    printFigure("  nodes read", pane.tree().size(), "");
    printFigure("  peak memory of the process before the tree", before, "MiB");
    printFigure("  peak memory with the tree (goal < 300 MiB)", openRss, "MiB");

    // Down one path, each level opened as a click on its arrow does (goal < 50 ms each).
    QAbstractItemModel* m = view->model();
    QModelIndex at = m->index(0, 0);
    // Each level opened, then the child to go on with: the last, but the search side.
    const struct
    {
        const char* what;
        bool lastChild;
    } levels[] = {{"open a campaign (20 ad groups)", true},
                  {"open an ad group (2 sides)", false},
                  {"open the search side (1,570 keywords)", true},
                  {"open a keyword (3 match types)", true}};
    at = m->index(7, 0, at);
    for (const auto& level : levels) {
        const double ms = paintedMs(pane, [&] { view->expand(at); });
        char what[96];
        std::snprintf(what, sizeof what, "%s: %d rows", level.what, m->rowCount(at));
        printFigure(what, ms, "ms");
        at = m->index(level.lastChild ? m->rowCount(at) - 1 : 0, 0, at);
    }
    const double choose = paintedMs(pane, [&] { view->setCurrentIndex(at); });
    printFigure("choose a match type", choose, "ms");
    const QString key = at.data(Qt::UserRole + 1).toString();

    // A saved node found in a tree just read again, as a restart restores it.
    (void)pane.fillTree(db, u"bench"_s);
    const double reveal = paintedMs(pane, [&] { pane.reveal(key); });
    printFigure("find a saved match type in a new tree", reveal, "ms");

    auto* search = pane.findChild<QLineEdit*>(u"treeSearch"_s);
    for (const QString& typed : {u"sandals 1232"_s, u"CAFÉ 15"_s, u"e"_s, u"no such name"_s}) {
        const double ms = paintedMs(pane, [&] { search->setText(typed); });
        char what[80];
        std::snprintf(what, sizeof what, "search \"%s\" (%d nodes)", qPrintable(typed),
                      pane.tree().size());
        printFigure(what, ms, "ms");
    }
    const double cleared = paintedMs(pane, [&] { search->clear(); });
    printFigure("search cleared", cleared, "ms");
    // Typed a letter at a time, as a person types: each text a search of its own.
    const QString word = u"sandals 1232"_s;
    double slowest = 0;
    const double typed = timeMs([&] {
        for (qsizetype n = 1; n <= word.size(); ++n)
            slowest = std::max(slowest, paintedMs(pane, [&] { search->setText(word.left(n)); }));
    });
    printFigure("\"sandals 1232\" typed a letter at a time, in all", typed, "ms");
    printFigure("  the slowest letter", slowest, "ms");
    (void)paintedMs(pane, [&] { search->clear(); });
    printFigure("peak memory at the end", peakRssMiB(), "MiB");
    return 0;
}
