/*
 * Tests how report lines that cover a period instead of a day take part in the figures. A test
 * imports CSV fixtures into a fresh database, then asks for group totals, notes, chart bars, the
 * list of periods or the tree, and compares the result with sums of the fixtures' figures. The
 * order of imports and the chosen range matter, because a period line counts or not depending on
 * the range and on the day lines present. One test swaps the fresh database for a migrated older
 * file and imports into that.
 */
#include "core/chart/ChartMetric.h"
#include "core/chart/ChartPoints.h"
#include "core/db/CarriedFigures.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Schema.h"
#include "core/import/CsvReport.h"
#include "core/import/PeriodText.h"
#include "core/stats/NavTree.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/PeriodCounting.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Lines of reports without days counted in a node's figures only where the range holds their
// whole period and no day line of the same keyword lies in it. The fixtures' figures:
// - may-1-8: red shoes (Shoes/Group 1, Exact) 1000 impr., 50 clicks, 25.00; blue shoes
//   (Shoes/Group 1, Phrase) 400, 20, 8.00; winter boots (Boots/Group 2, Broad) 300, 9, 4.50
// - may-9-15: red shoes 600, 30, 12.00
// - day-line-inside, day lines: red shoes on 3 May 70, 7, 3.50; snow boots (Boots/Group 2,
//   Broad) on 10 May 90, 3, 1.20
// - all-time: green shoes (Shoes/Group 1, Broad) 5000, 125, 60.00, stored up to 30 June 2026
class TestPeriodLines : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void countingRule_data();
    void countingRule();
    void partlyOutsideNamed_data();
    void partlyOutsideNamed();
    void chartShowsDayLinesOnly();
    void storedPeriodsListed();
    void treeShowsPeriodKeywords();
    void olderFileMigrates();
    void periodLinesKeepWhatTheirReportCarried();

private:
    void importFixture(const QString& name);

    // Held by pointer so that init() can put a new directory in its place.
    std::unique_ptr<QTemporaryDir> m_dir;
    DatabasePtr m_db;
};

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/") + name;
}

// impressions|clicks|cost over every group of the node.
QString totals(const std::vector<GroupTotals>& groups)
{
    double impressions = 0, clicks = 0, cost = 0;
    for (const GroupTotals& g : groups) {
        impressions += g.impressions;
        clicks += g.clicks;
        cost += g.cost;
    }
    return u"%1|%2|%3"_s.arg(impressions).arg(clicks).arg(cost);
}

// Level 3 takes the network as networkValue() spells it, not a display name. Only search keywords
// are reached this way, which is where the fixtures' keywords are looked up.
NodeFilter keywordNode(const QString& campaign, const QString& adgroup, const QString& keyword)
{
    return NodeFilter::root()
        .child(1, campaign)
        .child(2, adgroup)
        .child(3, networkValue(Network::Search))
        .child(4, keyword);
}

} // namespace

// Qt Test calls this before each test function and each of its data rows, so the imports of one
// row never add to those of the next.
void TestPeriodLines::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(u"periods.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    m_db = openDatabaseFile(path).take();
}

// A failed check in here returns from this helper only; the calling test is marked as failed but
// goes on to its next statement.
void TestPeriodLines::importFixture(const QString& name)
{
    CsvReport report;
    const Status opened = report.open(fixture(u"csv-period-"_s + name + u".csv"_s));
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    // This period has no first day: the invalid QDate leaves the start open, and only the end, 30
    // June 2026, is known. It must be set between open() and importRows(), so that the lines are
    // stored with it.
    if (name == u"all-time"_s)
        report.setPeriod({QDate(), QDate(2026, 6, 30)});
    const ImportResult r = report.importRows(*m_db);
    QVERIFY2(r.ok(), qPrintable(r.error));
}

