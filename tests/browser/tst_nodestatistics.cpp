/*
 * Checks the statistics grid from database to cell against figures worked out by hand. Five report
 * lines go into a temporary database once; a test then takes a node of the navigation tree and a
 * date range, fills a grid and compares it as text or by cell colour. The level, colour and
 * empty-range tests share that database through m_db and must leave it unchanged, as their numbers
 * depend on its five lines. The tests for merged names, a large table and failures build their own
 * files and look straight at what queryGroupTotals returns.
 */
#include "core/stats/GridLayout.h"
#include "core/stats/NavTree.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatGrid.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// The figures of a small hand-computed fixture at every level of the tree.
class TestNodeStatistics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void levels_data();
    void levels();
    void colours_data();
    void colours();
    void emptyResultAfterFullGrid();
    void groupsMergedByTrimmedNameIgnoringCase();
    void largeTableReadInPartsAddsUp();
    void failureNamesReason_data();
    void failureNamesReason();

private:
    QStringList rows(const StatGrid& grid) const;
    NodeFilter node(const QString& key) const;
    // Declared before m_db so that it is destroyed after it: the database file lies in this
    // directory, which is removed along with the object.
    QTemporaryDir m_dir;
    DatabasePtr m_db;
};

// Runs once, before the first test. Ad group A occurs under both campaigns, so a filter that
// forgot the campaign would add D's line to C's figures.
void TestNodeStatistics::initTestCase()
{
    const QString file = m_dir.filePath(u"figures.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    m_db = openDatabaseFile(file).take();
    // Cost and cpc are in millionths: 5'000'000 shows as 5 in the grid. The cpc is cost over
    // clicks, 5'000'000 / 10 = 500'000 in the first line. A pos of 0 stands for no position.
    struct Line
    {
        const char *campaign, *net, *keyword, *type, *day;
        int clicks, imps;
        long long cost, cpc;
        int conv;
        double value, pos;
        int transactions;
    };
    // The blue line has impressions but no clicks, cost or position, so it brings in the divisions
    // by zero and shows whether such lines are left out of the average position. The Content line
    // makes C's total differ from its search side, and the three days let a later start drop
    // lines.
    const Line lines[] = {
        {"C", "Search Only", "red", "Broad", "2007-03-05", 10, 1000, 5'000'000, 500'000, 2, 30, 2,
         1},
        {"C", "Search Only", "red", "Exact", "2007-03-06", 30, 1000, 15'000'000, 500'000, 1, 5, 4,
         0},
        {"C", "Search Only", "blue", "Broad", "2007-03-05", 0, 500, 0, 0, 0, 0, 0, 0},
        {"C", "Content Only", "site", "Broad", "2007-03-07", 5, 2000, 2'500'000, 500'000, 0, 10,
         1.5, 0},
        {"D", "Search Only", "x", "Broad", "2007-03-05", 1, 10, 1'000'000, 1'000'000, 1, 1, 3, 0},
    };
    for (const Line& l : lines)
        insertLine(*m_db, {{u"Campaign"_s, QString::fromLatin1(l.campaign)},
                           {u"Adgroup"_s, u"A"_s},
                           {u"AdwordsTyp"_s, QString::fromLatin1(l.net)},
                           {u"KeyWord"_s, QString::fromLatin1(l.keyword)},
                           {u"kwType"_s, QString::fromLatin1(l.type)},
                           {u"GoogleDate"_s, QString::fromLatin1(l.day)},
                           {u"Clicks"_s, l.clicks},
                           {u"Impressions"_s, l.imps},
                           {u"cost"_s, l.cost},
                           {u"cpc"_s, l.cpc},
                           {u"conv"_s, l.conv},
                           {u"ConvValue"_s, l.value},
                           {u"Pos"_s, l.pos},
                           {u"Transactions"_s, l.transactions}});
}

// Looks the key up in a freshly built tree, so that a test queries with the filter the tree itself
// hands out. An unknown key gives level -1 instead of a failure here.
NodeFilter TestNodeStatistics::node(const QString& key) const
{
    auto tree = buildNavTree(*m_db, u"figures"_s);
    const int i = tree.value().find(key);
    if (i >= 0)
        return tree.value().node(i).filter;
    NodeFilter none;
    none.level = -1;
    return none;
}

// Rows 0..n+2, columns 0..14 joined by "|", a blank row as "".
QStringList TestNodeStatistics::rows(const StatGrid& grid) const
{
    QStringList out;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c)
            cells << grid.text(r, c);
        QString line = cells.join(u'|');
        // The summary has nothing in the last two columns, the counts, so its line ends at
        // Transactions once the empty cells are cut.
        while (line.endsWith(u'|'))
            line.chop(1);
        out << line;
    }
    return out;
}

