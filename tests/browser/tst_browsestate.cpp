/*
 * Drives BrowseState without a window and reads back its days, grid, chart, notes and signals.
 * init gives each test an empty database in a directory of its own; the test then writes lines or
 * imports report fixtures and hands the state a raw pointer to that database. Ranges such as "Last
 * week" depend on Clock, which the tests share, so a test that needs a certain today sets it
 * before the state picks its days, and cleanup resets it. Signal spies are attached after the
 * set-up, so they count just the step under test.
 */
#include "core/chart/Clock.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/import/CsvReport.h"
#include "core/stats/BrowseState.h"
#include "core/stats/NavTree.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// What is being looked at, without any window: ranges from the clock, "All" from the table,
// comparisons, reports' periods, a node that has gone, and a database switched.
class TestBrowseState : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void presetsFromTheClock_data();
    void presetsFromTheClock();
    void allIsTheTableSpan();
    void comparisonPeriods_data();
    void comparisonPeriods();
    void comparedGridHoldsBothPeriods();
    void reportPeriods();
    void nodeThatVanishedGivesWayToTheRoot();
    void databaseSwitchedStartsAfresh();
    void settersThatChangeNothingSayNothing();
    void viewStateRoundTrip();

private:
    DatabasePtr openNew(const QString& name);
    void importFixture(SQLite::Database& db, const QString& name);

    // Declared before m_db, so on destruction the database goes first and its directory after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    DatabasePtr m_db;
};

// Qt Test runs this before each data row as well as before each plain test, so lines inserted for
// one row never add up with those of the next.
void TestBrowseState::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = openNew(u"browse.vtr"_s);
}

void TestBrowseState::cleanup()
{
    // The clock outlives the test object's databases and states. Without this, a date pinned by
    // one test would decide the ranges of the next.
    Clock::setNow(QDateTime());
}

// Creates the file and then opens it. An empty pointer comes back when creation fails, which is
// why databaseSwitchedStartsAfresh checks the result before inserting.
DatabasePtr TestBrowseState::openNew(const QString& name)
{
    const QString path = m_dir->filePath(name);
    if (!createDatabaseFile(path).ok())
        return {};
    return openDatabaseFile(path).take();
}

// A failed QVERIFY2 in here returns from this helper alone: the test is marked as failed, but the
// caller goes on with whatever rows it has.
void TestBrowseState::importFixture(SQLite::Database& db, const QString& name)
{
    CsvReport report;
    const Status opened = report.open(QStringLiteral(VENTAREL_FIXTURES "/csv/") + name);
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    // The period must be set before the rows are imported. The null first day means "from the
    // start of the account", and reportPeriods relies on it resolving to the earliest day in the
    // database; the last day, 30 June 2026, is what it expects back.
    if (name.contains(u"all-time"_s))
        report.setPeriod({QDate(), QDate(2026, 6, 30)});
    const ImportResult r = report.importRows(db);
    QVERIFY2(r.ok(), qPrintable(r.error));
}