// Expected values are sums of the figures listed above the class. With may-1-8 alone these are
// 1000 + 400 + 300 = 1700 impressions, 50 + 20 + 9 = 79 clicks and 25 + 8 + 4.5 = 37.5 cost. A
// period that the range cuts adds nothing, not a share by days.
void TestPeriodLines::countingRule_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("keyword");  // empty: the root
    QTest::addColumn<QString>("expected"); // impressions|clicks|cost

    const QDate may1(2026, 5, 1), may8(2026, 5, 8), may15(2026, 5, 15);
    // Both ends of the range are inclusive: it may start on the period's first day and end on its
    // last.
    QTest::newRow("whole period inside")
        << QStringList{u"may-1-8"_s} << may1 << may8 << QString() << u"1700|79|37.5"_s;
    QTest::newRow("range wider than the period")
        << QStringList{u"may-1-8"_s} << QDate(2026, 4, 1) << QDate(2026, 5, 31) << QString()
        << u"1700|79|37.5"_s;
    QTest::newRow("range starts after the first day")
        << QStringList{u"may-1-8"_s} << QDate(2026, 5, 2) << QDate(2026, 5, 31) << QString()
        << u"0|0|0"_s;
    QTest::newRow("range ends before the last day")
        << QStringList{u"may-1-8"_s} << QDate(2026, 4, 1) << QDate(2026, 5, 7) << QString()
        << u"0|0|0"_s;
    // 400 + 300 + 70, 20 + 9 + 7, 8 + 4.5 + 3.5: red shoes' day line replaces its period line.
    QTest::newRow("a day line of the keyword inside the period wins")
        << QStringList{u"may-1-8"_s, u"day-line-inside"_s} << may1 << may8 << QString()
        << u"770|36|16"_s;
    QTest::newRow("the winning day line on the keyword's node")
        << QStringList{u"may-1-8"_s, u"day-line-inside"_s} << may1 << may8 << u"red shoes"_s
        << u"70|7|3.5"_s;
    // Snow boots' day line is another keyword: winter boots' period line still counts.
    QTest::newRow("a day line of another keyword does not")
        << QStringList{u"may-1-8"_s, u"day-line-inside"_s} << may1 << QDate(2026, 5, 10)
        << QString() << u"860|39|17.2"_s;
    // Red shoes occurs in both periods. The periods do not overlap, so its lines add up, 1000 +
    // 600 = 1600 impressions, as the next row checks on the keyword itself.
    QTest::newRow("two periods") << QStringList{u"may-1-8"_s, u"may-9-15"_s} << may1 << may15
                                 << QString() << u"2300|109|49.5"_s;
    QTest::newRow("two periods on one keyword") << QStringList{u"may-1-8"_s, u"may-9-15"_s} << may1
                                                << may15 << u"red shoes"_s << u"1600|80|37"_s;
    // The range reaches four days into the second period, which is left out whole; the result
    // equals that of may-1-8 alone.
    QTest::newRow("two periods, one held whole")
        << QStringList{u"may-1-8"_s, u"may-9-15"_s} << may1 << QDate(2026, 5, 12) << QString()
        << u"1700|79|37.5"_s;
    // The day line of 3 May lies outside 9 to 15 May: that period line counts beside it.
    QTest::newRow("a day line wins only in its own period")
        << QStringList{u"may-9-15"_s, u"day-line-inside"_s} << may1 << may15 << QString()
        << u"760|40|16.7"_s;
    QTest::newRow("re-import stores nothing new") << QStringList{u"may-1-8"_s, u"may-1-8"_s} << may1
                                                  << may8 << QString() << u"1700|79|37.5"_s;
    // A period with an open start counts here because the range begins before anything the
    // database holds.
    QTest::newRow("all time in the All range")
        << QStringList{u"all-time"_s} << QDate(1989, 1, 1) << QDate(2032, 1, 1) << QString()
        << u"5000|125|60"_s;
    // The database holds 1 May and later: a range from 2 May leaves the account's start out.
    QTest::newRow("all time not in a range after the first day held")
        << QStringList{u"all-time"_s, u"may-1-8"_s} << QDate(2026, 5, 2) << QDate(2026, 12, 31)
        << QString() << u"0|0|0"_s;
    // From the first day the database holds, as the window's All shows it: everything counts.
    QTest::newRow("all time from the first day held")
        << QStringList{u"all-time"_s, u"may-1-8"_s} << may1 << QDate(2026, 6, 30) << QString()
        << u"6700|204|97.5"_s;
}

void TestPeriodLines::countingRule()
{
    QFETCH(QStringList, files);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    for (const QString& f : files)
        importFixture(f);
    // A named keyword is looked up under Shoes and Group 1, so rows with a keyword can use only
    // those of that ad group.
    const NodeFilter node =
        keyword.isEmpty() ? NodeFilter::root() : keywordNode(u"Shoes"_s, u"Group 1"_s, keyword);
    const auto groups = queryGroupTotals(*m_db, node, start, end);
    QVERIFY2(groups.ok(), qPrintable(groups.error()));
    QCOMPARE(totals(groups.value()), expected);
}

