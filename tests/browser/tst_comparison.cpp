/*
 * Checks how one period's figures are set against another's, first for a single pair of cell texts
 * and then for whole grids. comparisonPeriod works out the other dates, showComparedStatistics
 * fills the grid for the range and returns the comparison beside it, and described and rowText
 * turn both into strings that can be compared in one go. The tests share one database, filled once
 * in initTestCase and only read afterwards. A line added there can therefore change the sums that
 * several tests expect.
 */
#include "core/chart/ComparisonPeriod.h"
#include "core/stats/ComparedStatistics.h"
#include "core/stats/GridLayout.h"
#include "core/stats/NavTree.h"
#include "core/stats/StatGrid.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// A node's figures against another period, checked against sums worked out by hand.
class TestComparison : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void figure_data();
    void figure();
    void weekAgainstTheWeekBefore();
    void leapFebruary_data();
    void leapFebruary();
    void emptyPeriods();

private:
    QTemporaryDir m_dir;
    DatabasePtr m_db;
};

namespace {

// "other change tone" for columns 1..12, the tone as +, - or =.
QStringList described(const ComparedRow& row)
{
    QStringList out;
    // Starts at 1 because column 0 holds the name, which has nothing to compare.
    for (int c = 1; c <= 12; ++c) {
        const ComparedFigure& f = row[size_t(c)];
        const char tone = f.tone == ChangeTone::Good ? '+' : f.tone == ChangeTone::Bad ? '-' : '=';
        // An empty change leaves two spaces in a row, as in "0  +" for a figure that had nothing
        // before it.
        out << f.other + u' ' + f.change + u' ' + QChar::fromLatin1(tone);
    }
    return out;
}

// Joins the name and the twelve figures of a row, so one comparison covers the row and a failure
// shows the whole of it.
QString rowText(const StatGrid& grid, int r)
{
    QStringList cells;
    for (int c = 0; c <= 12; ++c)
        cells << grid.text(r, c);
    return cells.join(u'|');
}

} // namespace

void TestComparison::initTestCase()
{
    const QString file = m_dir.filePath(u"compare.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    m_db = openDatabaseFile(file).take();
    const struct
    {
        const char *campaign, *day;
        int clicks, imps;
        // Costs are in millionths: 5'000'000 is shown as 5 in the grid.
        long long cost;
        int conv;
        double value;
    } lines[] = {
        // The week of Sunday 4 March 2007 ...
        {"Alpha", "2007-03-04", 10, 1000, 5'000'000, 1, 20},
        {"Alpha", "2007-03-10", 10, 1000, 5'000'000, 1, 10},
        {"New", "2007-03-07", 5, 100, 1'000'000, 0, 0},
        // ... and the week before it.
        {"Alpha", "2007-02-25", 16, 2000, 12'000'000, 1, 24},
        {"Gone", "2007-03-03", 4, 400, 2'000'000, 0, 0},
        // February 2028 has 29 days; the 29 days before it start on 3 January.
        {"Leap", "2028-02-29", 7, 70, 0, 0, 0},
        {"Leap", "2028-01-31", 2, 20, 0, 0, 0},
        {"Leap", "2028-01-02", 50, 500, 0, 0, 0},
        {"Leap", "2027-02-28", 3, 30, 0, 0, 0},
        {"Leap", "2027-03-01", 100, 1000, 0, 0, 0},
    };
    // The cpc is an integer division in millionths, 12'000'000 / 16 = 750'000 for Alpha's earlier
    // week. The condition keeps a line without clicks from dividing by zero.
    for (const auto& l : lines)
        insertCampaignDay(*m_db, QString::fromLatin1(l.campaign), QString::fromLatin1(l.day),
                          {{u"Clicks"_s, l.clicks},
                           {u"Impressions"_s, l.imps},
                           {u"cost"_s, l.cost},
                           {u"cpc"_s, l.clicks ? l.cost / l.clicks : 0},
                           {u"conv"_s, l.conv},
                           {u"ConvValue"_s, l.value}});
}

void TestComparison::figure_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("tone");
    const int good = int(ChangeTone::Good), bad = int(ChangeTone::Bad),
              neutral = int(ChangeTone::Neutral);
    // The change is relative to the other period: (12 - 8) / 8 = +50%.
    QTest::newRow("more clicks") << 1 << u"12"_s << u"8"_s << u"+50%"_s << good;
    QTest::newRow("fewer conversions") << 6 << u"1"_s << u"3"_s << u"-66.67%"_s << bad;
    // Columns that are percentages already are subtracted, not divided: 1.5 - 2.25 = -0.75 points.
    QTest::newRow("CTR in points") << 3 << u"1.5%"_s << u"2.25%"_s << u"-0.75 pt"_s << bad;
    // The current text has no zero before its point and must still be read as a number: -0.5 -
    // (-10) = +9.5.
    QTest::newRow("ROI in points") << 11 << u"-.5%"_s << u"-10%"_s << u"+9.5 pt"_s << good;
    // For the cost of a click, the cost of a conversion and the position, less is better, so the
    // tone runs against the sign of the change.
    QTest::newRow("dearer clicks") << 4 << u"0.6"_s << u"0.5"_s << u"+20%"_s << bad;
    QTest::newRow("cheaper conversions") << 8 << u"4"_s << u"5"_s << u"-20%"_s << good;
    QTest::newRow("better position") << 9 << u"1.5"_s << u"2"_s << u"-25%"_s << good;
    QTest::newRow("more cost is neither") << 5 << u"20"_s << u"10"_s << u"+100%"_s << neutral;
    // There is no percentage of zero, so the change stays empty, while the tone still tells that
    // the figure rose.
    QTest::newRow("nothing before") << 10 << u"30"_s << u"0"_s << QString() << good;
    QTest::newRow("nothing either time") << 2 << u"0"_s << u"0"_s << u"0%"_s << neutral;
    // One more in 100000 is 0.001%, which rounds to 0%. The tone follows the rounded change, so no
    // colour appears beside a zero.
    QTest::newRow("too small to show") << 2 << u"100001"_s << u"100000"_s << u"0%"_s << neutral;
    // In binary floating point 0.3 - 0.1 falls just short of 0.2, so the difference has to be
    // rounded before it is written.
    QTest::newRow("float noise") << 7 << u"0.3%"_s << u"0.1%"_s << u"+0.2 pt"_s << good;
}