// A node's grid lists the groups one level below it; a keyword type, the lowest level, lists
// itself. The last two figures of a group row are line counts that leave zeros out: C has four
// lines but shows 3 and 3, because blue has neither a position nor a cpc.
void TestNodeStatistics::levels_data()
{
    const QString header =
        u"|Clicks|Impr.|CTR|Avg.CPC|Cost|Conv.|Conv.Rate|Cost/Conv.|Avg.Pos|Conv. Val.|ROI|"
        "Transactions"_s;
    // Campaign C: CTR 45 / 4500 = 1%, conversion rate 3 / 45 = 6.67%, ROI (45 - 22.5) / 22.5 =
    // 100%. The position is weighted by impressions, without blue's: (2 * 1000 + 4 * 1000 + 1.5 *
    // 2000) / 4000 = 2.25, shown as 2.2 because a tie goes to the even digit.
    const QString cRow = u"|45|4500|1%|0.5|22.5|3|6.67%|7.5|2.2|45|100%|1|3|3"_s;
    // Blue adds its 500 impressions to the CTR, 40 / 2500 = 1.6% against red's 2%, but not to the
    // position, which stays at red's 3.
    const QString search = u"|40|2500|1.6%|0.5|20|3|7.5%|6.67|3|35|75%|1|2|2"_s;
    const QString red = u"red|40|2000|2%|0.5|20|3|7.5%|6.67|3|35|75%|1|2|2"_s;
    // ROI turns negative where the cost exceeds the value: Exact has (5 - 15) / 15 = -66.67%,
    // Broad (30 - 5) / 5 = 500%.
    const QString redTypes[] = {u"Broad|10|1000|1%|0.5|5|2|20%|2.5|2|30|500%|1|1|1"_s,
                                u"Exact|30|1000|3%|0.5|15|1|3.33%|15|4|5|-66.67%|0|1|1"_s};
    // Turns the figures of a group row into the summary row. The inner search finds the last bar,
    // the outer one the bar before it, and the cut there removes both counts: "|100%|1|3|3" ends
    // as "|100%|1".
    auto summary = [](const QString& figures) {
        QString s = u"Summary"_s + figures;
        return s.left(s.lastIndexOf(u'|', s.lastIndexOf(u'|') - 1));
    };
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("expected");
    // The summary comes from unrounded sums, not from the rows as shown: D's position 3 over 10
    // impressions gives (9000 + 30) / 4010 = 2.252, shown as 2.3, although C alone shows 2.2.
    QTest::newRow("root over all")
        << u"0-Campaign Summary"_s << u"1989-01-01"_s
        << QStringList{u"Campaigns"_s + header, u"C"_s + cRow,
                       u"D|1|10|10%|1|1|1|100%|1|3|1|0%|0|1|1"_s, QString(),
                       u"Summary|46|4510|1.02%|0.51|23.5|4|8.7%|5.88|2.3|46|95.74%|1"_s};
    QTest::newRow("campaign") << u"1-Campain: 'C'"_s << u"1989-01-01"_s
                              << QStringList{u"Adgroups"_s + header, u"A"_s + cRow, QString(),
                                             summary(cRow)};
    QTest::newRow("ad group")
        << u"2-Campain: 'C' > Adgroup: 'A'"_s << u"1989-01-01"_s
        << QStringList{u"Search and Content"_s + header,
                       u"Content Only|5|2000|0.25%|0.5|2.5|0|0%|0|1.5|10|300%|0|1|1"_s,
                       u"Search Only"_s + search, QString(), summary(cRow)};
    // A group without cost: ROI 0%, no position, no conversions.
    QTest::newRow("search side") << u"3-Campain: 'C' > Adgroup: 'A' > Search keywords"_s
                                 << u"1989-01-01"_s
                                 << QStringList{u"Keywords"_s + header,
                                                u"blue|0|500|0%|0|0|0|0%|0|0|0|0%|0|0|0"_s, red,
                                                QString(), summary(search)};
    // mid(3) drops the name "red", and mid(5) in the rows below drops "Broad" or "Exact", which
    // leaves the bare figures that summary() takes.
    QTest::newRow("keyword")
        << u"4-Campain: 'C' > Adgroup: 'A' > Search keywords > Keyword: 'red'"_s << u"1989-01-01"_s
        << QStringList{u"Keyword Type"_s + header, redTypes[0], redTypes[1], QString(),
                       summary(red.mid(3))};
    // A match type shows its own lines only, not its keyword's.
    QTest::newRow("keyword type")
        << u"5-Campain: 'C' > Adgroup: 'A' > Search keywords > Keyword: 'red' > "
           "KeywordType: 'Broad'"_s
        << u"1989-01-01"_s
        << QStringList{u"Keyword Type"_s + header, redTypes[0], QString(),
                       summary(redTypes[0].mid(5))};
    QTest::newRow("other keyword type")
        << u"5-Campain: 'C' > Adgroup: 'A' > Search keywords > Keyword: 'red' > "
           "KeywordType: 'Exact'"_s
        << u"1989-01-01"_s
        << QStringList{u"Keyword Type"_s + header, redTypes[1], QString(),
                       summary(redTypes[1].mid(5))};
    // The start day itself counts: from 6 March on, Exact's line of that day stays and Broad's of
    // 5 March goes, so the summary equals Exact alone.
    QTest::newRow("range cuts lines")
        << u"4-Campain: 'C' > Adgroup: 'A' > Search keywords > Keyword: 'red'"_s << u"2007-03-06"_s
        << QStringList{u"Keyword Type"_s + header, redTypes[1], QString(),
                       summary(redTypes[1].mid(5))};
}