void TestBrowseState::presetsFromTheClock_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QDate sunday(2026, 12, 6), saturday(2026, 12, 12), firstOfMonth(2027, 1, 1);
    // The preset is stored as an int because the value streamed in must have the type of its
    // column; presetsFromTheClock casts it back.
    auto row = [](const char* name, QDate today, RangePreset p, QDate first, QDate last) {
        QTest::newRow(name) << today << int(p) << first << last;
    };
    // Weeks run Sunday to Saturday; "last week" on a Saturday is the week before this one.
    row("Sunday, this week", sunday, RangePreset::ThisWeek, sunday, sunday);
    row("Sunday, last week", sunday, RangePreset::LastWeek, QDate(2026, 11, 29),
        QDate(2026, 12, 5));
    row("Sunday, yesterday", sunday, RangePreset::Yesterday, QDate(2026, 12, 5),
        QDate(2026, 12, 5));
    // The last 7 days end yesterday and leave today out, so on a Sunday they are the same days as
    // last week.
    row("Sunday, last 7 days", sunday, RangePreset::Last7Days, QDate(2026, 11, 29),
        QDate(2026, 12, 5));
    row("Saturday, this week", saturday, RangePreset::ThisWeek, sunday, saturday);
    row("Saturday, last week", saturday, RangePreset::LastWeek, QDate(2026, 11, 29),
        QDate(2026, 12, 5));
    row("Saturday, this month", saturday, RangePreset::ThisMonth, QDate(2026, 12, 1), saturday);
    // 1 January 2027 is a Friday, so its week began on Sunday 27 December and crosses the year.
    row("1st, this week", firstOfMonth, RangePreset::ThisWeek, QDate(2026, 12, 27), firstOfMonth);
    row("1st, last week", firstOfMonth, RangePreset::LastWeek, QDate(2026, 12, 20),
        QDate(2026, 12, 26));
    row("1st, this month", firstOfMonth, RangePreset::ThisMonth, firstOfMonth, firstOfMonth);
    row("1st, last month", firstOfMonth, RangePreset::LastMonth, QDate(2026, 12, 1),
        QDate(2026, 12, 31));
    // Thirty days ending yesterday: 2 to 31 December, one day short of the whole of last month.
    row("1st, last 30 days", firstOfMonth, RangePreset::Last30Days, QDate(2026, 12, 2),
        QDate(2026, 12, 31));
    // Ranges named "this" end today, not at the end of the period, so on 1 January the year is a
    // single day long.
    row("1st, this year", firstOfMonth, RangePreset::ThisYear, firstOfMonth, firstOfMonth);
    row("1st, last year", firstOfMonth, RangePreset::LastYear, QDate(2026, 1, 1),
        QDate(2026, 12, 31));
}

void TestBrowseState::presetsFromTheClock()
{
    QFETCH(QDate, today);
    QFETCH(int, preset);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // The clock is set before the state gets its database, because setDatabase already picks a
    // default range from today.
    Clock::setNow(QDateTime(today, QTime(10, 30)));
    BrowseState state;
    state.setDatabase(m_db.get());
    QVERIFY(state.choosePreset(RangePreset(preset)).ok());
    QCOMPARE(state.preset(), RangePreset(preset));
    QCOMPARE(state.days().first, first);
    QCOMPARE(state.days().last, last);
    // The preset has to be kept as a preset and not as two dates, so that a restored view can move
    // with the clock.
    QCOMPARE(state.viewState().range, RangePreset(preset));
}

void TestBrowseState::allIsTheTableSpan()
{
    BrowseState state;
    state.setDatabase(m_db.get());
    // An empty table keeps the preset's own dates.
    QVERIFY(state.choosePreset(RangePreset::All).ok());
    QCOMPARE(state.days().first, QDate(1989, 1, 1));
    QCOMPARE(state.days().last, QDate(2032, 1, 1));

    // The later day goes in first, so the span can only come out right from the smallest and
    // largest dates, not from the order of insertion.
    insertCampaignDay(*m_db, u"c"_s, u"2007-03-20"_s, {{u"Clicks"_s, 2}});
    insertCampaignDay(*m_db, u"c"_s, u"2007-03-04"_s, {{u"Clicks"_s, 5}});
    // Read once when the data changes, not by every answer.
    QVERIFY(state.refresh().ok());
    QCOMPARE(state.days().first, QDate(2007, 3, 4));
    QCOMPARE(state.days().last, QDate(2007, 3, 20));
    const auto chart = state.chart();
    QVERIFY(chart);
    // 4 to 20 March with both ends counted is 17 days. Just two of them have lines, so the days
    // between must get bars as well.
    QCOMPARE(chart.value().data.bars.size(), size_t(17));
    const auto grid = state.grid();
    QVERIFY(grid);
    QCOMPARE(grid.value().table.cellText(grid.value().table.summaryRow(), StatColumn::Clicks),
             u"7"_s);

    // A preset from the clock keeps its days when the data changes; only a new choice moves it.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
    // On Wednesday 14 March 2007 last week is 4 to 10 March. A week later it would be 11 to 17
    // March, so finding 4 March after the refresh shows that the days were kept.
    QVERIFY(state.choosePreset(RangePreset::LastWeek).ok());
    Clock::setNow(QDateTime(QDate(2007, 3, 21), QTime(10, 30)));
    QVERIFY(state.refresh().ok());
    QCOMPARE(state.days().first, QDate(2007, 3, 4));

    // With the table gone its span cannot be read. The failure has to come back as the status of
    // choosePreset, not pass for an empty table with the preset's own dates.
    m_db->exec("DROP TABLE tblGoogleDays");
    QVERIFY(!state.choosePreset(RangePreset::All).ok());
}

