/*
 * Checks the numbers behind the chart: rounding to two decimals, metric names, the value of each
 * bar, the table's date span and the answer to a failing query. initTestCase runs once and fills
 * one database file that values, rangesOutsideTheTable and dateSpan then only read, so changing a
 * line there shifts expected numbers in several tests. Methods ending in _data supply rows that Qt
 * Test feeds to the method of the same name, one run per row. dateSpan and failingQueryIsReported
 * also build small in-memory tables for cases the shared file can't show.
 */
#include "core/chart/ChartMetric.h"
#include "core/chart/ChartPoints.h"
#include "core/db/DatabaseFile.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

// QTest data columns carry their values through Qt's meta-type system, so the enum is declared to
// it before values_data and rangesOutsideTheTable_data use it as a column type.
Q_DECLARE_METATYPE(ChartGrouping)

// Two days of lines in the week from Sunday 4 March 2007 (the other five days are empty) and
// one far line on 30 April that only ranges reaching it may count.
class TestChartPoints : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void metricNames();
    void values_data();
    void values();
    void rangesOutsideTheTable_data();
    void rangesOutsideTheTable();
    void dateSpan();
    void failingQueryIsReported();

private:
    static NodeFilter keywordK1();
    // Declared before m_db on purpose to keep: members are destroyed in reverse order, so m_db
    // goes before the directory that holds its file is removed.
    QTemporaryDir m_dir;
    DatabasePtr m_db;
};

// The path to one keyword, one child per level from campaign (1) down to keyword (4). The texts
// must equal those of the k1 lines in initTestCase, or the filter matches nothing.
NodeFilter TestChartPoints::keywordK1()
{
    return NodeFilter::root()
        .child(1, u"c1"_s)
        .child(2, u"a1"_s)
        .child(3, u"Search Only"_s)
        .child(4, u"k1"_s);
}

