/*
 * Drives a real MainWindow over small databases and checks that the tree, the range pickers and
 * the statistics grid agree. A test writes lines to a fresh file and stores its path under
 * dbfname; a MainWindow built after that opens it, so the path must be set first. Widgets are then
 * changed much as a user would change them, and the outcome is read from the view's models, from
 * statGrid(), or from a spy on nodeStatisticsShown that counts refreshes. Expected dates rest on a
 * fixed clock, so the presets give the same days on each run.
 */
#include "core/chart/Clock.h"
#include "core/chart/DateRange.h"
#include "core/db/Rollups.h"
#include "core/settings/Preferences.h"
#include "core/settings/Settings.h"
#include "core/stats/NodeStatistics.h"
#include "gui/app/MainWindow.h"
#include "gui/browser/NavTreeFilterModel.h"
#include "gui/browser/NavTreeModel.h"
#include "gui/browser/StatGridModel.h"
#include "gui/ui/Dialogs.h"
#include "support/Contrast.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>

using namespace Qt::StringLiterals;

// Qt Test calls the private slots in the order declared, with init before and cleanup after each
// test. The helpers sit under plain private so that the runner does not take them for tests.
class TestBrowserWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modelsPassTheTester();
    void windowShowsTreeAndGrid();
    void chosenCampaignCountsEverySpelling();
    void pickerEditSelectsCustom();
    void choosingTheShownPresetAgainRecomputesIt();
    void importRebuildsTree();
    void allCoversEveryStoredDay();

private:
    QString makeDatabase();
    QStringList gridRow(const MainWindow& w, int row) const;
    // One directory serves the whole run and is deleted with the object, so tests must use
    // different file names in it.
    QTemporaryDir m_dir;
};

void TestBrowserWindow::init()
{
    Dialogs::setScripted(true);
    // Stored settings outlive a window, so they are emptied before each test; otherwise a choice
    // kept by one test could change what the next window opens with.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    // A Wednesday: "Last week" is 4 to 10 March 2007.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
}

void TestBrowserWindow::cleanup()
{
    // A failed QCOMPARE returns from the test at once, but cleanup still runs, so the fixed time
    // is replaced here and not at the end of the tests that move it.
    Clock::setNow(QDateTime());
}

// Writes three lines to a database named after the running test and makes it the file the next
// MainWindow opens. The name keeps tests apart and also becomes the text of the tree's root. If
// the file can't be created, an empty string is returned and dbfname stays as it was.
QString TestBrowserWindow::makeDatabase()
{
    const QString file =
        m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u".vtr"_s);
    if (!createDatabaseFile(file).ok())
        return {};
    auto db = openDatabaseFile(file).take();
    // Two lines fall in the last week of the fixed clock, 4 to 10 March; the February one lies
    // outside it, so a test can tell that preset from "All". Winter's value is below its cost and
    // Summer's above, which the colour checks need. Cost is stored in millionths: 2'000'000 shows
    // as 2.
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

// Reads the texts of the 13 visible columns through the view's own model, so rows count in the
// order shown on screen. A negative row gives the column headings instead.
QStringList TestBrowserWindow::gridRow(const MainWindow& w, int row) const
{
    const QAbstractItemModel* m = child<QTableView>(w, "statsView")->model();
    QStringList cells;
    for (int c = 0; c < 13; ++c)
        cells << (row < 0 ? m->headerData(c, Qt::Horizontal) : m->index(row, c).data()).toString();
    return cells;
}