void TestBrowseState::comparisonPeriods_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QDate>("otherFirst");
    QTest::addColumn<QDate>("otherLast");
    // The previous period has as many days as the range and ends on the day before it. Last week,
    // 4 to 10 March, gives 25 February to 3 March; the 17 days from 4 to 20 March give 15 February
    // to 3 March.
    const int previous = int(Comparison::PreviousPeriod), year = int(Comparison::YearEarlier);
    // Today is Wednesday 14 March 2007; the table holds 4 to 20 March 2007.
    QTest::newRow("last week, previous")
        << int(RangePreset::LastWeek) << previous << QDate(2007, 2, 25) << QDate(2007, 3, 3);
    QTest::newRow("last month, a year earlier")
        << int(RangePreset::LastMonth) << year << QDate(2006, 2, 1) << QDate(2006, 2, 28);
    // "All" compares the days the table holds, not the preset's thirty years.
    QTest::newRow("all, previous")
        << int(RangePreset::All) << previous << QDate(2007, 2, 15) << QDate(2007, 3, 3);
    // Null dates stand for "no other period"; comparisonPeriods tells this row from the others by
    // whether otherFirst is valid.
    QTest::newRow("none") << int(RangePreset::All) << int(Comparison::None) << QDate() << QDate();
}

void TestBrowseState::comparisonPeriods()
{
    QFETCH(int, preset);
    QFETCH(int, comparison);
    QFETCH(QDate, otherFirst);
    QFETCH(QDate, otherLast);
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
    // Lines without figures are enough here: the dates alone set the span that "All" covers.
    insertCampaignDay(*m_db, u"c"_s, u"2007-03-04"_s, {});
    insertCampaignDay(*m_db, u"c"_s, u"2007-03-20"_s, {});
    BrowseState state;
    state.setDatabase(m_db.get());
    QVERIFY(state.choosePreset(RangePreset(preset)).ok());
    state.setComparison(Comparison(comparison));
    const auto other = state.otherPeriod();
    QCOMPARE(other.has_value(), otherFirst.isValid());
    QCOMPARE(state.otherPeriodCaption().isEmpty(), !otherFirst.isValid());
    // Checked before the early return, because without a comparison the report's input must carry
    // null dates too.
    const ReportInput in = state.reportBase();
    QCOMPARE(in.otherStart, otherFirst);
    QCOMPARE(in.otherEnd, otherLast);
    // The row without a comparison ends here, as other holds nothing to dereference.
    if (!other)
        return;
    QCOMPARE(other->first, otherFirst);
    QCOMPARE(other->last, otherLast);
    QVERIFY(state.otherPeriodCaption().startsWith(comparisonCaption(Comparison(comparison))));
}