void TestComparison::figure()
{
    QFETCH(int, col);
    QFETCH(QString, current);
    QFETCH(QString, other);
    QFETCH(QString, change);
    QFETCH(int, tone);
    // The inputs are cell texts, percent signs included, as the grid shows them.
    const ComparedFigure f = compareFigure(col, current, other);
    QCOMPARE(f.other, other);
    QCOMPARE(f.change, change);
    QCOMPARE(int(f.tone), tone);
}

void TestComparison::weekAgainstTheWeekBefore()
{
    const DateSpan week{QDate(2007, 3, 4), QDate(2007, 3, 10)};
    const auto before = comparisonPeriod(week, Comparison::PreviousPeriod);
    QVERIFY(before);
    StatGrid grid;
    // The grid is set up before the statistics are written into it.
    GridLayout::initGrid(grid, true);
    const auto compared = showComparedStatistics(grid, *m_db, NodeFilter::root(), week.first,
                                                 week.last, before->first, before->last, true);
    QVERIFY2(compared, qPrintable(compared.error()));
    // Every campaign of either week, with zeros where the week has none of its lines.
    QCOMPARE(grid.rows(), 6);
    // Alpha's two lines summed: 20 / 2000 = 1%, 10 / 20 = 0.5 a click, 2 / 20 = 10%, 10 / 2 = 5 a
    // conversion, and an ROI of (30 - 10) / 10 = 200%.
    QCOMPARE(rowText(grid, 1), u"Alpha|20|2000|1%|0.5|10|2|10%|5|0|30|200%|0"_s);
    QCOMPARE(rowText(grid, 2), u"Gone|0|0|0%|0|0|0|0%|0|0|0|0%|0"_s);
    QCOMPARE(rowText(grid, 3), u"New|5|100|5%|0.2|1|0|0%|0|0|0|-100%|0"_s);
    // Ratios are worked out again from the sums, not averaged over the rows: 11 / 25 = 0.44 a
    // click and (30 - 11) / 11 = 172.73%.
    QCOMPARE(rowText(grid, 5), u"Summary|25|2100|1.19%|0.44|11|2|8%|5.5|0|30|172.73%|0"_s);
    const GridComparison& c = compared.value();
    QVERIFY(!c.isEmpty());
    QCOMPARE(
        described(*c.row(u"Alpha"_s)),
        (QStringList{u"16 +25% +"_s, u"2000 0% ="_s, u"0.8% +0.2 pt +"_s, u"0.75 -33.33% +"_s,
                     u"12 -16.67% ="_s, u"1 +100% +"_s, u"6.25% +3.75 pt +"_s, u"12 -58.33% +"_s,
                     u"0 0% ="_s, u"24 +25% +"_s, u"100% +100 pt +"_s, u"0 0% ="_s}));
    // Gone counts as zeros this week. Its cost per click falls from 0.5 to 0 and its ROI goes from
    // -100% to 0%, so both get the good tone although the campaign has stopped.
    QCOMPARE(described(*c.row(u"Gone"_s)),
             (QStringList{u"4 -100% -"_s, u"400 -100% -"_s, u"1% -1 pt -"_s, u"0.5 -100% +"_s,
                          u"2 -100% ="_s, u"0 0% ="_s, u"0% 0 pt ="_s, u"0 0% ="_s, u"0 0% ="_s,
                          u"0 0% ="_s, u"-100% +100 pt +"_s, u"0 0% ="_s}));
    // Without earlier lines the counts have no percentage to show, but CTR is a difference in
    // points and still gets one: 5 - 0.
    QCOMPARE(described(*c.row(u"New"_s)).mid(0, 3),
             (QStringList{u"0  +"_s, u"0  +"_s, u"0% +5 pt +"_s}));
    // The summary compares both weeks whole: 25 clicks against 20, 11.00 against 14.00.
    QCOMPARE(c.rowOf(grid, 5), &c.summary());
    QCOMPARE(
        described(c.summary()),
        (QStringList{u"20 +25% +"_s, u"2400 -12.5% -"_s, u"0.83% +0.36 pt +"_s, u"0.7 -37.14% +"_s,
                     u"14 -21.43% ="_s, u"1 +100% +"_s, u"5% +3 pt +"_s, u"14 -60.71% +"_s,
                     u"0 0% ="_s, u"24 +25% +"_s, u"71.43% +101.3 pt +"_s, u"0 0% ="_s}));
    QVERIFY(!c.rowOf(grid, 4)); // the blank row
    // Names are matched with their case, so "alpha" does not find Alpha.
    QVERIFY(!c.row(u"alpha"_s));
}

