/*
 * Checks how chartPeriods cuts a range of days into bars and how googleWeekNumber counts weeks.
 * Each row of periods_data gives a range and a grouping with the expected unit, step, bar count
 * and outer labels. periods() compares these and then walks the bars to prove that they cover the
 * range without gap or overlap.
 */
#include "core/chart/ChartPeriods.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

// Lets QtTest keep the enums in data columns and fetch them back by type.
Q_DECLARE_METATYPE(ChartGrouping)
Q_DECLARE_METATYPE(ChartUnit)

class TestChartPeriods : public QObject
{
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void startAfterEndGivesOneEmptyBar();
    void weekNumbers_data();
    void weekNumbers();
};

void TestChartPeriods::periods_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<ChartGrouping>("grouping");
    QTest::addColumn<ChartUnit>("unit");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("bars");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QDate>("lastBarFirst");
    QTest::addColumn<QString>("lastLabel");

    const QDate s(2007, 1, 1); // a Monday
    const auto days = ChartGrouping::Days;
    // d is the length of the range in days; lastFirst is how many days after s the last bar
    // starts.
    auto row = [&](const char* name, int d, ChartUnit unit, int step, int bars, int lastFirst,
                   const QString& lastLabel) {
        QTest::newRow(name) << s << s.addDays(d - 1) << days << unit << step << bars << u"Jan 01"_s
                            << s.addDays(lastFirst) << lastLabel;
    };
    // The rows expect the smallest step that stays within 90 bars. 91 days in twos make 46 bars,
    // the last with a single day; 181 days in twos would make 91, so the step becomes 3 and gives
    // 61.
    row("90 days", 90, ChartUnit::Day, 1, 90, 89, u"Mar 31"_s);
    row("91 days", 91, ChartUnit::Day, 2, 46, 90, u"Apr 01"_s);
    row("100 days keep their last two", 100, ChartUnit::Day, 2, 50, 98, u"Apr 09"_s);
    row("181 days", 181, ChartUnit::Day, 3, 61, 180, u"Jun 30"_s);
    row("182 days", 182, ChartUnit::Day, 3, 61, 180, u"Jun 30"_s);
    row("365 days", 365, ChartUnit::Day, 5, 73, 360, u"Dec 27"_s);
    row("720 days", 720, ChartUnit::Day, 8, 90, 712, u"Dec 13"_s);
    // 91 bars of 8 days: weeks; 2006-12-31 .. 2008-12-27 are 104 weeks.
    QTest::newRow("724 days") << s << s.addDays(723) << days << ChartUnit::Week << 2 << 52
                              << u"2007 01"_s << QDate(2008, 12, 14) << u"2008 51"_s;
    // The 725th day is 25 December 2008, in the same week as the 724th, so nothing changes. 104
    // weeks are more than 90 bars and are paired into 52.
    QTest::newRow("725 days") << s << s.addDays(724) << days << ChartUnit::Week << 2 << 52
                              << u"2007 01"_s << QDate(2008, 12, 14) << u"2008 51"_s;
    // Weeks start on Sunday and are cut to the range: 4 to 6 January, then 7 to 9 January.
    QTest::newRow("6 days over a Sunday by weeks")
        << QDate(2007, 1, 4) << QDate(2007, 1, 9) << ChartGrouping::Weeks << ChartUnit::Week << 1
        << 2 << u"2007 01"_s << QDate(2007, 1, 7) << u"2007 02"_s;
    QTest::newRow("13 days by weeks")
        << QDate(2007, 1, 3) << QDate(2007, 1, 15) << ChartGrouping::Weeks << ChartUnit::Week << 1
        << 3 << u"2007 01"_s << QDate(2007, 1, 14) << u"2007 03"_s;
    QTest::newRow("15 January to 10 March by months")
        << QDate(2007, 1, 15) << QDate(2007, 3, 10) << ChartGrouping::Months << ChartUnit::Month
        << 1 << 3 << u"2007 Jan"_s << QDate(2007, 3, 1) << u"2007 Mar"_s;
    // June 1989 to February 2060 is 849 months, while the calendar years touched number 72.
    QTest::newRow("72 years by months fall back to years")
        << QDate(1989, 6, 1) << QDate(2060, 2, 1) << ChartGrouping::Months << ChartUnit::Year << 1
        << 72 << u"1989"_s << QDate(2060, 1, 1) << u"2060"_s;
}

void TestChartPeriods::periods()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(ChartGrouping, grouping);
    const ChartData d = chartPeriods(start, end, grouping, QLocale::c());
    QTEST(d.unit, "unit");
    QTEST(d.step, "step");
    QTEST(int(d.bars.size()), "bars");
    QTEST(d.bars.front().label, "firstLabel");
    QCOMPARE(d.bars.front().first, start);
    QTEST(d.bars.back().first, "lastBarFirst");
    QTEST(d.bars.back().label, "lastLabel");
    QCOMPARE(d.bars.back().last, end);

    // Every day of the range in exactly one bar, in order.
    long long counted = 0;
    for (size_t i = 0; i < d.bars.size(); ++i) {
        QVERIFY(d.bars[i].dayCount() > 0);
        if (i > 0)
            QCOMPARE(d.bars[i].first, d.bars[i - 1].last.addDays(1));
        counted += d.bars[i].dayCount();
    }
    // daysTo leaves out one end of the range, hence the + 1.
    QCOMPARE(counted, start.daysTo(end) + 1);
}

// A reversed range keeps the requested unit and yields one bar with no days, so front() and back()
// stay valid. Its label comes from the start: 10 March is in week 10, 1 March in week 9.
void TestChartPeriods::startAfterEndGivesOneEmptyBar()
{
    const ChartData d =
        chartPeriods(QDate(2007, 3, 10), QDate(2007, 3, 1), ChartGrouping::Weeks, QLocale::c());
    QCOMPARE(d.unit, ChartUnit::Week);
    QCOMPARE(d.step, 1);
    QCOMPARE(d.bars.size(), size_t(1));
    QCOMPARE(d.bars[0].label, u"2007 10"_s);
    QCOMPARE(d.bars[0].dayCount(), 0);
    QCOMPARE(d.bars[0].value, 0.0);
}

void TestChartPeriods::weekNumbers_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");
    QTest::newRow("5 March 2007") << QDate(2007, 3, 5) << 10;
    QTest::newRow("7 January 2007, a Sunday") << QDate(2007, 1, 7) << 2;
    // Week 1 holds 1 January and ends on the first Saturday. 1 January 2000 was itself a Saturday,
    // so week 2 began the next day, and 31 December, a Sunday, opens week 54. ISO numbering would
    // give other results for such days.
    QTest::newRow("31 December 2000") << QDate(2000, 12, 31) << 54;
    QTest::newRow("1 January 2005, a Saturday") << QDate(2005, 1, 1) << 1;
    QTest::newRow("2 January 2005") << QDate(2005, 1, 2) << 2;
}

void TestChartPeriods::weekNumbers()
{
    QFETCH(QDate, date);
    QTEST(googleWeekNumber(date), "week");
}

VENTAREL_TEST_MAIN(TestChartPeriods, QCoreApplication)
#include "tst_chartperiods.moc"