// The end date lies long after the fixture's days, so only the start date can cut lines here.
void TestNodeStatistics::levels()
{
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(QStringList, expected);
    StatGrid grid;
    GridLayout::initGrid(grid, false);
    const NodeFilter n = node(key);
    // Stops at a key the tree does not hold, before the level -1 that node() returns for it
    // reaches the query.
    QCOMPARE(n.key(), key);
    QVERIFY(showNodeStatistics(grid, *m_db, n, QDate::fromString(from, Qt::ISODate),
                               QDate(2032, 1, 1), false)
                .ok());
    QCOMPARE(rows(grid), expected);
    for (int r = 0; r < grid.rows(); ++r)
        QVERIFY(!grid.cellColor(r, 0).has_value());
}

// The rows are header, groups, blank row and summary. Exact loses money, value 5 against cost 15,
// and is red; Broad gains but keeps the default colour. Together they bring 35 for a cost of 20,
// so the summary is green. From 6 March only Exact is left, and the summary is red as well.
void TestNodeStatistics::colours_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QList<quint32>>("expected"); // per row, 0 for the default colour
    QTest::newRow("one red row, green summary")
        << u"2007-03-05"_s << QList<quint32>{0, 0, kRgbRed, 0, kRgbGreen};
    QTest::newRow("red summary") << u"2007-03-06"_s << QList<quint32>{0, kRgbRed, 0, kRgbRed};
}

void TestNodeStatistics::colours()
{
    QFETCH(QString, from);
    QFETCH(QList<quint32>, expected);
    const NodeFilter red =
        node(u"4-Campain: 'C' > Adgroup: 'A' > Search keywords > Keyword: 'red'"_s);
    const QDate start = QDate::fromString(from, Qt::ISODate);
    StatGrid on;
    GridLayout::initGrid(on, true);
    QCOMPARE(on.foreColor(), kRgbGreen);
    QVERIFY(showNodeStatistics(on, *m_db, red, start, QDate(2007, 12, 31), true).ok());
    // Compared before the loop because expected is indexed by the grid's rows.
    QCOMPARE(on.rows(), int(expected.size()));
    for (int r = 0; r < on.rows(); ++r) {
        // A colour applies to the whole row, so all columns are compared. An unset colour becomes
        // 0 and so matches the 0 in the data.
        for (int c = 0; c < on.cols(); ++c)
            QCOMPARE(on.cellColor(r, c).value_or(0), expected[r]);
    }
    // With colour coding off no cell gets a colour, and the default is black.
    StatGrid off;
    GridLayout::initGrid(off, false);
    QVERIFY(showNodeStatistics(off, *m_db, red, start, QDate(2007, 12, 31), false).ok());
    QCOMPARE(off.foreColor(), kRgbBlack);
    for (int r = 0; r < off.rows(); ++r) {
        for (int c = 0; c < off.cols(); ++c)
            QVERIFY(!off.cellColor(r, c).has_value());
    }
}