void TestBrowseState::comparedGridHoldsBothPeriods()
{
    // Apples only in the range, pears only in the week before: both rows, zeros where missing.
    insertCampaignDay(*m_db, u"Apples"_s, u"2007-03-05"_s, {{u"Clicks"_s, 7}});
    insertCampaignDay(*m_db, u"Apples"_s, u"2007-03-06"_s, {{u"Clicks"_s, 4}});
    insertCampaignDay(*m_db, u"Pears"_s, u"2007-02-27"_s, {{u"Clicks"_s, 3}});
    BrowseState state;
    state.setDatabase(m_db.get());
    // These seven days put the previous period at 25 February to 3 March, which holds the line for
    // Pears. The plain grid must not show it yet, hence one group.
    state.setDays({QDate(2007, 3, 4), QDate(2007, 3, 10)});
    auto plain = state.grid();
    QVERIFY(plain);
    QCOMPARE(plain.value().table.groupCount(), 1);
    QVERIFY(plain.value().comparison.isEmpty());

    state.setComparison(Comparison::PreviousPeriod);
    auto compared = state.grid();
    QVERIFY(compared);
    const StatTable& table = compared.value().table;
    QCOMPARE(table.groupCount(), 2);
    // The summary cell still counts the range alone, 7 + 4 = 11. The 3 clicks of the week before
    // belong in the comparison beside it and are never added in.
    QCOMPARE(table.cellText(table.summaryRow(), StatColumn::Clicks), u"11"_s);
    const GridComparison& c = compared.value().comparison;
    QVERIFY(!c.isEmpty());
    QCOMPARE(c.summary()[int(StatColumn::Clicks)].other, u"3"_s);
    // row() gives a null pointer for a name it does not know, so this check has to come before the
    // dereference.
    QVERIFY(c.row(u"Pears"_s));
    QCOMPARE((*c.row(u"Pears"_s))[int(StatColumn::Clicks)].other, u"3"_s);

    // The report gets the same grid and figures.
    const auto in = state.reportInput(false, true);
    QVERIFY(in);
    QCOMPARE(in.value().grid.rows(), table.grid(false).rows());
    QCOMPARE(in.value().comparison.summary()[int(StatColumn::Clicks)].other, u"3"_s);
    QCOMPARE(in.value().start, QDate(2007, 3, 4));
    QCOMPARE(in.value().otherEnd, QDate(2007, 3, 3));
}

void TestBrowseState::reportPeriods()
{
    importFixture(*m_db, u"csv-period-may-1-8.csv"_s);
    importFixture(*m_db, u"csv-period-all-time.csv"_s);
    // This line belongs to neither report. It must not show up among the report periods, yet its
    // date becomes the earliest in the database, which the all-time period needs below.
    insertCampaignDay(*m_db, u"Shoes"_s, u"2026-04-20"_s, {{u"Clicks"_s, 1}});
    BrowseState state;
    state.setDatabase(m_db.get());
    const auto periods = state.reportPeriods();
    QVERIFY(periods);
    QCOMPARE(periods.value().size(), size_t(2));
    const ReportPeriod may{QDate(2026, 5, 1), QDate(2026, 5, 8)};
    // Searched for instead of taken by index, so the test does not depend on the order of the
    // list.
    QVERIFY(std::find(periods.value().begin(), periods.value().end(), may) !=
            periods.value().end());

    QSignalSpy changed(&state, &BrowseState::viewChanged);
    state.chooseReportPeriod(may);
    // Both dates change in one step, so a view that listens refreshes once and never sees one new
    // day beside one old one.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(state.days().first, may.first);
    QCOMPARE(state.days().last, may.last);
    // Choosing a period leaves the state knowing which report its days match; further down, moving
    // the first day by one is enough to lose that match.
    QCOMPARE(state.reportPeriod(), std::optional<ReportPeriod>(may));
    // The whole report, 79 clicks over its three keywords; only the "All time" one is noted.
    const auto grid = state.grid();
    QVERIFY(grid);
    QCOMPARE(grid.value().table.cellText(grid.value().table.summaryRow(), StatColumn::Clicks),
             u"79"_s);
    const QString note = state.partlyOutsideNote().value();
    QVERIFY2(note.startsWith(u"1 report without days"_s) && !note.contains(u"May"_s),
             qPrintable(note));
    QVERIFY(!state.chartNote().value().isEmpty());
    // Kept as its dates: the list of reports may differ next time.
    QCOMPARE(state.viewState().range, RangePreset::Custom);
    QCOMPARE(state.viewState().start, may.first);

    // A period that starts with the account starts on the first day the database holds.
    const auto allTime = std::find_if(periods.value().begin(), periods.value().end(),
                                      [&](const ReportPeriod& p) { return !(p == may); });
    // The search cannot come back empty: there are two periods and May is one of them.
    state.chooseReportPeriod(*allTime);
    QCOMPARE(state.days().first, QDate(2026, 4, 20));
    QCOMPARE(state.days().last, QDate(2026, 6, 30));

    // A range that holds a report's period only in part says so.
    state.setDays({QDate(2026, 5, 2), QDate(2026, 5, 8)});
    // 2 to 8 May leaves out the first day of the May report, so the range equals no report's
    // period and the note has to say something.
    QVERIFY(!state.reportPeriod());
    QVERIFY(!state.partlyOutsideNote().value().isEmpty());
}