// Walks from each view's model down through its proxies to the source, and puts a tester on each
// layer. A proxy that passes on a wrong change signal is then caught separately from a source that
// sends one.
void TestBrowserWindow::modelsPassTheTester()
{
    makeDatabase();
    MainWindow w;
    // The view shows the tree through the search's filter; both models are checked.
    auto* filtered = qobject_cast<NavTreeFilterModel*>(child<QTreeView>(w, "tree")->model());
    QVERIFY(filtered);
    auto* tree = qobject_cast<NavTreeModel*>(filtered->sourceModel());
    QVERIFY(tree);
    // The testers must be in place before the changes below, since they check the signals as these
    // arrive. Declared after the window, they are also destroyed before the models they watch.
    QAbstractItemModelTester treeTester(tree,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(filtered,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The view shows the grid model through the window's dressing and the sort.
    auto* sorted = qobject_cast<QAbstractProxyModel*>(child<QTableView>(w, "statsView")->model());
    QVERIFY(sorted);
    auto* dressed = qobject_cast<QAbstractProxyModel*>(sorted->sourceModel());
    QVERIFY(dressed);
    auto* grid = qobject_cast<StatGridModel*>(dressed->sourceModel());
    QVERIFY(grid);
    QAbstractItemModelTester gridTester(grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester dressedTester(dressed,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sortedTester(sorted,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Rebuilds and refills run under the testers' eyes.
    QSignalSpy shown(&w, &MainWindow::nodeStatisticsShown);
    emit w.reportImported(); // the tree is rebuilt and its root shown
    // A rebuild that showed the root more than once would fail here.
    QCOMPARE(shown.size(), 1);
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(4);
    child<QTableView>(w, "statsView")->sortByColumn(1, Qt::DescendingOrder);
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(1);
    QVERIFY(w.showNode(1).ok());
    // The index is fetched again, because one taken before the rebuild would no longer be valid.
    QCOMPARE(tree->index(0, 0).data(NavTreeModel::KeyRole).toString(), u"0-Campaign Summary"_s);
}

void TestBrowserWindow::windowShowsTreeAndGrid()
{
    makeDatabase();
    MainWindow w;
    // The file's lines were written around its sums: the window built them on open.
    QVERIFY(Rollups::current(*w.database()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QAbstractItemModel* tree = child<QTreeView>(w, "tree")->model();
    const QModelIndex root = tree->index(0, 0);
    QCOMPARE(root.data().toString(), u"windowShowsTreeAndGrid"_s);
    QVERIFY(child<QTreeView>(w, "tree")->isExpanded(root));
    QCOMPARE(tree->rowCount(root), 2);
    QCOMPARE(tree->index(0, 0, root).data().toString(), u"Summer"_s);
    QCOMPARE(child<QTreeView>(w, "tree")->currentIndex(), root);
    // Only what is shown was read: the root and its campaigns; a campaign's ad group once it
    // is opened.
    auto* treeView = child<QTreeView>(w, "tree");
    auto* nodes = qobject_cast<NavTreeModel*>(
        qobject_cast<NavTreeFilterModel*>(treeView->model())->sourceModel());
    // Root, Summer and Winter make three nodes. Opening Summer below adds its ad group "g" and
    // brings the count to four, while Winter's stays unread.
    QCOMPARE(nodes->tree().size(), 3);
    QVERIFY(tree->hasChildren(tree->index(0, 0, root)));
    // No rows yet although hasChildren is true: the view needs that answer to draw the expander,
    // and the rows are read on opening.
    QCOMPARE(tree->rowCount(tree->index(0, 0, root)), 0);
    treeView->expand(tree->index(0, 0, root));
    QCOMPARE(tree->rowCount(tree->index(0, 0, root)), 1);
    QCOMPARE(tree->index(0, 0, tree->index(0, 0, root)).data().toString(), u"g"_s);
    QCOMPARE(nodes->tree().size(), 4);
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"Last week"_s);
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 4));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 10));

    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), u"Campaign Summary"_s);
    QCOMPARE(gridRow(w, -1).first(), u"Campaigns"_s);
    // Summer, Winter, a blank row and the Summary.
    QCOMPARE(child<QTableView>(w, "statsView")->model()->rowCount(), 4);
    // Summer's line of 6 March alone: 6 clicks in 100 impressions give 6%, a cost of 1 over 6
    // clicks gives 0.17, and a value of 9 against a cost of 1 gives (9 - 1) / 1 = 800%. Had
    // February been counted, the clicks would read 16.
    QCOMPARE(gridRow(w, 0),
             (QStringList{u"Summer"_s, u"6"_s, u"100"_s, u"6%"_s, u"0.17"_s, u"1"_s, u"0"_s,
                          u"0%"_s, u"0"_s, u"0"_s, u"9"_s, u"800%"_s, u"0"_s}));
    QCOMPARE(gridRow(w, 1).first(), u"Winter"_s);
    // QStringList(13) is a list of thirteen empty strings, not one holding "13".
    QCOMPARE(gridRow(w, 2), QStringList(13));
    QCOMPARE(gridRow(w, 3).first(), u"Summary"_s);
    // Columns 13 and 14 exist in the model but take no width, which is why gridRow stops at 13.
    QCOMPARE(child<QTableView>(w, "statsView")->columnWidth(13), 0);
    QCOMPARE(child<QTableView>(w, "statsView")->columnWidth(14), 0);
    // 890 is a length in 1/1440 inch, turned into pixels by the screen's resolution: at 96 dots
    // per inch it is 59.
    QVERIFY(child<QTableView>(w, "statsView")->columnWidth(0) >=
            qRound(890 * w.logicalDpiX() / 1440.0));

    // A click on a campaign, with colour coding on: Winter's value is below its cost.
    w.preferences().setColorGrid(true);
    // Attached after the colour setting is changed, so the count covers the selection alone.
    QSignalSpy shown(&w, &MainWindow::nodeStatisticsShown);
    child<QTreeView>(w, "tree")->setCurrentIndex(tree->index(1, 0, root));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), u"Campain: 'Winter'"_s);
    QCOMPARE(w.currentNode().campaign, u"Winter"_s);
    QCOMPARE(gridRow(w, -1).first(), u"Adgroups"_s);
    const QAbstractItemModel* grid = child<QTableView>(w, "statsView")->model();
    QCOMPARE(colourFamily(grid->index(0, 0).data(Qt::ForegroundRole)), u"red"_s);
    // Winter has one ad group, so row 2 is the Summary, after the blank row. It is red too: value
    // 1 against cost 2.
    QCOMPARE(colourFamily(grid->index(2, 5).data(Qt::ForegroundRole)), u"red"_s);
    child<QTreeView>(w, "tree")->setCurrentIndex(tree->index(0, 0, root));
    // With colour coding on, a row that does not lose money is green, as after a restart.
    QCOMPARE(colourFamily(grid->index(0, 0).data(Qt::ForegroundRole)), u"green"_s);
    QCOMPARE(colourFamily(grid->index(2, 0).data(Qt::ForegroundRole)), u"green"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

// Covers the two ways a preset is picked: the entry already shown, and a different one. Each must
// lead to exactly one refresh.
void TestBrowserWindow::choosingTheShownPresetAgainRecomputesIt()
{
    makeDatabase();
    MainWindow w;
    // Lets work queued while the window was built finish before the spy starts counting.
    QCoreApplication::processEvents();
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 10));
    QSignalSpy shown(&w, &MainWindow::nodeStatisticsShown);

    // A week later the user picks "Last week" again: its dates move with the clock.
    Clock::setNow(QDateTime(QDate(2007, 3, 21), QTime(9, 0)));
    // Setting the index to its present value would emit nothing, so the signal a repeated pick
    // sends is emitted directly.
    emit child<QComboBox>(w, "rangeCombo")->activated(int(RangePreset::LastWeek));
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 11));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 17));
    QCOMPARE(shown.size(), 1);

    // A choice that changes the entry refreshes once, not twice.
    QTest::keyClick(child<QComboBox>(w, "rangeCombo"), Qt::Key_Up);
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentIndex(), int(RangePreset::ThisWeek));
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 18));
    QCOMPARE(shown.size(), 2);
}