// Uses one grid twice on purpose: the root fills five rows, then a query without a match must
// leave none of them behind.
void TestNodeStatistics::emptyResultAfterFullGrid()
{
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    QVERIFY(showNodeStatistics(grid, *m_db, NodeFilter::root(), QDate(1989, 1, 1),
                               QDate(2032, 1, 1), true)
                .ok());
    QCOMPARE(grid.rows(), 5);
    const NodeFilter red =
        node(u"4-Campain: 'C' > Adgroup: 'A' > Search keywords > Keyword: 'red'"_s);
    // A start after the end finds nothing.
    QVERIFY(showNodeStatistics(grid, *m_db, red, QDate(2007, 3, 9), QDate(2007, 3, 1), true).ok());
    // Even without groups the header, the blank row and a summary of placeholder texts remain. The
    // header reads "Campaigns" although the node is a keyword, whose groups would stand under
    // "Keyword Type".
    QCOMPARE(rows(grid),
             (QStringList{u"Campaigns|Clicks|Impr.|CTR|Avg.CPC|Cost|Conv.|Conv.Rate|Cost/Conv.|"
                          "Avg.Pos|Conv. Val.|ROI|Transactions"_s,
                          QString(), u"Summary|0|0|0.00%|0|0|0|0.00%|0.00|0.0|.00|0.00%|0"_s}));
    QVERIFY(!grid.cellColor(2, 0).has_value());
    // Fitting the columns to what was found keeps the count columns hidden.
    GridLayout::ColumnWidths widths = GridLayout::initialWidths();
    // The measure gives 100 plus one per character, so the width tells which text set it:
    // "Campaigns" with 9 beats "Summary" with 7, and the fit adds 6.
    GridLayout::fitColumns(widths, grid, -1,
                           [](const QString& text) { return 100.0 + text.size(); });
    QCOMPARE(widths[GridLayout::kPositionCountCol], 0.0);
    QCOMPARE(widths[0], 100.0 + 9 + 6); // "Campaigns"
}

// Three spellings of one match type with 1, 2 and 3 clicks have to come back as a single group of
// 6.
void TestNodeStatistics::groupsMergedByTrimmedNameIgnoringCase()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"case.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    const char* types[] = {"Broad", " Broad ", "broad"};
    int id = 0;
    // Braced lists are evaluated from left to right, so ++id at CreativeId takes effect before
    // Clicks reads id. With Clicks placed first the clicks would be 0, 1 and 2.
    for (const char* t : types)
        insertLine(*db, {{u"Campaign"_s, u"C"_s},
                         {u"Adgroup"_s, u"A"_s},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"KeyWord"_s, u"k"_s},
                         {u"CreativeId"_s, ++id},
                         {u"kwType"_s, QString::fromLatin1(t)},
                         {u"Clicks"_s, id},
                         {u"GoogleDate"_s, u"2007-03-05"_s}});
    // Put together by hand, with the network as the table stores it, "Search Only", where the
    // node's key says "Search keywords".
    const NodeFilter k = NodeFilter::root()
                             .child(1, u"C"_s)
                             .child(2, u"A"_s)
                             .child(3, u"Search Only"_s)
                             .child(4, u"k"_s);
    auto groups = queryGroupTotals(*db, k, QDate(2007, 1, 1), QDate(2007, 12, 31));
    QVERIFY(groups.ok());
    QStringList seen;
    for (const GroupTotals& g : groups.value())
        seen << g.group + u'=' + QString::number(g.clicks);
    // One row per name as the tree merges them, spelled as its first line.
    QCOMPARE(seen, (QStringList{u"Broad=6"_s}));
}

