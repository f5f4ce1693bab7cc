#include "app/Folders.h"
#include "app/MainWindow.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QChartView>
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
    static void setRange(frmMain& w, int rangeIndex, QDate start, QDate end);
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

void TestChartWindow::setRange(frmMain& w, int rangeIndex, QDate start, QDate end)
{
    const QSignalBlocker b0(w.ui.cboRange), b1(w.ui.dtpStart), b2(w.ui.dtpEnd);
    w.ui.cboRange->setCurrentIndex(rangeIndex);
    w.ui.dtpStart->setDate(start);
    w.ui.dtpEnd->setDate(end);
}

void TestChartWindow::startUpClicksOnlyClearTheFirstTag()
{
    frmMain w;
    QCOMPARE(w.ui.cboLeft->currentIndex(), 0);
    QCOMPARE(w.ui.cboGroup->currentIndex(), 0);
    QCOMPARE(w.ui.cboLeft->property("tag").toString(), QString());
    QCOMPARE(w.ui.cboGroup->property("tag").toString(), QString());
    QCOMPARE(w.ui.cboLeft->count(), 12);
    QCOMPARE(w.ui.cboLeft->itemText(10), u"Position"_s);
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
    frmMain w;
    setRange(w, 5, QDate(2007, 1, 1), QDate(2007, 3, 31));
    emit w.nodeStatisticsShown();
    QCOMPARE(w.chartData().bars.size(), size_t(90));
    QComboBox* list = groupList ? w.ui.cboGroup : w.ui.cboLeft;
    list->setProperty("tag", u"first"_s);

    list->setCurrentIndex(2); // swallowed: clears the tag only
    QCOMPARE(list->property("tag").toString(), QString());
    QCOMPARE(w.chartData().metric, u"Average Cost Per Click"_s);
    QCOMPARE(w.chartData().unit, ChartUnit::Day);

    list->setCurrentIndex(1); // redraws
    if (groupList) {
        QCOMPARE(w.chartData().unit, ChartUnit::Week);
        QCOMPARE(w.ui.cboLeft->currentText(), u"Average Cost Per Click"_s);
    } else {
        QCOMPARE(w.chartData().metric, u"Budget"_s);
        QCOMPARE(w.ui.mscMain->chart()->title(), u"Budget"_s);
    }
}

void TestChartWindow::followsNodeStatistics()
{
    frmMain w;
    insertLine(*w.conn(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-05"}, {"Clicks", 7}});
    w.ui.cboLeft->setCurrentIndex(3); // Clicks
    setRange(w, 5, QDate(2007, 3, 4), QDate(2007, 3, 10));
    emit w.nodeStatisticsShown();
    QCOMPARE(w.chartData().bars.size(), size_t(7));
    QCOMPARE(w.chartData().bars[1].value, 7.0);
    QCOMPARE(w.ui.mscMain->chart()->title(), u"Clicks"_s);
}

void TestChartWindow::allWritesTableSpanIntoPickers()
{
    frmMain w;
    insertLine(*w.conn(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-20"}});
    insertLine(*w.conn(), {{"Campaign", "c"}, {"GoogleDate", "2007-03-04"}});
    setRange(w, 4, QDate(1989, 1, 1), QDate(2032, 1, 1));
    QSignalSpy edits(w.ui.dtpStart, &QDateEdit::dateChanged);
    w.drawChart();
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 3, 4));
    QCOMPARE(w.ui.dtpEnd->date(), QDate(2007, 3, 20));
    QCOMPARE(edits.count(), 0); // written by the program, not an edit
    QCOMPARE(w.chartData().bars.size(), size_t(17));
}

void TestChartWindow::allOnEmptyTableKeepsPickers()
{
    frmMain w;
    setRange(w, 4, QDate(2007, 3, 4), QDate(2007, 3, 10));
    w.drawChart();
    QCOMPARE(w.ui.dtpStart->date(), QDate(2007, 3, 4));
    QCOMPARE(w.ui.dtpEnd->date(), QDate(2007, 3, 10));
    QCOMPARE(w.chartData().bars.size(), size_t(7));
    for (const ChartBar& b : w.chartData().bars)
        QCOMPARE(b.value, 0.0);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestChartWindow::failingQueryShowsMessage()
{
    frmMain w;
    setRange(w, 5, QDate(2007, 3, 4), QDate(2007, 3, 10));
    w.conn()->exec("DROP TABLE tblGoogleDays");
    w.drawChart();
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY2(Dialogs::shown().first().text.contains(w.dbPath()) &&
                 Dialogs::shown().first().text.contains(u"tblGoogleDays"_s),
             qPrintable(Dialogs::shown().first().text));
    QVERIFY(w.chartData().bars.empty());
    // The window stays usable: another list change draws again without a crash.
    w.ui.cboLeft->setCurrentIndex(4);
    QCOMPARE(Dialogs::shown().size(), 2);
}

VENTAREL_TEST_MAIN(TestChartWindow, QApplication)
#include "tst_chartwindow.moc"
