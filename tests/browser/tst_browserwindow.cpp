#include "app/Settings.h"
#include "app/frmMain.h"
#include "browser/NavTreeModel.h"
#include "browser/NodeStatistics.h"
#include "browser/StatGridModel.h"
#include "chart/Clock.h"
#include "chart/DateRange.h"
#include "db/Rollups.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "ui/Dialogs.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>

using namespace Qt::StringLiterals;

class TestBrowserWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modelsPassTheTester();
    void windowShowsTreeAndGrid();
    void pickerEditSelectsCustom();
    void choosingTheShownPresetAgainRecomputesIt();
    void importRebuildsTree();

private:
    QString makeDatabase();
    QStringList gridRow(const frmMain& w, int row) const;
    QTemporaryDir m_dir;
};

void TestBrowserWindow::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    // A Wednesday: "Last week" is 4 to 10 March 2007.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
}

void TestBrowserWindow::cleanup()
{
    Clock::setNow(QDateTime());
}

QString TestBrowserWindow::makeDatabase()
{
    const QString file =
        m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u".vtr"_s);
    if (!createDatabaseFile(file).ok())
        return {};
    auto db = openDatabaseFile(file).take();
    const struct
    {
        const char *campaign, *day;
        int clicks;
        long long cost;
        double value;
    } lines[] = {{"Winter", "2007-03-05", 4, 2'000'000, 1},
                 {"Summer", "2007-03-06", 6, 1'000'000, 9},
                 {"Summer", "2007-02-01", 10, 1'000'000, 9}};
    for (const auto& l : lines)
        insertLine(*db, {{u"Campaign"_s, QString::fromLatin1(l.campaign)},
                         {u"Adgroup"_s, u"g"_s},
                         {u"KeyWord"_s, u"k"_s},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"kwType"_s, u"Broad"_s},
                         {u"GoogleDate"_s, QString::fromLatin1(l.day)},
                         {u"Clicks"_s, l.clicks},
                         {u"Impressions"_s, 100},
                         {u"cost"_s, l.cost},
                         {u"ConvValue"_s, l.value}});
    Settings::setKeyValue(u"dbfname"_s, file);
    return file;
}

QStringList TestBrowserWindow::gridRow(const frmMain& w, int row) const
{
    const QAbstractItemModel* m = w.ui.flxStat->model();
    QStringList cells;
    for (int c = 0; c < 13; ++c)
        cells << (row < 0 ? m->headerData(c, Qt::Horizontal) : m->index(row, c).data()).toString();
    return cells;
}