void TestChartPoints::initTestCase()
{
    const QString file = m_dir.filePath(u"points.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto opened = openDatabaseFile(file);
    QVERIFY(opened.ok());
    m_db = opened.take();
    const QString search = u"Search Only"_s, content = u"Content Only"_s;
    // This line and the next share campaign c1 and the day, and both carry the budget of 50, which
    // must count once. Their positions are weighted by impressions: (2 x 100 + 4 x 50) / 150 =
    // 2.67, where a plain mean would give 3.
    insertLine(*m_db, {{"Campaign", "c1"},
                       {"Adgroup", "a1"},
                       {"AdwordsTyp", search},
                       {"KeyWord", "k1"},
                       {"kwType", "Broad"},
                       {"GoogleDate", "2007-03-04"},
                       {"Clicks", 2},
                       {"Impressions", 100},
                       {"cost", 3'000'000},
                       {"conv", 1},
                       {"Transactions", 1},
                       {"Budget", 50'000'000},
                       {"MaxCpc", 1'500'000},
                       {"Pos", 2.0},
                       {"ctr", 2.0}});
    // Has no MaxCpc, just as the k1 line has no MaxContentCpc. A mean over bids must leave out
    // lines without one: Max CPC of the day is (1.5 + 2) / 2 = 1.75, not 3.5 / 3 = 1.17.
    insertLine(*m_db, {{"Campaign", "c1"},
                       {"Adgroup", "a1"},
                       {"AdwordsTyp", search},
                       {"KeyWord", "k2"},
                       {"kwType", "Exact"},
                       {"GoogleDate", "2007-03-04"},
                       {"Clicks", 1},
                       {"Impressions", 50},
                       {"cost", 500'000},
                       {"Budget", 50'000'000},
                       {"MaxContentCpc", 400'000},
                       {"Pos", 4.0}});
    // A second campaign without traffic. It raises the day's budget by 20 to 70 and adds one bid
    // of each kind, yet leaves clicks, costs and position as they were.
    insertLine(*m_db, {{"Campaign", "c2"},
                       {"Adgroup", "a9"},
                       {"AdwordsTyp", content},
                       {"KeyWord", "k9"},
                       {"kwType", "Broad"},
                       {"GoogleDate", "2007-03-04"},
                       {"Budget", 20'000'000},
                       {"MaxCpc", 2'000'000},
                       {"MaxContentCpc", 600'000}});
    // Every divisor of this day is 0: no clicks, conversions, positions or bids.
    insertLine(*m_db, {{"Campaign", "c1"},
                       {"Adgroup", "a1"},
                       {"AdwordsTyp", search},
                       {"KeyWord", "k1"},
                       {"kwType", "Broad"},
                       {"GoogleDate", "2007-03-05"},
                       {"Impressions", 10},
                       {"Budget", 50'000'000}});
    // The same campaign in other letter case: its budget is that campaign-day's again.
    insertLine(*m_db, {{"Campaign", "C1"},
                       {"Adgroup", "a1"},
                       {"AdwordsTyp", search},
                       {"KeyWord", "k3"},
                       {"kwType", "Broad"},
                       {"GoogleDate", "2007-03-05"},
                       {"Budget", 50'000'000}});
    // The click count is large so that a range counting this day by mistake shows at once: the 3
    // clicks of the March week would become 103.
    insertLine(*m_db, {{"Campaign", "c1"},
                       {"Adgroup", "a1"},
                       {"AdwordsTyp", search},
                       {"KeyWord", "k1"},
                       {"kwType", "Broad"},
                       {"GoogleDate", "2007-04-30"},
                       {"Clicks", 100},
                       {"Impressions", 1000}});
}

void TestChartPoints::roundsHalfToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");
    QTest::newRow("0.125 down to even") << 0.125 << 0.12;
    QTest::newRow("0.135 up to even") << 0.135 << 0.14;
    // This value and 1.005 both lie just under the half as doubles, yet they go different ways.
    // Multiplied by 100, 2.675 becomes exactly 267.5 and the tie goes to the even 268, while 1.005
    // becomes 100.49999999999999, which is no tie and gives 100. A change to the arithmetic in
    // roundHalfEven2 can flip either row.
    QTest::newRow("2.675 stored below the half") << 2.675 << 2.68;
    QTest::newRow("1.005 stored below the half") << 1.005 << 1.0;
    // The tie goes to the even neighbour on this side of zero too: -12.5 hundredths become -12,
    // not -13.
    QTest::newRow("negative half") << -0.125 << -0.12;
    QTest::newRow("not a half") << 1.16666 << 1.17;
    QTest::newRow("whole") << 42.0 << 42.0;
}

void TestChartPoints::roundsHalfToEven()
{
    QFETCH(double, x);
    QTEST(roundHalfEven2(x), "rounded");
}

void TestChartPoints::metricNames()
{
    const QStringList names = chartMetricNames();
    QCOMPARE(names.size(), kChartMetricCount);
    QCOMPARE(names.front(), u"Average Cost Per Click"_s);
    QCOMPARE(names.back(), u"Transactions"_s);
    // The lookup takes a caption as well as its lower-case form with hyphens, but only a whole
    // name: the bare "Max", which begins two captions, finds nothing.
    QCOMPARE(chartMetricIndex(u"max-content-cpc"_s), 8);
    QCOMPARE(chartMetricIndex(u"Max CPC"_s), 9);
    QVERIFY(!chartMetricIndex(u"Max"_s));
}

void TestChartPoints::values_data()
{
    QTest::addColumn<bool>("keywordNode");
    QTest::addColumn<ChartGrouping>("grouping");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QList<double>>("expected"); // days: the 4th, the 5th, then five empty days

    const auto days = ChartGrouping::Days, weeks = ChartGrouping::Weeks;
    auto row = [](const char* name, bool keyword, ChartGrouping g, const QString& metric,
                  QList<double> v) {
        // values() asks for seven days, so a day row gets zeros for the 6th to the 10th and must
        // itself give exactly two values. A week row has a single bar and stays as written.
        if (g == ChartGrouping::Days)
            v << 0 << 0 << 0 << 0 << 0;
        QTest::newRow(name) << keyword << g << metric << v;
    };
    // A day whose divisor is 0 is expected to keep its bar at 0, not to lose it or to hold NaN.
    row("avg cpc: 3.5 over 3 clicks; no clicks", false, days, u"Average Cost Per Click"_s,
        {1.17, 0});
    // On the 4th, c1 counts once and c2 once: 50 + 20 = 70. On the 5th, c1 and C1 are one
    // campaign, so the bar is 50 and not 100.
    row("budget: once per campaign-day", false, days, u"Budget"_s, {70, 50});
    row("ctr: 3 clicks of 150", false, days, u"Click Through Rate"_s, {2, 0});
    row("clicks", false, days, u"Clicks"_s, {3, 0});
    row("conversions", false, days, u"Conversions"_s, {1, 0});
    row("cost per conversion; none", false, days, u"Cost Per Conversion"_s, {3.5, 0});
    row("costs", false, days, u"Costs"_s, {3.5, 0});
    row("impressions", false, days, u"Impressions"_s, {150, 10});
    // Stored in millionths like every money column, charted in currency units.
    row("max content cpc: mean of 0.4 and 0.6", false, days, u"Max Content CPC"_s, {0.5, 0});
    row("max cpc: mean of 1.5 and 2", false, days, u"Max CPC"_s, {1.75, 0});
    row("position: 400 over 150 impressions", false, days, u"Position"_s, {2.67, 0});
    row("transactions", false, days, u"Transactions"_s, {1, 0});
    row("keyword avg cpc", true, days, u"Average Cost Per Click"_s, {1.5, 0});
    row("keyword budget", true, days, u"Budget"_s, {50, 50});
    row("keyword max content cpc: no bid", true, days, u"Max Content CPC"_s, {0, 0});
    row("keyword position", true, days, u"Position"_s, {2, 0});
    // A week's ratio comes from the week's sums, 3.5 / 3 = 1.17. Averaging the day bars 1.17 and 0
    // would give a lower figure.
    row("week avg cpc", false, weeks, u"Average Cost Per Click"_s, {1.17});
    // The budget of c1 counts again on its second day: 50 + 20 + 50 = 120.
    row("week budget: three campaign-days", false, weeks, u"Budget"_s, {120});
    row("week impressions", false, weeks, u"Impressions"_s, {160});
    // The 10 impressions of the 5th have no position and stay out of the divisor: 400 / 150 =
    // 2.67, where 400 / 160 would give 2.5.
    row("week position", false, weeks, u"Position"_s, {2.67});
}

void TestChartPoints::values()
{
    QFETCH(bool, keywordNode);
    QFETCH(ChartGrouping, grouping);
    QFETCH(QString, metric);
    QFETCH(QList<double>, expected);
    // The metric index is dereferenced without a check, so each row must name a known metric. The
    // fixed C locale keeps the result independent of the machine's settings.
    const auto r =
        chartPoints(*m_db, keywordNode ? keywordK1() : NodeFilter::root(), QDate(2007, 3, 4),
                    QDate(2007, 3, 10), grouping, *chartMetricIndex(metric), QLocale::c());
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QCOMPARE(r.value().metric, metric);
    QList<double> got;
    for (const ChartBar& b : r.value().bars)
        got << b.value;
    QCOMPARE(got, expected);
}

// Short ranges, wide ranges and ranges over the whole table are queried differently; each
// counts exactly its own days.
void TestChartPoints::rangesOutsideTheTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<ChartGrouping>("grouping");
    QTest::addColumn<QList<double>>("clicks");
    const QDate mar4(2007, 3, 4), mar5(2007, 3, 5), mar10(2007, 3, 10);
    const QDate mar1(2007, 3, 1), may31(2007, 5, 31);
    const auto days = ChartGrouping::Days, weeks = ChartGrouping::Weeks;
    const auto months = ChartGrouping::Months;
    // Root and campaign agree on 3 because c2 has no clicks; the keyword rows give 2, as the third
    // click belongs to k2.
    QTest::newRow("root, two days") << 0 << mar4 << mar5 << days << QList<double>{3, 0};
    QTest::newRow("campaign, two days") << 1 << mar4 << mar5 << days << QList<double>{3, 0};
    QTest::newRow("root, a week") << 0 << mar4 << mar10 << weeks << QList<double>{3};
    QTest::newRow("keyword, a week") << 4 << mar4 << mar10 << weeks << QList<double>{2};
    // Starts before the first stored day and ends after the last, so it covers the whole table.
    // March has 3 clicks, April the 100 of the far line, and May must still get an empty bar.
    QTest::newRow("root, every day") << 0 << mar1 << may31 << months << QList<double>{3, 100, 0};
    QTest::newRow("keyword, every day") << 4 << mar1 << may31 << months << QList<double>{2, 100, 0};
}

void TestChartPoints::rangesOutsideTheTable()
{
    QFETCH(int, level);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(ChartGrouping, grouping);
    // Only the level of the full keyword path changes; the deeper keys stay in the filter and must
    // be ignored. At level 0 the answer is 3, which includes the click of k2.
    NodeFilter node = keywordK1();
    node.level = level;
    const auto r = chartPoints(*m_db, node, start, end, grouping, *chartMetricIndex(u"Clicks"_s));
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QList<double> got;
    for (const ChartBar& b : r.value().bars)
        got << b.value;
    QTEST(got, "clicks");
}

void TestChartPoints::dateSpan()
{
    auto span = tableDateSpan(*m_db);
    QVERIFY(span.ok());
    QVERIFY(span.value().has_value());
    QCOMPARE(span.value()->first, QDate(2007, 3, 4));
    QCOMPARE(span.value()->last, QDate(2007, 4, 30));

    SQLite::Database empty(":memory:", SQLite::OPEN_READWRITE);
    empty.exec("CREATE TABLE tblGoogleDays (GoogleDate TEXT)");
    // An empty table is a successful answer without a span, not an error, so a caller has to test
    // has_value() after ok().
    span = tableDateSpan(empty);
    QVERIFY(span.ok());
    QVERIFY(!span.value().has_value());
}

// The table exists but lacks the cost column that metric 0, average cost per click, needs. The
// query therefore fails inside SQLite, and the reported text must name the column.
void TestChartPoints::failingQueryIsReported()
{
    SQLite::Database broken(":memory:", SQLite::OPEN_READWRITE);
    broken.exec("CREATE TABLE tblGoogleDays (GoogleDate TEXT)");
    const auto r = chartPoints(broken, NodeFilter::root(), QDate(2007, 3, 4), QDate(2007, 3, 10),
                               ChartGrouping::Days, 0);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().contains(u"cost"_s), qPrintable(r.error()));
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output is included here, after the
// class definition it refers to.
VENTAREL_TEST_MAIN(TestChartPoints, QCoreApplication)
#include "tst_chartpoints.moc"