// A period is named only if the range overlaps it without holding it whole. One held whole is
// counted and one wholly outside is of no concern, so both give an empty note. The wording changes
// between one report and several, and a year common to both ends appears once.
void TestPeriodLines::partlyOutsideNamed_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("note");

    QTest::newRow("one") << QStringList{u"may-1-8"_s} << QDate(2026, 5, 2) << QDate(2026, 5, 31)
                         << u"1 report without days (1 May – 8 May 2026) lies partly outside "
                            u"this range and is not counted."_s;
    QTest::newRow("two") << QStringList{u"may-1-8"_s, u"may-9-15"_s} << QDate(2026, 5, 5)
                         << QDate(2026, 5, 12)
                         << u"2 reports without days (1 May – 8 May 2026, 9 May – 15 May 2026) "
                            u"lie partly outside this range and are not counted."_s;
    QTest::newRow("held whole") << QStringList{u"may-1-8"_s} << QDate(2026, 5, 1)
                                << QDate(2026, 5, 8) << QString();
    QTest::newRow("wholly outside")
        << QStringList{u"may-1-8"_s} << QDate(2026, 6, 1) << QDate(2026, 6, 30) << QString();
}

void TestPeriodLines::partlyOutsideNamed()
{
    QFETCH(QStringList, files);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, note);
    for (const QString& f : files)
        importFixture(f);
    // Asked at the root, so periods are looked for across all campaigns.
    const auto outside = PeriodCounting::partlyOutside(*m_db, NodeFilter::root(), start, end);
    QVERIFY2(outside.ok(), qPrintable(outside.error()));
    QCOMPARE(PeriodCounting::partlyOutsideNote(outside.value()), note);
}

// A period line has no day to be drawn on, so the bars hold day lines alone while the note says
// how many periods the totals include besides.
void TestPeriodLines::chartShowsDayLinesOnly()
{
    for (const char* f : {"may-1-8", "may-9-15", "day-line-inside"})
        importFixture(QString::fromLatin1(f));
    const QDate start(2026, 5, 1), end(2026, 5, 15);
    const auto chart = chartPoints(*m_db, NodeFilter::root(), start, end, ChartGrouping::Days,
                                   *chartMetricIndex(u"Clicks"_s));
    QVERIFY2(chart.ok(), qPrintable(chart.error()));
    QList<double> clicks;
    for (const ChartBar& b : chart.value().bars)
        clicks << b.value;
    // One bar per day from 1 to 15 May, zero where there is no day line, so the index is the day
    // minus one. Comparing whole lists also checks that empty days keep their bar.
    QList<double> dayLines(15, 0);
    dayLines[2] = 7; // 3 May
    dayLines[9] = 3; // 10 May
    QCOMPARE(clicks, dayLines);
    // 1 to 8 May still counts for blue shoes and winter boots, 9 to 15 May for red shoes.
    const auto counted = PeriodCounting::countedPeriods(*m_db, NodeFilter::root(), start, end);
    QVERIFY(counted.ok());
    QCOMPARE(PeriodCounting::chartNote(int(counted.value().size())),
             u"Not on the chart: the figures of 2 reports without days."_s);
    // The singular is checked by passing the count directly, as this data gives two periods.
    QCOMPARE(PeriodCounting::chartNote(1),
             u"Not on the chart: the figures of 1 report without days."_s);
}

// Imported out of order and with may-1-8 twice, the periods must come back once each and sorted by
// start, the open start first.
void TestPeriodLines::storedPeriodsListed()
{
    for (const char* f : {"may-9-15", "may-1-8", "all-time", "may-1-8"})
        importFixture(QString::fromLatin1(f));
    const auto periods = PeriodCounting::storedPeriods(*m_db);
    QVERIFY(periods.ok());
    QStringList texts;
    for (const ReportPeriod& p : periods.value())
        texts << periodText(p);
    QCOMPARE(texts, (QStringList{u"up to 30 Jun 2026"_s, u"1 May – 8 May 2026"_s,
                                 u"9 May – 15 May 2026"_s}));
    // Across a change of year both ends carry their year, where the periods above name it once at
    // the end.
    QCOMPARE(periodText({QDate(2025, 12, 28), QDate(2026, 1, 3)}), u"28 Dec 2025 – 3 Jan 2026"_s);
}