// Stores one campaign name with and without surrounding blanks and checks that the tree joins them
// in one node whose statistics include both lines.
void TestBrowserWindow::chosenCampaignCountsEverySpelling()
{
    const QString file = m_dir.filePath(u"spellings.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        auto db = openDatabaseFile(file).take();
        const std::pair<const char*, int> lines[] = {
            {"Winter", 4}, {" Winter  ", 6}, {"Spring", 1}};
        for (const auto& [campaign, clicks] : lines)
            insertLine(*db, {{u"Campaign"_s, QString::fromLatin1(campaign)},
                             {u"Adgroup"_s, u"g"_s},
                             {u"KeyWord"_s, u"k"_s},
                             {u"AdwordsTyp"_s, u"Search Only"_s},
                             {u"kwType"_s, u"Broad"_s},
                             {u"GoogleDate"_s, u"2007-03-05"_s},
                             {u"Clicks"_s, clicks}});
    }
    Settings::setKeyValue(u"dbfname"_s, file);
    MainWindow w;
    QVERIFY(Rollups::current(*w.database()));
    auto* view = child<QTreeView>(w, "tree");
    const QModelIndex root = view->model()->index(0, 0);
    // Row 1 is Winter because Spring sorts before it and the padded spelling has no row of its
    // own.
    QCOMPARE(view->model()->index(1, 0, root).data().toString(), u"Winter"_s);
    // Chosen without being opened: the campaign's lines are found whatever their blanks.
    view->setCurrentIndex(view->model()->index(1, 0, root));
    QCOMPARE(w.currentNode().campaign, u"Winter"_s);
    QVERIFY(w.currentNode().paddedValues);
    child<QComboBox>(w, "rangeCombo")
        ->setCurrentIndex(child<QComboBox>(w, "rangeCombo")->findText(u"All"_s));
    // The Summary is the last row, so it is found from the row count and not from a fixed number.
    const int rows = child<QTableView>(w, "statsView")->model()->rowCount();
    QCOMPARE(gridRow(w, rows - 1).first(), u"Summary"_s);
    QCOMPARE(gridRow(w, rows - 1).at(1), u"10"_s); // 4 + 6
}