void TestNodeStatistics::largeTableReadInPartsAddsUp()
{
    // Enough lines for the root's full read to be split over several readers.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"large.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    // The names cycle through ' a', 'b' and 'a', so two thirds of the lines must merge into one
    // group after trimming. Pos is 1 for odd i and 0 otherwise, which makes posCount differ from
    // the number of lines.
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250000) "
             "INSERT INTO tblGoogleDays (Campaign, KeyWord, CreativeId, GoogleDate, Clicks, "
             "Impressions, Pos) SELECT CASE i % 3 WHEN 0 THEN 'a' WHEN 1 THEN ' a' ELSE 'b' END, "
             "'k', i, '2007-03-05', i % 7, 10, i % 2 FROM n");
    auto groups = queryGroupTotals(*db, NodeFilter::root(), QDate(1989, 1, 1), QDate(2032, 1, 1));
    QVERIFY(groups.ok());
    QStringList seen;
    for (const GroupTotals& g : groups.value())
        seen << u"%1 %2 %3 %4"_s.arg(g.group).arg(g.clicks).arg(g.impressions).arg(g.posCount);
    // SQLite's sums in one pass are the reference, whatever way the other read is split. TRIM is
    // enough for the grouping because these names do not differ in case.
    SQLite::Statement expected(*db, "SELECT TRIM(Campaign), SUM(Clicks), SUM(Impressions), "
                                    "SUM(Pos != 0) FROM tblGoogleDays GROUP BY 1 ORDER BY 1");
    QStringList want;
    // The sums are read as doubles and the count as an integer because a large double prints with
    // an exponent and an integer in full; a different type would fail on the spelling alone.
    while (expected.executeStep())
        want << u"%1 %2 %3 %4"_s.arg(QString::fromUtf8(expected.getColumn(0).getText()))
                    .arg(expected.getColumn(1).getDouble())
                    .arg(expected.getColumn(2).getDouble())
                    .arg(expected.getColumn(3).getInt64());
    QCOMPARE(seen, want);
    QCOMPARE(seen.size(), 2);
}

// A missing column passes on SQLite's own message, while a lock is put into a plain sentence. The
// lock is tried on the root and on a campaign, as the root's full read can be split over several
// readers.
void TestNodeStatistics::failureNamesReason_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("lockedByWriter");
    QTest::addColumn<QString>("reason");
    const QString inUse =
        u"It is in use by another program; try again when that program is done."_s;
    QTest::newRow("root of a table without figures") << 0 << false << u"no such column: Clicks."_s;
    QTest::newRow("root of a file held by another writer") << 0 << true << inUse;
    QTest::newRow("campaign of a file held by another writer") << 1 << true << inUse;
}

void TestNodeStatistics::failureNamesReason()
{
    QFETCH(int, level);
    QFETCH(bool, lockedByWriter);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::string file = dir.filePath(u"failing.vtr"_s).toStdString();
    {
        // The block closes this connection before the two below open the file. The lock case gets
        // the figure columns too, so that a missing column cannot be what makes its query fail.
        SQLite::Database create(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        create.exec(
            lockedByWriter
                ? "CREATE TABLE tblGoogleDays (GoogleDayId INTEGER PRIMARY KEY, "
                  "GoogleDate TEXT, Campaign TEXT, Adgroup TEXT, Clicks, Impressions, cost, "
                  "conv, ConvValue, Pos, cpc, Transactions, Carried)"
                : "CREATE TABLE tblGoogleDays (GoogleDayId INTEGER PRIMARY "
                  "KEY, GoogleDate TEXT, Campaign TEXT)");
    }
    // Without a wait for the lock, so that the other program's hold fails at once.
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("SELECT COUNT(*) FROM tblGoogleDays"); // the schema is read before the lock is taken
    SQLite::Database writer(file, SQLite::OPEN_READWRITE);
    // In SQLite's default journal mode an exclusive transaction keeps other connections from
    // reading, not just from writing. It is held until writer is destroyed at the end of the test,
    // and so covers the query.
    if (lockedByWriter)
        writer.exec("BEGIN EXCLUSIVE");
    const NodeFilter node = level == 0 ? NodeFilter::root() : NodeFilter::root().child(1, u"C"_s);
    const auto groups = queryGroupTotals(db, node, QDate(2007, 1, 1), QDate(2007, 12, 31));
    QVERIFY(!groups.ok());
    QCOMPARE(groups.error(), u"The statistics could not be read from the database. "_s + reason);
}

VENTAREL_TEST_MAIN(TestNodeStatistics, QCoreApplication)
#include "tst_nodestatistics.moc"