void TestBrowseState::nodeThatVanishedGivesWayToTheRoot()
{
    insertCampaignDay(*m_db, u"Winter"_s, u"2007-03-05"_s, {{u"Clicks"_s, 7}});
    insertCampaignDay(*m_db, u"Summer"_s, u"2007-03-05"_s, {{u"Clicks"_s, 2}});
    BrowseState state;
    state.setDatabase(m_db.get());
    state.setDays({QDate(2007, 3, 1), QDate(2007, 3, 31)});
    const NavTree before = buildNavTree(*m_db, u"db"_s).take();
    // The key comes from the filter itself and not from a tree, so it can still be used once the
    // campaign is gone.
    const QString winter = NodeFilter::root().child(1, u"Winter"_s).key();
    // The result is above 0 when the node was found in the tree given. With a key that the tree
    // lacks it is 0 and the state falls back to the root.
    QVERIFY(state.setNodeByKey(before, winter) > 0);
    QCOMPARE(state.node().campaign, u"Winter"_s);

    // Another import leaves the tree without Winter (here: its lines erased behind our back).
    m_db->exec("DELETE FROM tblGoogleDays WHERE Campaign = 'Winter'");
    // The delete above went round the import, so the rollups are rebuilt before a new tree is read
    // from the database.
    QVERIFY(Rollups::rebuild(*m_db).ok());
    const NavTree after = buildNavTree(*m_db, u"db"_s).take();
    QCOMPARE(state.setNodeByKey(after, winter), 0);
    QCOMPARE(state.node(), NodeFilter::root());
    const auto grid = state.grid();
    QVERIFY(grid);
    QCOMPARE(grid.value().table.cellText(grid.value().table.summaryRow(), StatColumn::Clicks),
             u"2"_s);

    // A kept view whose node has gone shows the root with the rest of the view.
    ViewState kept;
    kept.nodeKey = winter;
    kept.range = RangePreset::Custom;
    kept.start = QDate(2007, 3, 5);
    kept.end = QDate(2007, 3, 6);
    kept.metric = 3;
    // Falling back to the root must not discard the rest: the custom days and metric 3 are
    // expected to survive, although the key matches nothing.
    state.restore(kept, after);
    QCOMPARE(state.node(), NodeFilter::root());
    QCOMPARE(state.days().first, QDate(2007, 3, 5));
    QCOMPARE(state.metric(), 3);
}

void TestBrowseState::databaseSwitchedStartsAfresh()
{
    insertCampaignDay(*m_db, u"Winter"_s, u"2007-03-05"_s, {{u"Clicks"_s, 7}});
    // A second file in the same directory. BrowseState is handed raw pointers, so both databases
    // are held by owners that outlive the state declared further down.
    DatabasePtr other = openNew(u"other.vtr"_s);
    QVERIFY(other);
    insertCampaignDay(*other, u"Acme"_s, u"2007-03-06"_s, {{u"Clicks"_s, 40}});
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));

    BrowseState state;
    state.setDatabase(m_db.get());
    // From here each setting is moved off its default, so that a value carried over to the other
    // database would show.
    state.setNode(NodeFilter::root().child(1, u"Winter"_s));
    QVERIFY(state.choosePreset(RangePreset::ThisYear).ok());
    state.setComparison(Comparison::YearEarlier);
    state.setMetric(3);
    state.setGrouping(ChartGrouping::Weeks);

    QSignalSpy changed(&state, &BrowseState::viewChanged);
    state.setDatabase(other.get());
    QCOMPARE(changed.count(), 0); // the window shows it once its tree is built
    QCOMPARE(state.database(), other.get());
    QCOMPARE(state.node(), NodeFilter::root());
    QCOMPARE(state.preset(), RangePreset::LastWeek);
    QCOMPARE(state.days().first, QDate(2007, 3, 4));
    QCOMPARE(state.days().last, QDate(2007, 3, 10));
    QCOMPARE(state.comparison(), Comparison::None);
    QCOMPARE(state.metric(), 0);
    QCOMPARE(state.grouping(), ChartGrouping::Days);
    // The switch itself stayed silent; this call sends the one viewChanged.
    QVERIFY(state.refresh().ok());
    QCOMPARE(changed.count(), 1);
    const auto grid = state.grid();
    QVERIFY(grid);
    // 40 is Acme's figure from the new database; 7 would mean that the grid still read the old
    // one.
    QCOMPARE(grid.value().table.cellText(grid.value().table.summaryRow(), StatColumn::Clicks),
             u"40"_s);
}

