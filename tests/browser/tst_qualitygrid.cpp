/*
 * Imports three CSV reports into one temporary database, then has each test open its own main
 * window on it and read the statistics grid back as text. The database file is shared by the
 * tests, while the settings and the clock are set anew before each one. A test first walks the
 * tree to a node, because the grid's columns follow the selection: a keyword has four more from
 * kStatColumns on, a campaign has none. The last test compares the exported file with the command
 * line program's output byte for byte.
 */
#include "core/chart/Clock.h"
#include "core/db/DatabaseFile.h"
#include "core/import/CsvReport.h"
#include "core/settings/Settings.h"
#include "core/stats/StatColumn.h"
#include "gui/app/MainWindow.h"
#include "gui/browser/StatsView.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <SQLiteCpp/Database.h>

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QSettings>
#include <QTreeView>

using namespace Qt::StringLiterals;

// A keyword's grid in the window with the Quality Scores of its downloads: the columns after
// the figures where a report carried them, none above the keyword, and the export as the CLI
// writes it.
class TestQualityGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void keywordShowsTheLatest();
    void campaignShowsNothingNew();
    void sortsByRank_data();
    void sortsByRank();
    void exportEqualsCli();

private:
    // The window over the whole range, at the node the names lead to from the root.
    void showNode(MainWindow& w, const QStringList& path);
    static QStringList headers(const MainWindow& w);
    static QStringList rowTexts(const MainWindow& w, const QString& group);

    QTemporaryDir m_dir;
    QString m_file;
};

namespace {

// The names below the root, one per tree level. The tests also derive other nodes from it: its
// first name alone is the campaign, and another last name gives a sibling keyword.
const QStringList kKeywordPath{u"Shield"_s, u"Generic"_s, u"Search keywords"_s,
                               u"antivirus software"_s};

StatsView* view(const MainWindow& w)
{
    return child<StatsView>(w, "statsView");
}

} // namespace

void TestQualityGrid::initTestCase()
{
    Dialogs::setScripted(true);
    m_file = m_dir.filePath(u"quality.vtr"_s);
    QVERIFY(createDatabaseFile(m_file).ok());
    auto db = openDatabaseFile(m_file).take();
    for (const char* name :
         {"csv-quality-score-two-days.csv", "csv-quality-score-absent-next-day.csv",
          "csv-quality-score-ranks.csv"}) {
        CsvReport report;
        QVERIFY(report.open(QStringLiteral(VENTAREL_FIXTURES "/csv/") + QLatin1StringView(name)));
        // A report that stores no row fails here, rather than later as a puzzling difference in a
        // grid.
        QVERIFY(report.importRows(*db).stored > 0);
    }
}

void TestQualityGrid::init()
{
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    // Clearing comes before dbfname is written, so the window starts with this database and
    // nothing left from an earlier test.
    s.clear();
    Settings::setKeyValue(u"dbfname"_s, m_file);
    Clock::setNow(QDateTime(QDate(2026, 5, 6), QTime(10, 30)));
}

void TestQualityGrid::cleanupTestCase()
{
    Clock::setNow(QDateTime());
}

void TestQualityGrid::showNode(MainWindow& w, const QStringList& path)
{
    // "All": the fixture's three days.
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(4);
    auto* tree = child<QTreeView>(w, "tree");
    QAbstractItemModel* model = tree->model();
    // The walk starts at the first top-level row, so a path leaves out the root's own name.
    QModelIndex at = model->index(0, 0);
    for (const QString& name : path) {
        // The tree reads a node's children as it opens the node.
        tree->expand(at);
        QModelIndex next;
        for (int r = 0; r < model->rowCount(at) && !next.isValid(); ++r) {
            if (model->index(r, 0, at).data().toString() == name)
                next = model->index(r, 0, at);
        }
        // QVERIFY2 returns from this method alone: with a name missing, the test is marked failed
        // and the tree's current node stays as it was.
        QVERIFY2(next.isValid(), qPrintable(name));
        at = next;
    }
    tree->setCurrentIndex(at);
}

// Titles of the visible columns, in the model's order.
QStringList TestQualityGrid::headers(const MainWindow& w)
{
    QStringList out;
    const QAbstractItemModel* m = view(w)->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (!view(w)->isColumnHidden(c))
            out << m->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// Only the cells from kStatColumns on, taken from the first row whose first cell equals the group.
// An unknown group gives an empty list, which can't equal the four texts a caller expects.
QStringList TestQualityGrid::rowTexts(const MainWindow& w, const QString& group)
{
    const QAbstractItemModel* m = view(w)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() != group)
            continue;
        QStringList cells;
        for (int c = kStatColumns; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        return cells;
    }
    return {};
}

