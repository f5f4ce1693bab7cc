/*
 * Checks that comparedBars gives one entry per bar of the chart, holding the other period's value
 * or nothing where that period has no such day. initTestCase writes a few days of clicks; each
 * data row names a period and a comparison, and barsLineUp builds the chart first because
 * comparedBars takes it as input.
 */
#include "core/chart/ChartMetric.h"
#include "core/chart/ChartOverlay.h"
#include "core/chart/ChartPoints.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

// The other period's bars lined up with the chart's by index, from a real database.
class TestChartOverlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void barsLineUp_data();
    void barsLineUp();

private:
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first, before the directory holding the file is
    // removed.
    DatabasePtr m_db;
};

void TestChartOverlay::initTestCase()
{
    const QString file = m_dir.filePath(u"overlay.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    m_db = openDatabaseFile(file).take();
    // The counts all differ, so a value read from the wrong day shows up. The 5 and 7 lie in the
    // charted week itself and must not appear among the compared bars.
    const struct
    {
        const char* day;
        int clicks;
    } lines[] = {{"2007-03-04", 5}, {"2007-03-10", 7}, {"2007-02-25", 2}, {"2007-03-03", 9},
                 {"2028-02-29", 4}, {"2027-02-28", 3}, {"2027-02-01", 1}};
    for (const auto& l : lines)
        insertCampaignDay(*m_db, u"c"_s, QString::fromLatin1(l.day), {{u"Clicks"_s, l.clicks}});
}

void TestChartOverlay::barsLineUp_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QList<double>>("values"); // -1 where no bar stands beside the chart's
    QTest::addColumn<QDate>("firstOther");
    const QDate week(2007, 3, 4), weekEnd(2007, 3, 10);
    // The seven days before 4 March run from 25 February, with 2 clicks, to 3 March, with 9; days
    // without a line count as 0, not as missing bars.
    QTest::newRow("week by days, previous")
        << week << weekEnd << int(Comparison::PreviousPeriod) << QList<double>{2, 0, 0, 0, 0, 0, 9}
        << QDate(2007, 2, 25);
    QList<double> february(29, 0);
    february[0] = 1;
    february[27] = 3;
    february[28] = -1; // February 2027 has one day fewer
    QTest::newRow("leap February, a year earlier")
        << QDate(2028, 2, 1) << QDate(2028, 2, 29) << int(Comparison::YearEarlier) << february
        << QDate(2027, 2, 1);
    QTest::newRow("no comparison")
        << week << weekEnd << int(Comparison::None) << QList<double>(7, -1) << QDate();
}

void TestChartOverlay::barsLineUp()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, comparison);
    QFETCH(QList<double>, values);
    QFETCH(QDate, firstOther);
    const int clicks = *chartMetricIndex(u"Clicks"_s);
    const auto chart =
        chartPoints(*m_db, NodeFilter::root(), first, last, ChartGrouping::Days, clicks);
    QVERIFY(chart);
    const auto bars = comparedBars(*m_db, NodeFilter::root(), {first, last}, Comparison(comparison),
                                   ChartGrouping::Days, clicks, chart.value());
    QVERIFY2(bars, qPrintable(bars.error()));
    QList<double> got;
    for (const auto& bar : bars.value())
        got << (bar ? bar->value : -1);
    QCOMPARE(got, values);
    // The row without a comparison has an invalid date here, since its first entry is empty and
    // must not be dereferenced.
    if (firstOther.isValid())
        QCOMPARE(bars.value().front()->first, firstOther);
}

VENTAREL_TEST_MAIN(TestChartOverlay, QCoreApplication)
#include "tst_chartoverlay.moc"