void TestBrowserWindow::pickerEditSelectsCustom()
{
    makeDatabase();
    MainWindow w;
    QSignalSpy shown(&w, &MainWindow::nodeStatisticsShown);
    // Program-set dates are no edits: the list keeps its choice.
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(4);
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentIndex(), 4);
    // Once the chart is drawn, "All" shows the table's first and last days.
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 2, 1));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 6));
    QCOMPARE(shown.size(), 1);
    // StatGrid row 1 is the first data row, which the view's model numbers 0. Summer has 6 + 10 =
    // 16 clicks over all days.
    QCOMPARE(w.statGrid().text(1, 1), u"16"_s);

    // A person's edit selects Custom and refreshes for the edited range.
    child<QDateEdit>(w, "startEdit")->setFocus();
    // setDate sends the picker's change signal just as typing does, so the window treats it as an
    // edit. Starting on 1 March drops the February line, and 16 clicks become 6.
    child<QDateEdit>(w, "startEdit")->setDate(QDate(2007, 3, 1));
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"Custom"_s);
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 1));
    QCOMPARE(w.statGrid().text(1, 1), u"6"_s);
    QCOMPARE(shown.size(), 2); // the list's change to "Custom" keeps the dates: one refresh
    child<QDateEdit>(w, "endEdit")->setDate(QDate(2007, 3, 5));
    // Ending on 5 March leaves out Summer's remaining line of 6 March, so Winter moves up to the
    // first data row.
    QCOMPARE(w.statGrid().text(1, 0), u"Winter"_s);
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"Custom"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestBrowserWindow::importRebuildsTree()
{
    makeDatabase();
    MainWindow w;
    // Written through the window's own database after the tree was read, so the tree can't show
    // Autumn until the import is reported. The day lies in last week, so the grid will show it as
    // well.
    insertLine(
        *w.database(),
        {{u"Campaign"_s, u"Autumn"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}, {u"Clicks"_s, 1}});
    // Moves off the root first; otherwise the check that the import returns to it would pass
    // without any change.
    child<QTreeView>(w, "tree")->setCurrentIndex(child<QTreeView>(w, "tree")->model()->index(
        0, 0, child<QTreeView>(w, "tree")->model()->index(0, 0)));
    emit w.reportImported();
    // Taken after the rebuild, since a QModelIndex is not kept up to date when the model changes.
    const QModelIndex root = child<QTreeView>(w, "tree")->model()->index(0, 0);
    QCOMPARE(child<QTreeView>(w, "tree")->currentIndex(), root);
    QCOMPARE(child<QTreeView>(w, "tree")->model()->rowCount(root), 3);
    QCOMPARE(child<QTreeView>(w, "tree")->model()->index(0, 0, root).data().toString(),
             u"Autumn"_s);
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), u"Campaign Summary"_s);
    QCOMPARE(w.statGrid().text(1, 0), u"Autumn"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

// Lines before 1989 and after 2031 are stored like any other: "All" counts them in the grid.
void TestBrowserWindow::allCoversEveryStoredDay()
{
    const QString file = makeDatabase();
    {
        auto db = openDatabaseFile(file).take();
        insertLine(
            *db,
            {{u"Campaign"_s, u"Winter"_s}, {u"GoogleDate"_s, u"2040-06-01"_s}, {u"Clicks"_s, 40}});
        insertLine(
            *db,
            {{u"Campaign"_s, u"Summer"_s}, {u"GoogleDate"_s, u"1980-01-02"_s}, {u"Clicks"_s, 5}});
    }
    MainWindow w;
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(int(RangePreset::All));
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(1980, 1, 2));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2040, 6, 1));
    // The grid is asked for again after the import below instead of relying on this reference.
    const StatGrid& grid = w.statGrid();
    // The clicks of the lines: 4 + 6 + 10 + 40 + 5.
    QCOMPARE(grid.text(grid.rows() - 1, 1), u"65"_s);
    // A later import of a day beyond them is counted at once.
    insertLine(
        *w.database(),
        {{u"Campaign"_s, u"Winter"_s}, {u"GoogleDate"_s, u"2041-01-01"_s}, {u"Clicks"_s, 7}});
    emit w.reportImported();
    // The end date follows the new line without "All" being picked again, and the total grows from
    // 65 to 65 + 7 = 72.
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2041, 1, 1));
    QCOMPARE(w.statGrid().text(w.statGrid().rows() - 1, 1), u"72"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

// Widgets need a QApplication, so that class is named for the test's main.
VENTAREL_TEST_MAIN(TestBrowserWindow, QApplication)
#include "tst_browserwindow.moc"