void TestComparison::leapFebruary_data()
{
    QTest::addColumn<int>("comparison");
    // The clicks just outside each period are large, 50 on 2 January 2028 and 100 on 1 March 2027,
    // so a period one day too long cannot pass. The right ones give (7 - 2) / 2 = +250% and (7 -
    // 3) / 3 = +133.33%.
    QTest::addColumn<QString>("otherClicks");
    QTest::addColumn<QString>("change");
    // 29 February against the 31st of January, never the 2nd.
    QTest::newRow("the 29 days before") << int(Comparison::PreviousPeriod) << u"2"_s << u"+250%"_s;
    // 29 February 2028 becomes 28 February 2027; 1 March 2027 stays out.
    QTest::newRow("a year earlier") << int(Comparison::YearEarlier) << u"3"_s << u"+133.33%"_s;
}

void TestComparison::leapFebruary()
{
    QFETCH(int, comparison);
    QFETCH(QString, otherClicks);
    QFETCH(QString, change);
    const DateSpan february{QDate(2028, 2, 1), QDate(2028, 2, 29)};
    const auto other = comparisonPeriod(february, Comparison(comparison));
    QVERIFY(other);
    StatGrid grid;
    GridLayout::initGrid(grid, false);
    const auto compared = showComparedStatistics(grid, *m_db, NodeFilter::root(), february.first,
                                                 february.last, other->first, other->last, false);
    QVERIFY(compared);
    // The heading, Leap, a blank row and the summary.
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.text(1, 1), u"7"_s);
    QCOMPARE(compared.value().summary()[1].other, otherClicks);
    QCOMPARE(compared.value().summary()[1].change, change);
}

void TestComparison::emptyPeriods()
{
    StatGrid grid;
    GridLayout::initGrid(grid, false);
    const auto compared =
        showComparedStatistics(grid, *m_db, NodeFilter::root(), QDate(2001, 1, 1),
                               QDate(2001, 1, 7), QDate(2000, 12, 25), QDate(2000, 12, 31), false);
    QVERIFY(compared);
    // Two periods without lines are a success with an empty comparison, not an error, and the grid
    // keeps its heading, blank row and summary.
    QVERIFY(compared.value().isEmpty());
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.text(2, 0), u"Summary"_s);
}

VENTAREL_TEST_MAIN(TestComparison, QCoreApplication)
#include "tst_comparison.moc"