void TestBrowseState::settersThatChangeNothingSayNothing()
{
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
    BrowseState state;
    state.setDatabase(m_db.get());
    QSignalSpy view(&state, &BrowseState::viewChanged);
    QSignalSpy chart(&state, &BrowseState::chartChanged);
    state.setNode(NodeFilter::root());
    state.setComparison(Comparison::None);
    state.setMetric(0);
    state.setGrouping(ChartGrouping::Days);
    // Last week is already the default and the clock has not moved, so the days come out the same
    // and nothing is sent.
    QVERIFY(state.choosePreset(RangePreset::LastWeek).ok());
    state.setMetric(-1); // no such metric
    QCOMPARE(view.count(), 0);
    QCOMPARE(chart.count(), 0);

    state.setMetric(3);
    state.setGrouping(ChartGrouping::Months);
    // One signal for the metric and one for the grouping.
    QCOMPARE(chart.count(), 2);
    QCOMPARE(view.count(), 0); // the grid does not follow the chart's lists

    // The same preset chosen again a week later moves with the clock.
    Clock::setNow(QDateTime(QDate(2007, 3, 21), QTime(9, 0)));
    QVERIFY(state.choosePreset(RangePreset::LastWeek).ok());
    // Today is now 21 March, so last week becomes 11 to 17 March. The preset is the same as
    // before; it is the changed days that count.
    QCOMPARE(view.count(), 1);
    QCOMPARE(state.days().first, QDate(2007, 3, 11));

    // Custom days: a change of either day counts, the same days again do not.
    state.setDays({QDate(2007, 3, 1), QDate(2007, 3, 9)});
    state.setDays({QDate(2007, 3, 1), QDate(2007, 3, 9)});
    // One from the preset that moved and one from the first setDays; the repeated call adds none.
    QCOMPARE(view.count(), 2);
    QCOMPARE(state.preset(), RangePreset::Custom);
}

void TestBrowseState::viewStateRoundTrip()
{
    // The campaign needs a line, even one without figures, or the tree would have no Winter node
    // for restore to find.
    insertCampaignDay(*m_db, u"Winter"_s, u"2007-03-05"_s, {});
    const NavTree tree = buildNavTree(*m_db, u"db"_s).take();
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
    BrowseState state;
    state.setDatabase(m_db.get());
    state.setNode(NodeFilter::root().child(1, u"Winter"_s));
    QVERIFY(state.choosePreset(RangePreset::ThisMonth).ok());
    state.setComparison(Comparison::PreviousPeriod);
    state.setMetric(5);
    state.setGrouping(ChartGrouping::Weeks);
    const ViewState kept = state.viewState();

    // A second state on the same database starts from the defaults, so whatever matches afterwards
    // came through the kept ViewState.
    BrowseState again;
    again.setDatabase(m_db.get());
    QSignalSpy changed(&again, &BrowseState::viewChanged);
    again.restore(kept, tree);
    QCOMPARE(changed.count(), 1); // one refresh for the whole view
    QCOMPARE(again.viewState(), kept);
    QCOMPARE(again.node().campaign, u"Winter"_s);
    QCOMPARE(again.days().first, QDate(2007, 3, 1));
    // This month ends today, so the restored preset gives 1 to 14 March under the same clock.
    QCOMPARE(again.days().last, QDate(2007, 3, 14));
}

// No widget is created, so a QCoreApplication is enough.
VENTAREL_TEST_MAIN(TestBrowseState, QCoreApplication)
#include "tst_browsestate.moc"
