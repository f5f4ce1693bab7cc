#include "core/settings/Folders.h"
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

// The chart in the main window: when it redraws and what "All" does to the pickers.
class TestChartWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startUpClicksOnlyClearTheFirstTag();
    void firstTagSwallowsOneClick_data();
    void firstTagSwallowsOneClick();
    void followsNodeStatistics();
    void allWritesTableSpanIntoPickers();
    void allOnEmptyTableKeepsPickers();
    void failingQueryShowsMessage();

private:
    static void setRange(MainWindow& w, int rangeIndex, QDate start, QDate end);
};

void TestChartWindow::init()
{
    Dialogs::setScripted(true);
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    // Each test starts from an empty default database.
    QFile::remove(Folders::defaultDbPath(Folders::initDataFolder()));
}

void TestChartWindow::setRange(MainWindow& w, int rangeIndex, QDate start, QDate end)
{
    const QSignalBlocker b0(child<QComboBox>(w, "rangeCombo")),
        b1(child<QDateEdit>(w, "startEdit")), b2(child<QDateEdit>(w, "endEdit"));
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(rangeIndex);
    child<QDateEdit>(w, "startEdit")->setDate(start);
    child<QDateEdit>(w, "endEdit")->setDate(end);
}

void TestChartWindow::startUpClicksOnlyClearTheFirstTag()
{
    MainWindow w;
    QCOMPARE(child<QComboBox>(w, "metricCombo")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "groupCombo")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "metricCombo")->property("tag").toString(), QString());
    QCOMPARE(child<QComboBox>(w, "groupCombo")->property("tag").toString(), QString());
    QCOMPARE(child<QComboBox>(w, "metricCombo")->count(), 12);
    QCOMPARE(child<QComboBox>(w, "metricCombo")->itemText(10), u"Position"_s);
}

void TestChartWindow::firstTagSwallowsOneClick_data()
{
    QTest::addColumn<bool>("groupList");
    QTest::newRow("cboLeft") << false;
    QTest::newRow("cboGroup") << true;
}

void TestChartWindow::firstTagSwallowsOneClick()
{
    QFETCH(bool, groupList);
    MainWindow w;
    setRange(w, 5, QDate(2007, 1, 1), QDate(2007, 3, 31));
    emit w.nodeStatisticsShown();
    QCOMPARE(w.chartData().bars.size(), size_t(90));
    QComboBox* list =
        groupList ? child<QComboBox>(w, "groupCombo") : child<QComboBox>(w, "metricCombo");
    list->setProperty("tag", u"first"_s);

    list->setCurrentIndex(2); // swallowed: clears the tag only
    QCOMPARE(list->property("tag").toString(), QString());
    QCOMPARE(w.chartData().metric, u"Average Cost Per Click"_s);
    QCOMPARE(w.chartData().unit, ChartUnit::Day);

    list->setCurrentIndex(1); // redraws
    if (groupList) {
        QCOMPARE(w.chartData().unit, ChartUnit::Week);
        QCOMPARE(child<QComboBox>(w, "metricCombo")->currentText(), u"Average Cost Per Click"_s);
    } else {
        QCOMPARE(w.chartData().metric, u"Budget"_s);
        QCOMPARE(child<ChartWidget>(w, "chartView")->chartData().metric, u"Budget"_s);
    }
}

void TestChartWindow::followsNodeStatistics()
{
    MainWindow w;
    insertLine(*w.database(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-05"}, {"Clicks", 7}});
    child<QComboBox>(w, "metricCombo")->setCurrentIndex(3); // Clicks
    setRange(w, 5, QDate(2007, 3, 4), QDate(2007, 3, 10));
    emit w.nodeStatisticsShown();
    QCOMPARE(w.chartData().bars.size(), size_t(7));
    QCOMPARE(w.chartData().bars[1].value, 7.0);
    QCOMPARE(child<ChartWidget>(w, "chartView")->chartData().metric, u"Clicks"_s);
}

void TestChartWindow::allWritesTableSpanIntoPickers()
{
    MainWindow w;
    insertLine(*w.database(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-20"}});
    insertLine(*w.database(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-04"}});
    setRange(w, 4, QDate(1989, 1, 1), QDate(2032, 1, 1));
    QSignalSpy edits(child<QDateEdit>(w, "startEdit"), &QDateEdit::dateChanged);
    w.drawChart();
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 4));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 20));
    QCOMPARE(edits.count(), 0); // written by the program, not an edit
    QCOMPARE(w.chartData().bars.size(), size_t(17));
}

void TestChartWindow::allOnEmptyTableKeepsPickers()
{
    MainWindow w;
    setRange(w, 4, QDate(2007, 3, 4), QDate(2007, 3, 10));
    w.drawChart();
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 3, 4));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 10));
    QCOMPARE(w.chartData().bars.size(), size_t(7));
    for (const ChartBar& b : w.chartData().bars)
        QCOMPARE(b.value, 0.0);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestChartWindow::failingQueryShowsMessage()
{
    MainWindow w;
    setRange(w, 5, QDate(2007, 3, 4), QDate(2007, 3, 10));
    w.database()->exec("DROP TABLE tblGoogleDays");
    w.drawChart();
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY2(Dialogs::shown().first().text.contains(w.dbPath()) &&
                 Dialogs::shown().first().text.contains(u"tblGoogleDays"_s),
             qPrintable(Dialogs::shown().first().text));
    QVERIFY(w.chartData().bars.empty());
    // The window stays usable: another list change draws again without a crash.
    child<QComboBox>(w, "metricCombo")->setCurrentIndex(4);
    QCOMPARE(Dialogs::shown().size(), 2);
}

VENTAREL_TEST_MAIN(TestChartWindow, QApplication)
#include "tst_chartwindow.moc"