// Period lines are stored apart from day lines, yet keywords known from only one of the two must
// appear in the tree: blue shoes and winter boots have just a period line, snow boots just a day
// line.
void TestPeriodLines::treeShowsPeriodKeywords()
{
    importFixture(u"may-1-8"_s);
    importFixture(u"day-line-inside"_s);
    const auto tree = buildNavTree(*m_db, u"db"_s);
    QVERIFY2(tree.ok(), qPrintable(tree.error()));
    for (const NodeFilter& k : {keywordNode(u"Shoes"_s, u"Group 1"_s, u"red shoes"_s),
                                keywordNode(u"Shoes"_s, u"Group 1"_s, u"blue shoes"_s),
                                keywordNode(u"Boots"_s, u"Group 2"_s, u"winter boots"_s),
                                keywordNode(u"Boots"_s, u"Group 2"_s, u"snow boots"_s)}) {
        // The whole tree and the search for a single node are asked separately, and both have to
        // find the keyword.
        QVERIFY2(tree.value().find(k.key()) >= 0, qPrintable(k.key()));
        const auto found = findTreeNode(*m_db, k);
        QVERIFY(found.ok() && found.value().has_value());
    }
    // Red shoes has a period line and a day line of one match type: one entry.
    const int red = tree.value().find(keywordNode(u"Shoes"_s, u"Group 1"_s, u"red shoes"_s).key());
    QCOMPARE(tree.value().node(red).children.size(), size_t(1));
}

// Opens a copy of a version 1 file, which must be brought to the current schema on opening and
// then accept a report without days.
void TestPeriodLines::olderFileMigrates()
{
    const QString path = m_dir->filePath(u"old.vtr"_s);
    QVERIFY(
        QFile::copy(QStringLiteral(VENTAREL_FIXTURES "/db/version-1-without-network.vtr"), path));
    // QFile::copy takes over the source's permissions, so a read-only fixture would give a copy
    // that the migration cannot write to.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    auto opened = openDatabaseFile(path);
    QVERIFY2(opened.ok(), qPrintable(opened.error()));
    // Replaces the database from init(), so that importFixture() writes into the migrated file.
    m_db = opened.take();
    QCOMPARE(m_db->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    const long long dayLines = lineCount(*m_db);
    importFixture(u"may-1-8"_s);
    // The import leaves the number of day lines as it was: its three lines, one per keyword, go to
    // tblGooglePeriods, and the period itself is noted in tblImports.
    QCOMPARE(lineCount(*m_db), dayLines);
    QCOMPARE(m_db->execAndGet("SELECT count(*) FROM tblGooglePeriods").getInt(), 3);
    QCOMPARE(QString::fromStdString(
                 m_db->execAndGet("SELECT PeriodFirst || '..' || PeriodLast FROM tblImports")
                     .getString()),
             u"2026-05-01..2026-05-08"_s);
}

void TestPeriodLines::periodLinesKeepWhatTheirReportCarried()
{
    // may-1-8 has Impr., Clicks, Cost, Conversions and Conv. value but no position,
    // transactions, Max. CPC or budget.
    importFixture(u"may-1-8"_s);
    const auto groups =
        queryGroupTotals(*m_db, NodeFilter::root(), QDate(2026, 5, 1), QDate(2026, 5, 8));
    QVERIFY2(groups.ok(), qPrintable(groups.error()));
    // The two groups at the root are the campaigns Shoes and Boots.
    QCOMPARE(groups.value().size(), size_t(2));
    for (const GroupTotals& g : groups.value()) {
        using namespace CarriedFigures;
        // The flags are bits joined with |, and comparing for equality fails on an extra bit as
        // well as on a missing one. This keeps a column that the report lacked apart from one that
        // it carried with zeros.
        QCOMPARE(g.carried, Impressions | Clicks | Cost | ConversionValue | Conversions);
        QVERIFY(g.carries(CarriedFigures::ConversionValue));
        QVERIFY(!g.carries(CarriedFigures::Position));
    }
}

VENTAREL_TEST_MAIN(TestPeriodLines, QCoreApplication)
#include "tst_periodlines.moc"