void TestBrowserWindow::modelsPassTheTester()
{
    makeDatabase();
    frmMain w;
    auto* tree = qobject_cast<NavTreeModel*>(w.ui.treeList->model());
    QVERIFY(tree);
    QAbstractItemModelTester treeTester(tree,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto* grid = qobject_cast<StatGridModel*>(w.ui.flxStat->model());
    QVERIFY(grid);
    QAbstractItemModelTester gridTester(grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Rebuilds and refills run under the testers' eyes.
    QVERIFY(w.fillTree().ok());
    w.ui.cboRange->setCurrentIndex(4);
    QVERIFY(w.treeList_NodeClick(1).ok());
    QCOMPARE(tree->index(0, 0).data(NavTreeModel::KeyRole).toString(), u"0-Campaign Summary"_s);
}

void TestBrowserWindow::windowShowsTreeAndGrid()
{
    makeDatabase();
    frmMain w;
    // The file's lines were written around its sums: the window built them on open.
    QVERIFY(Rollups::current(*w.conn()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QAbstractItemModel* tree = w.ui.treeList->model();
    const QModelIndex root = tree->index(0, 0);
    QCOMPARE(root.data().toString(), u"windowShowsTreeAndGrid"_s);
    QVERIFY(w.ui.treeList->isExpanded(root));
    QCOMPARE(tree->rowCount(root), 2);
    QCOMPARE(tree->index(0, 0, root).data().toString(), u"Summer"_s);
    QCOMPARE(w.ui.treeList->currentIndex(), root);
    QCOMPARE(w.ui.cboRange->currentText(), u"Last week"_s);
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 3, 4));
    QCOMPARE(w.ui.dtpEnd->date(), QDate(2007, 3, 10));

    QCOMPARE(w.ui.lblSum->text(), u"Campaign Summary"_s);
    QCOMPARE(gridRow(w, -1).first(), u"Campaigns"_s);
    QCOMPARE(w.ui.flxStat->model()->rowCount(), 4);
    QCOMPARE(gridRow(w, 0),
             (QStringList{u"Summer"_s, u"6"_s, u"100"_s, u"6%"_s, u"0.17"_s, u"1"_s, u"0"_s,
                          u"0%"_s, u"0"_s, u"0"_s, u"9"_s, u"800%"_s, u"0"_s}));
    QCOMPARE(gridRow(w, 1).first(), u"Winter"_s);
    QCOMPARE(gridRow(w, 2), QStringList(13));
    QCOMPARE(gridRow(w, 3).first(), u"Summary"_s);
    QCOMPARE(w.ui.flxStat->columnWidth(13), 0);
    QCOMPARE(w.ui.flxStat->columnWidth(14), 0);
    QVERIFY(w.ui.flxStat->columnWidth(0) >= qRound(890 * w.logicalDpiX() / 1440.0));

    // A click on a campaign, with colour coding on: Winter's value is below its cost.
    w.colorGrid = true;
    QSignalSpy shown(&w, &frmMain::nodeStatisticsShown);
    w.ui.treeList->setCurrentIndex(tree->index(1, 0, root));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(w.ui.lblSum->text(), u"Campain: 'Winter'"_s);
    QCOMPARE(w.currentNode().campaign, u"Winter"_s);
    QCOMPARE(gridRow(w, -1).first(), u"Adgroups"_s);
    const QAbstractItemModel* grid = w.ui.flxStat->model();
    QCOMPARE(grid->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(grid->index(2, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    w.ui.treeList->setCurrentIndex(tree->index(0, 0, root));
    QCOMPARE(grid->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(grid->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestBrowserWindow::choosingTheShownPresetAgainRecomputesIt()
{
    makeDatabase();
    frmMain w;
    QCoreApplication::processEvents();
    QCOMPARE(w.ui.dtpEnd->date(), QDate(2007, 3, 10));
    QSignalSpy shown(&w, &frmMain::nodeStatisticsShown);

    // A week later the user picks "Last week" again: its dates move with the clock.
    Clock::setNow(QDateTime(QDate(2007, 3, 21), QTime(9, 0)));
    emit w.ui.cboRange->activated(int(RangePreset::LastWeek));
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 3, 11));
    QCOMPARE(w.ui.dtpEnd->date(), QDate(2007, 3, 17));
    QCOMPARE(shown.size(), 1);

    // A choice that changes the entry refreshes once, not twice.
    QTest::keyClick(w.ui.cboRange, Qt::Key_Up);
    QCOMPARE(w.ui.cboRange->currentIndex(), int(RangePreset::ThisWeek));
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 3, 18));
    QCOMPARE(shown.size(), 2);
}

void TestBrowserWindow::pickerEditSelectsCustom()
{
    makeDatabase();
    frmMain w;
    QSignalSpy shown(&w, &frmMain::nodeStatisticsShown);
    // Program-set dates are no edits: the list keeps its choice.
    w.ui.cboRange->setCurrentIndex(4);
    QCOMPARE(w.ui.cboRange->currentIndex(), 4);
    // Once the chart is drawn, "All" shows the table's first and last days.
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 2, 1));
    QCOMPARE(w.ui.dtpEnd->date(), QDate(2007, 3, 6));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(w.statGrid().text(1, 1), u"16"_s);

    // A person's edit selects Custom and refreshes for the edited range.
    w.ui.dtpStart->setFocus();
    w.ui.dtpStart->setDate(QDate(2007, 3, 1));
    QCOMPARE(w.ui.cboRange->currentText(), u"Custom"_s);
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 3, 1));
    QCOMPARE(w.statGrid().text(1, 1), u"6"_s);
    QCOMPARE(shown.size(), 3); // once by the list's change, once by the edit itself
    w.ui.dtpEnd->setDate(QDate(2007, 3, 5));
    QCOMPARE(w.statGrid().text(1, 0), u"Winter"_s);
    QCOMPARE(w.ui.cboRange->currentText(), u"Custom"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestBrowserWindow::importRebuildsTree()
{
    makeDatabase();
    frmMain w;
    insertLine(
        *w.conn(),
        {{u"Campaign"_s, u"Autumn"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}, {u"Clicks"_s, 1}});
    w.ui.treeList->setCurrentIndex(
        w.ui.treeList->model()->index(0, 0, w.ui.treeList->model()->index(0, 0)));
    emit w.reportImported();
    const QModelIndex root = w.ui.treeList->model()->index(0, 0);
    QCOMPARE(w.ui.treeList->currentIndex(), root);
    QCOMPARE(w.ui.treeList->model()->rowCount(root), 3);
    QCOMPARE(w.ui.treeList->model()->index(0, 0, root).data().toString(), u"Autumn"_s);
    QCOMPARE(w.ui.lblSum->text(), u"Campaign Summary"_s);
    QCOMPARE(w.statGrid().text(1, 0), u"Autumn"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

VENTAREL_TEST_MAIN(TestBrowserWindow, QApplication)
#include "tst_browserwindow.moc"
