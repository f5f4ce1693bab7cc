/*
 * Runs the real MainWindow and changes its lists and date fields as a person would, then checks
 * the chart data, the pickers, the browse state and the messages shown. Settings, database file
 * and recorded messages outlive a window, so init resets them before each test, and each test
 * builds its window after that. Rows are inserted through the window's own database, and the next
 * change of a list or date has to pick them up.
 */
#include "core/chart/DateRange.h"
#include "core/settings/Folders.h"
#include "core/stats/BrowseState.h"
#include "gui/app/MainWindow.h"
#include "gui/chart/ChartWidget.h"
#include "gui/ui/Dialogs.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QSettings>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// The chart in the main window: when it redraws and what "All" shows in the pickers.
class TestChartWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startUpShowsTheFirstMetricByDays();
    void listsRedrawTheChartAlone_data();
    void listsRedrawTheChartAlone();
    void followsNodeStatistics();
    void allWritesTableSpanIntoPickers();
    void allOnEmptyTableShowsThePresetDays();
    void failingQueryShowsMessage();

private:
    // The dates as a person picks them in the two fields.
    static void pickDays(MainWindow& w, QDate start, QDate end);
};

void TestChartWindow::init()
{
    Dialogs::setScripted(true);
    // The list of shown messages is shared by all tests, and failingQueryShowsMessage counts from
    // zero.
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    // Each test starts from an empty default database.
    QFile::remove(Folders::defaultDbPath(Folders::initDataFolder()));
}

void TestChartWindow::pickDays(MainWindow& w, QDate start, QDate end)
{
    // Start goes first: a new window shows last week, so moving the start back to 2007 keeps it
    // before the end at each step. Setting the end first would pass through a reversed range.
    child<QDateEdit>(w, "startEdit")->setDate(start);
    child<QDateEdit>(w, "endEdit")->setDate(end);
}

void TestChartWindow::startUpShowsTheFirstMetricByDays()
{
    MainWindow w;
    QCOMPARE(child<QComboBox>(w, "metricCombo")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "groupCombo")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "metricCombo")->count(), 12);
    // The list's positions serve as metric indexes elsewhere in these tests, such as 3 for Clicks,
    // so its order matters as well as its count.
    QCOMPARE(child<QComboBox>(w, "metricCombo")->itemText(10), u"Position"_s);
    QCOMPARE(w.chartData().metric, u"Average Cost Per Click"_s);
    QCOMPARE(w.chartData().unit, ChartUnit::Day);
    QCOMPARE(w.chartData().bars.size(), size_t(7)); // last week
}

void TestChartWindow::listsRedrawTheChartAlone_data()
{
    QTest::addColumn<bool>("groupList");
    QTest::newRow("metric") << false;
    QTest::newRow("grouping") << true;
}

void TestChartWindow::listsRedrawTheChartAlone()
{
    QFETCH(bool, groupList);
    MainWindow w;
    pickDays(w, QDate(2007, 1, 1), QDate(2007, 3, 31));
    // January to March 2007 by days: 31 + 28 + 31 = 90 bars.
    QCOMPARE(w.chartData().bars.size(), size_t(90));
    QComboBox* list =
        groupList ? child<QComboBox>(w, "groupCombo") : child<QComboBox>(w, "metricCombo");
    // Created after the dates are set, because the date changes may refresh the grid; from here on
    // only the list change is counted.
    QSignalSpy grid(&w, &MainWindow::nodeStatisticsShown);

    // Entry 1 is Budget in the metric list and weeks in the grouping list. The other list must
    // keep entry 0, both on screen and in the browse state.
    list->setCurrentIndex(1);
    if (groupList) {
        QCOMPARE(w.chartData().unit, ChartUnit::Week);
        QCOMPARE(child<QComboBox>(w, "metricCombo")->currentText(), u"Average Cost Per Click"_s);
    } else {
        QCOMPARE(w.chartData().metric, u"Budget"_s);
        QCOMPARE(child<ChartWidget>(w, "chartView")->chartData().metric, u"Budget"_s);
    }
    QCOMPARE(grid.count(), 0); // the grid stays as it is
    QCOMPARE(w.browseState().viewState().metric, groupList ? 0 : 1);
    QCOMPARE(int(w.browseState().viewState().grouping), groupList ? 1 : 0);
}

void TestChartWindow::followsNodeStatistics()
{
    MainWindow w;
    // Inserted after the window has opened, so the value can reach the chart only if the date
    // change queries the table again.
    insertLine(*w.database(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-05"}, {"Clicks", 7}});
    child<QComboBox>(w, "metricCombo")->setCurrentIndex(3); // Clicks
    pickDays(w, QDate(2007, 3, 4), QDate(2007, 3, 10));
    QCOMPARE(w.chartData().bars.size(), size_t(7));
    // The range starts on Sunday the 4th, so the clicks of the 5th belong to the second bar. The
    // metric chosen before the dates must survive the redraw.
    QCOMPARE(w.chartData().bars[1].value, 7.0);
    QCOMPARE(child<ChartWidget>(w, "chartView")->chartData().metric, u"Clicks"_s);
}

void TestChartWindow::allWritesTableSpanIntoPickers()
{
    MainWindow w;
    // The later day goes in first, so the span must come from the smallest and largest dates and
    // not from the order of the rows.
    insertLine(*w.database(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-20"}});
    insertLine(*w.database(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-04"}});
    QSignalSpy edits(child<QDateEdit>(w, "startEdit"), &QDateEdit::dateChanged);
    // The preset's enum value is used as the list index, so the entries must keep the order of
    // RangePreset.
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(int(RangePreset::All));
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 4));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 20));
    QCOMPARE(edits.count(), 0); // written by the program, not an edit
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"All"_s);
    // Both ends count: the 4th to the 20th makes 17 bars.
    QCOMPARE(w.chartData().bars.size(), size_t(17));
}

// An empty table has no span to write, so the pickers fall back to the fixed dates of the preset.
// This is no error: there are bars, each at 0, and no message.
void TestChartWindow::allOnEmptyTableShowsThePresetDays()
{
    MainWindow w;
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(int(RangePreset::All));
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(1989, 1, 1));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2032, 1, 1));
    QVERIFY(!w.chartData().bars.empty());
    for (const ChartBar& b : w.chartData().bars)
        QCOMPARE(b.value, 0.0);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestChartWindow::failingQueryShowsMessage()
{
    MainWindow w;
    pickDays(w, QDate(2007, 3, 4), QDate(2007, 3, 10));
    QVERIFY(Dialogs::shown().isEmpty());
    // Dropped through the window's own connection after a first draw without messages, so the next
    // redraw is the first query to fail.
    w.database()->exec("DROP TABLE tblGoogleDays");
    child<QComboBox>(w, "metricCombo")->setCurrentIndex(4);
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY2(Dialogs::shown().first().text.contains(w.dbPath()) &&
                 Dialogs::shown().first().text.contains(u"tblGoogleDays"_s),
             qPrintable(Dialogs::shown().first().text));
    // A failed query must not leave the old bars under a new heading: the bars go, while the
    // metric follows the list.
    QVERIFY(w.chartData().bars.empty());
    QCOMPARE(w.chartData().metric, child<QComboBox>(w, "metricCombo")->currentText());
    // The window stays usable: another list change draws again without a crash.
    child<QComboBox>(w, "metricCombo")->setCurrentIndex(5);
    // Each failing redraw reports once, so the second list change brings the count to 2.
    QCOMPARE(Dialogs::shown().size(), 2);
}

VENTAREL_TEST_MAIN(TestChartWindow, QApplication)
#include "tst_chartwindow.moc"