void TestQualityGrid::keywordShowsTheLatest()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    showNode(w, kKeywordPath);
    const QStringList shown = headers(w);
    // Taking the last five titles also pins the place of the new columns: straight after
    // Transactions, with nothing behind them.
    QCOMPARE(shown.mid(shown.size() - 5),
             (QStringList{u"Transactions"_s, u"Quality Score"_s, u"Exp. CTR"_s, u"Ad relevance"_s,
                          u"Landing page exp."_s}));
    // 2 May is the latest day with the values; 3 May's report had none.
    QCOMPARE(rowTexts(w, u"Broad"_s),
             (QStringList{u"7"_s, u"Above average"_s, u"Above average"_s, u"Average"_s}));
    // Values that are unknown show as a dash in all four columns, not as zero or blank.
    QCOMPARE(rowTexts(w, u"Phrase"_s), QStringList(4, u"–"_s));
    // A hidden column has width 0, so this also fails for a column that the model has but the view
    // doesn't show.
    for (int c = kStatColumns; c < view(w)->model()->columnCount(); ++c)
        QVERIFY(view(w)->columnWidth(c) > 0);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestQualityGrid::campaignShowsNothingNew()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The keyword comes first in the same window, so the campaign's grid has to drop four columns
    // that were really there.
    showNode(w, kKeywordPath);
    QCOMPARE(view(w)->model()->columnCount(), kStatColumns + 4);
    showNode(w, kKeywordPath.first(1));
    QCOMPARE(view(w)->model()->columnCount(), kStatColumns);
    QVERIFY(!headers(w).contains(u"Quality Score"_s));
}

void TestQualityGrid::sortsByRank_data()
{
    QTest::addColumn<int>("value"); // after the grid's own columns
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("rows");
    // Exact scores 9 and is above average, Phrase 3 and below; Broad's values are unknown and
    // stay last. Below sorts before Above by rank, not by its letters.
    const char* names[] = {"score", "Exp. CTR", "Ad relevance", "Landing page exp."};
    for (int v = 0; v < 4; ++v) {
        QTest::addRow("%s ascending", names[v])
            << v << int(Qt::AscendingOrder) << QStringList{u"Phrase"_s, u"Exact"_s, u"Broad"_s};
        // Not the ascending order reversed: Exact and Phrase trade places, but Broad is last both
        // ways.
        QTest::addRow("%s descending", names[v])
            << v << int(Qt::DescendingOrder) << QStringList{u"Exact"_s, u"Phrase"_s, u"Broad"_s};
    }
}

void TestQualityGrid::sortsByRank()
{
    QFETCH(int, value);
    QFETCH(int, order);
    QFETCH(QStringList, rows);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList path = kKeywordPath;
    path.last() = u"antivirus ranks"_s;
    showNode(w, path);
    const QAbstractItemModel* m = view(w)->model();
    const auto shown = [m] {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    };
    // The order before sorting differs from both expected ones, so a sort that does nothing can't
    // pass.
    QCOMPARE(shown(), (QStringList{u"Broad"_s, u"Exact"_s, u"Phrase"_s, QString(), u"Summary"_s}));
    view(w)->sortByColumn(kStatColumns + value, Qt::SortOrder(order));
    // The blank row and Summary keep the end whatever the direction.
    QCOMPARE(shown(), rows + QStringList({QString(), u"Summary"_s}));
}

void TestQualityGrid::exportEqualsCli()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    showNode(w, kKeywordPath);
    const QString path = m_dir.filePath(u"keyword.csv"_s);
    // The name has to be waiting before the action is triggered, as the export takes it from
    // there.
    Dialogs::setNextFileName(path);
    trigger(w, "exportGridAction");
    QVERIFY(Dialogs::shown().isEmpty());
    QFile file(path);
    // Opened without text mode, so line ends reach the comparison unchanged.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QProcess cli;
    cli.start(QStringLiteral(VENTAREL_CLI),
              {u"stats"_s, u"--db"_s, m_file, u"--campaign"_s, u"Shield"_s, u"--adgroup"_s,
               u"Generic"_s, u"--network"_s, u"search"_s, u"--keyword"_s, u"antivirus software"_s,
               u"--range"_s, u"all"_s, u"--format"_s, u"csv"_s});
    QVERIFY(cli.waitForFinished(60000));
    const QByteArray expected = cli.readAllStandardOutput();
    // The expected text is checked first, since two empty outputs would be equal too. The line end
    // after the last title shows that no column follows it.
    QVERIFY(expected.startsWith("Keyword Type,Clicks,"));
    QVERIFY(expected.contains(",Quality Score,Exp. CTR,Ad relevance,Landing page exp.\r\n"));
    QCOMPARE(file.readAll(), expected);
}

VENTAREL_TEST_MAIN(TestQualityGrid, QApplication)
#include "tst_qualitygrid.moc"
