#include "core/chart/ChartMetric.h"
#include "core/chart/ChartPoints.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SchemaSteps.h"
#include "core/import/ReportReader.h"
#include "core/stats/GridFigures.h"
#include "core/stats/GridLayout.h"
#include "core/stats/NavTree.h"
#include "core/stats/NodeLines.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatGrid.h"
#include "support/ReportGenerator.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QProcess>

using namespace Qt::StringLiterals;

// The sums kept by the import against the lines they sum, through every consumer.
class TestRollups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void gridsMatchTheLines_data();
    void gridsMatchTheLines();
    void chartsMatchTheLines_data();
    void chartsMatchTheLines();
    void treeMatchesTheLines();
    void changesAroundTheSumsAreNoticed_data();
    void changesAroundTheSumsAreNoticed();
    void olderFileGetsSumsOnOpen();
    void fileWithSumsKeepsItsFiguresOnUpgrade();
    void fileOfVersion4GetsChecksumOnOpen();
    void cliBuildsStaleSumsAndChecksThem();

private:
    QTemporaryDir m_dir;
    QString m_db;
    // Declared after m_dir because members are destroyed in reverse order: the connection goes
    // first, then the directory that holds its file.
    DatabasePtr m_conn;
};

namespace {

// Lines of the generator in random order over two years, then a second report that repeats
// the last third of the first with other figures: only the lines it adds may count.
ReportShape shape(int64_t firstLine, int64_t lines)
{
    ReportShape s;
    s.campaigns = 3;
    s.adgroups = 2;
    s.keywords = 8; // the eighth is on the content network
    s.randomYears = 2;
    s.firstLine = firstLine;
    s.lines = lines;
    s.repeatEvery = 7; // repeats carry blanks, another letter case and the other network
    return s;
}

ImportResult importReport(const QString& path, SQLite::Database& db)
{
    ReportReader reader(path);
    // A report that cannot be opened comes back as a result with its error set, so callers have
    // one place to look for both kinds of failure.
    if (Status s = reader.open(); !s) {
        ImportResult r;
        r.error = s.error;
        return r;
    }
    return reader.importRows(db);
}

// Each row becomes one string of cell texts, so a comparison covers the order of the rows as well
// as the figures. It sees what the cells show: a difference too small to appear in the text does
// not count.
QStringList gridTexts(const std::vector<GroupTotals>& groups)
{
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    GridFigures::fillGrid(grid, groups, true);
    QStringList cells;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.cols(); ++c)
            row << grid.text(r, c);
        cells << row.join(u'|');
    }
    return cells;
}

// Which figures each group's lines carried, in the groups' order.
QList<int> carriedOf(const std::vector<GroupTotals>& groups)
{
    QList<int> masks;
    for (const GroupTotals& g : groups)
        masks << g.carried;
    return masks;
}

// The name becomes part of the data row's tag. Ranges differ in how many whole months they hold:
// 14 February 2007 to 19 May 2008 has March 2007 to April 2008 whole and a part of a month at each
// end, while 5 to 20 June 2007 has no whole month. A start after the end is allowed, and both ways
// of summing must still agree on it.
struct Span
{
    const char* name;
    QDate start, end;
};

// Whole months, ends inside months, one month, days inside one month, across a year's end.
const Span kSpans[] = {
    {"all", QDate(1989, 1, 1), QDate(2032, 1, 1)},
    {"mid-month to mid-month", QDate(2007, 2, 14), QDate(2008, 5, 19)},
    {"one month", QDate(2007, 3, 1), QDate(2007, 3, 31)},
    {"inside a month", QDate(2007, 6, 5), QDate(2007, 6, 20)},
    {"year's end to a month's end", QDate(2007, 12, 20), QDate(2008, 2, 29)},
    {"start after end", QDate(2007, 5, 10), QDate(2007, 5, 1)},
};

// The table, its two indexes and the marks as the first version wrote them.
void writeVersion1(SQLite::Database& old)
{
    old.exec(createTableSql().toStdString());
    old.exec("CREATE UNIQUE INDEX ixGoogleDaysIdentity ON tblGoogleDays "
             "(Campaign, Adgroup, KeyWord, kwType, CreativeId, GoogleDate)");
    old.exec("CREATE INDEX ixGoogleDaysDate ON tblGoogleDays (GoogleDate)");
    old.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    old.exec("PRAGMA user_version = 1");
}

} // namespace

void TestRollups::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = m_dir.filePath(u"sums.vtr"_s);
    QVERIFY(createDatabaseFile(m_db).ok());
    m_conn = openDatabaseFile(m_db).take();
    const QString first = m_dir.filePath(u"first.xml"_s), second = m_dir.filePath(u"second.xml"_s);
    QVERIFY(generateReport(first, shape(0, 2100)).lines > 0);
    QVERIFY(generateReport(second, shape(1200, 1400)).lines > 0);
    const ImportResult a = importReport(first, *m_conn);
    const ImportResult b = importReport(second, *m_conn);
    QVERIFY2(a.ok() && b.ok(), qPrintable(a.error + b.error));
    // Reports that carry fewer figures, beside and inside the generator's groups.
    for (const char* name :
         {"report-without-conversion-value.xml", "report-with-conversion-value.xml"}) {
        const ImportResult r = importReport(
            QStringLiteral(VENTAREL_FIXTURES) + u'/' + QLatin1StringView(name), *m_conn);
        QVERIFY2(r.ok() && r.stored > 0, qPrintable(r.error));
    }
    QVERIFY(a.alreadyStored > 0 && b.alreadyStored > 0 && b.stored > 0);
    QVERIFY(Rollups::current(*m_conn));
    QVERIFY2(Rollups::verify(*m_conn).ok(), qPrintable(Rollups::verify(*m_conn).error));
}

// Qt Test calls initTestCase() before any _data function, so the connection is ready here. Each
// row keeps its own copy of the filter and does not depend on the local tree.
void TestRollups::gridsMatchTheLines_data()
{
    QTest::addColumn<NodeFilter>("node");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    const NavTree tree = buildNavTree(*m_conn, u"sums"_s).value();
    // Every node of every level: the grid groups by the next level's names.
    for (const NavNode& n : tree.nodes()) {
        for (const Span& s : kSpans)
            QTest::addRow("%s, %s", qPrintable(n.key), s.name) << n.filter << s.start << s.end;
    }
}

void TestRollups::gridsMatchTheLines()
{
    QFETCH(NodeFilter, node);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const auto sums = queryGroupTotals(*m_conn, node, start, end);
    const auto lines = lineGroupTotals(*m_conn, node, start, end);
    QVERIFY2(sums.ok() && lines.ok(), qPrintable(sums.error() + lines.error()));
    QCOMPARE(gridTexts(sums.value()), gridTexts(lines.value()));
    QCOMPARE(carriedOf(sums.value()), carriedOf(lines.value()));
    // Whether the range holds a line of the node, as the sums tell it and as the lines do.
    const auto has = nodeHasLines(*m_conn, node, start, end);
    QVERIFY2(has.ok(), qPrintable(has.error()));
    QCOMPARE(has.value(), !lines.value().empty());
}

void TestRollups::chartsMatchTheLines_data()
{
    QTest::addColumn<NodeFilter>("node");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("metric");
    const NavTree tree = buildNavTree(*m_conn, u"sums"_s).value();
    // One node of each level; every metric, grouping and range on each.
    int lastLevel = -1;
    for (const NavNode& n : tree.nodes()) {
        // Takes the first node that is deeper than all taken before it: levels 0, 1, 2, 2, 3, 1
        // would give 0, 1, 2 and 3. This relies on the tree listing a node of each level before
        // any deeper one; otherwise the shallower level would be left out.
        if (n.filter.level <= lastLevel)
            continue;
        lastLevel = n.filter.level;
        for (const Span& s : kSpans)
            for (int g = 0; g < 3; ++g)
                for (int m = 0; m < kChartMetricCount; ++m)
                    QTest::addRow("%s, %s, grouping %d, %s", qPrintable(n.key), s.name, g,
                                  chartMetric(m).name)
                        << n.filter << s.start << s.end << g << m;
    }
}

void TestRollups::chartsMatchTheLines()
{
    QFETCH(NodeFilter, node);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, grouping);
    QFETCH(int, metric);
    const auto sums = chartPoints(*m_conn, node, start, end, ChartGrouping(grouping), metric);
    const auto lines =
        chartPointsFromLines(*m_conn, node, start, end, ChartGrouping(grouping), metric);
    QVERIFY2(sums.ok() && lines.ok(), qPrintable(sums.error() + lines.error()));
    // A differing size ends the test here, so the loop can index both lists by the length of one.
    QCOMPARE(sums.value().bars.size(), lines.value().bars.size());
    for (size_t i = 0; i < sums.value().bars.size(); ++i)
        QCOMPARE(sums.value().bars[i], lines.value().bars[i]);
}

void TestRollups::treeMatchesTheLines()
{
    const NavTree fromSums = buildNavTree(*m_conn, u"sums"_s).value();
    // Without its triggers the file's sums are not trusted, and the tree comes from the lines.
    SQLite::Database copy(m_db.toStdString(), SQLite::OPEN_READWRITE);
    NavTree fromLines;
    {
        SQLite::Transaction tx(copy); // rolled back when it ends
        copy.exec("DROP TRIGGER trgGoogleDaysUpdate");
        QVERIFY(!Rollups::current(copy));
        fromLines = buildNavTree(copy, u"sums"_s).value();
    }
    QCOMPARE(fromSums.size(), fromLines.size());
    QVERIFY(fromSums.size() > 50);
    // The sums' tree is read a level at a time, so its nodes are numbered in another order:
    // the two are compared in display order, each node with its depth.
    const auto displayOrder = [](const NavTree& t) {
        std::vector<std::pair<int, int>> out; // node, depth
        std::vector<std::pair<int, int>> todo{{0, 0}};
        while (!todo.empty()) {
            const auto [n, depth] = todo.back();
            todo.pop_back();
            out.emplace_back(n, depth);
            const auto& children = t.node(n).children;
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                todo.emplace_back(*c, depth + 1);
        }
        return out;
    };
    const auto sumsOrder = displayOrder(fromSums), linesOrder = displayOrder(fromLines);
    QCOMPARE(int(sumsOrder.size()), fromSums.size());
    QCOMPARE(sumsOrder.size(), linesOrder.size());
    for (size_t i = 0; i < sumsOrder.size(); ++i) {
        const NavNode &s = fromSums.node(sumsOrder[i].first),
                      &l = fromLines.node(linesOrder[i].first);
        // Names merged without letter case may be spelled by another of their lines.
        QCOMPARE(s.key.toLower(), l.key.toLower());
        QCOMPARE(sumsOrder[i].second, linesOrder[i].second);
        QCOMPARE(s.row, l.row);
        QCOMPARE(s.filter.paddedValues, l.filter.paddedValues);
        // The CLI finds every node with look-ups alone, as the tree holds it.
        const auto found = findTreeNode(*m_conn, s.filter);
        QVERIFY(found.ok() && found.value());
        QCOMPARE(found.value()->key(), s.key);
        QCOMPARE(found.value()->paddedValues, s.filter.paddedValues);
    }
    NodeFilter missing = fromSums.node(fromSums.node(0).children.front()).filter;
    missing.campaign += u" and more"_s;
    QVERIFY(!findTreeNode(*m_conn, missing).value());
}

void TestRollups::changesAroundTheSumsAreNoticed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("current");
    QTest::addRow("another program inserts a line")
        << u"INSERT INTO tblGoogleDays (Campaign, GoogleDate, Clicks) VALUES ('x', '2007-01-02', 5)"_s
        << false;
    QTest::addRow("another program deletes a line")
        << u"DELETE FROM tblGoogleDays WHERE GoogleDayId = 7"_s << false;
    QTest::addRow("another program changes a figure")
        << u"UPDATE tblGoogleDays SET Clicks = Clicks + 1 WHERE GoogleDayId = 9"_s << false;
    QTest::addRow("another program drops a trigger")
        << u"DROP TRIGGER trgGoogleDaysDelete"_s << false;
    // Their sum passes 2^63: the sums are built all the same, approximate.
    QTest::addRow("another program inserts two lines of 5 * 10^18 clicks")
        << u"INSERT INTO tblGoogleDays (Campaign, GoogleDate, Clicks) VALUES "
           u"('x', '2007-01-02', 5000000000000000000), ('y', '2007-01-02', 5000000000000000000)"_s
        << false;
    QTest::addRow("another program turns the counting off")
        << u"UPDATE tblRollupState SET counting = 0; DELETE FROM tblGoogleDays WHERE "
           u"GoogleDayId = 7"_s
        << false;
    // The line's count and id stay; only what the sums read of it changes.
    const QString copyOfLine9 = u"CREATE TEMP TABLE l AS SELECT * FROM tblGoogleDays WHERE "
                                u"GoogleDayId = 9; UPDATE temp.l SET Clicks = Clicks + 1; "_s;
    QTest::addRow("another program replaces a line with recursive triggers")
        << u"PRAGMA recursive_triggers = ON; "_s + copyOfLine9 +
               u"INSERT OR REPLACE INTO tblGoogleDays SELECT * FROM temp.l"_s
        << false;
    QTest::addRow("another program deletes a line and inserts it again changed")
        << copyOfLine9 + u"DELETE FROM tblGoogleDays WHERE GoogleDayId = 9; "
                         u"INSERT INTO tblGoogleDays SELECT * FROM temp.l"_s
        << false;
    QTest::addRow("another program renames a line's campaign under its id")
        << u"CREATE TEMP TABLE l AS SELECT * FROM tblGoogleDays WHERE GoogleDayId = 9; "
           u"UPDATE temp.l SET Campaign = Campaign || 'x'; "
           u"DELETE FROM tblGoogleDays WHERE GoogleDayId = 9; "
           u"INSERT INTO tblGoogleDays SELECT * FROM temp.l"_s
        << false;
    // Line 9 and the first line of another campaign with other clicks trade their clicks.
    QTest::addRow("another program swaps the clicks of two ids")
        << u"CREATE TEMP TABLE l AS SELECT * FROM tblGoogleDays WHERE GoogleDayId = 9 OR "
           u"GoogleDayId = (SELECT MIN(o.GoogleDayId) FROM tblGoogleDays o, tblGoogleDays n "
           u"WHERE n.GoogleDayId = 9 AND o.Campaign <> n.Campaign AND o.Clicks <> n.Clicks); "
           u"UPDATE temp.l SET Clicks = (SELECT t.Clicks FROM temp.l t WHERE t.GoogleDayId <> "
           u"temp.l.GoogleDayId); "
           u"DELETE FROM tblGoogleDays WHERE GoogleDayId IN (SELECT GoogleDayId FROM temp.l); "
           u"INSERT INTO tblGoogleDays SELECT * FROM temp.l"_s
        << false;
    QTest::addRow("clean database") << QString() << true;
}

void TestRollups::changesAroundTheSumsAreNoticed()
{
    QFETCH(QString, sql);
    QFETCH(bool, current);
    const QString file = m_dir.filePath(u"changed.vtr"_s);
    // QFile::copy() does not overwrite, and the previous data row left its file behind.
    QFile::remove(file);
    QVERIFY(QFile::copy(m_db, file));
    auto db = openDatabaseFile(file).take();
    if (sql.isEmpty())
        QVERIFY(cleanDatabase(*db).ok());
    else
        db->exec(sql.toStdString());
    QCOMPARE(Rollups::current(*db), current);
    if (!current) {
        QVERIFY(!Rollups::verify(*db).ok());
        // For the dropped trigger, new sums alone are not enough: rebuild() must leave the file in
        // a state that current() accepts again.
        QVERIFY(Rollups::rebuild(*db).ok());
        QVERIFY(Rollups::current(*db));
    } else {
        QCOMPARE(lineCount(*db), 0);
        QCOMPARE(db->execAndGet("SELECT COUNT(*) FROM tblRollupKeywords").getInt(), 0);
    }
    QVERIFY2(Rollups::verify(*db).ok(), qPrintable(Rollups::verify(*db).error));
    // Lines imported after the change count once, with the others.
    const QString more = m_dir.filePath(u"more.xml"_s);
    // Numbering starts at 3000, past the 2599 where the shared reports end, so the import has new
    // lines to store whether the file was rebuilt or emptied.
    QVERIFY(generateReport(more, shape(3000, 300)).lines > 0);
    QVERIFY(importReport(more, *db).stored > 0);
    QVERIFY(Rollups::current(*db));
    QVERIFY2(Rollups::verify(*db).ok(), qPrintable(Rollups::verify(*db).error));
}

void TestRollups::olderFileGetsSumsOnOpen()
{
    // A file as the first version wrote it: the table, its two indexes, version 1.
    const QString file = m_dir.filePath(u"old.vtr"_s);
    {
        SQLite::Database old(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        writeVersion1(old);
        insertLine(
            old, {{u"Campaign"_s, u"Old"_s}, {u"GoogleDate"_s, u"2006-05-04"_s}, {u"Clicks"_s, 3}});
    }
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    QCOMPARE(db.value()
                 ->execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ixGoogleDaysDate'")
                 .getInt(),
             0);
    QVERIFY(!Rollups::current(*db.value()));
    QVERIFY(Rollups::rebuild(*db.value()).ok());
    QVERIFY(Rollups::verify(*db.value()).ok());
    const auto root =
        queryGroupTotals(*db.value(), NodeFilter::root(), QDate(2006, 5, 1), QDate(2006, 5, 31));
    QCOMPARE(root.value().size(), size_t(1));
    QCOMPARE(root.value().front().clicks, 3.0);
}

void TestRollups::fileWithSumsKeepsItsFiguresOnUpgrade()
{
    // A file of the version before lines kept the figures their report carried: no Carried
    // column on the lines or the sums. Its lines lack conversion value and position.
    const QString file = m_dir.filePath(u"version4.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    QStringList before;
    {
        auto db = openDatabaseFile(file).take();
        for (const char* day : {"2007-03-05", "2007-04-09"})
            insertCampaignDay(*db, u"Four"_s, QString::fromLatin1(day),
                              {{u"Clicks"_s, 4}, {u"Impressions"_s, 40}, {u"cost"_s, 2'000'000}});
        QVERIFY(Rollups::rebuild(*db).ok());
        before = gridTexts(
            queryGroupTotals(*db, NodeFilter::root(), QDate(2007, 3, 1), QDate(2007, 4, 20))
                .value());
        // Its triggers and state as version 4 kept them, without the checksum of the lines.
        for (const char* t : {"trgGoogleDaysInsert", "trgGoogleDaysDelete", "trgGoogleDaysUpdate"})
            db->exec(std::string("DROP TRIGGER ") + t);
        for (const char* c : {"checksum", "builtChecksum", "counting"})
            db->exec(std::string("ALTER TABLE tblRollupState DROP COLUMN ") + c);
        db->exec("CREATE TRIGGER trgGoogleDaysInsert AFTER INSERT ON tblGoogleDays BEGIN "
                 "UPDATE tblRollupState SET lines = lines + 1, idSum = idSum + NEW.GoogleDayId; "
                 "END");
        db->exec("CREATE TRIGGER trgGoogleDaysDelete AFTER DELETE ON tblGoogleDays BEGIN "
                 "UPDATE tblRollupState SET lines = lines - 1, idSum = idSum - OLD.GoogleDayId; "
                 "END");
        db->exec("CREATE TRIGGER trgGoogleDaysUpdate AFTER UPDATE ON tblGoogleDays BEGIN "
                 "UPDATE tblRollupState SET changes = changes + 1; END");
        db->exec("ALTER TABLE tblGoogleDays DROP COLUMN Carried");
        for (const char* t :
             {"tblRollupDay", "tblRollupCampaignDay", "tblRollupCampaignMonth",
              "tblRollupAdgroupDay", "tblRollupAdgroupMonth", "tblRollupKeywordMonth"})
            db->exec(std::string("ALTER TABLE ") + t + " DROP COLUMN carried");
        // Nor the lines of reports without days, which came later still.
        db->exec("DROP TABLE tblGooglePeriods");
        db->exec("ALTER TABLE tblImports DROP COLUMN PeriodFirst");
        db->exec("ALTER TABLE tblImports DROP COLUMN PeriodLast");
        db->exec("DROP TABLE tblSearchTerms");
        // Nor the Quality Scores of keyword downloads.
        db->exec("DROP TABLE tblQualityScores");
        db->exec("PRAGMA user_version = 4");
    }
    // ROI -100% and Avg.Pos 0, as files of that version always showed them.
    QVERIFY(before.join(u'\n').contains(u"|-100%|"_s));
    // Checked before it is opened, its sums are not compared with lines that lack the mask.
    QProcess check;
    check.start(QStringLiteral(VENTAREL_CLI), {u"check"_s, u"--db"_s, file});
    QVERIFY(check.waitForFinished(60000));
    QCOMPARE(check.exitCode(), 0);
    QVERIFY(
        QString::fromUtf8(check.readAllStandardOutput()).contains(u"the sums are out of date"_s));
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    // The checksum of the lines came later: the sums are built once more, and then equal the
    // lines, the mask included, with the figures the file showed before.
    QVERIFY(!Rollups::current(*db.value()));
    QVERIFY(Rollups::rebuild(*db.value()).ok());
    QVERIFY2(Rollups::verify(*db.value()).ok(), qPrintable(Rollups::verify(*db.value()).error));
    QCOMPARE(gridTexts(queryGroupTotals(*db.value(), NodeFilter::root(), QDate(2007, 3, 1),
                                        QDate(2007, 4, 20))
                           .value()),
             before);
}

void TestRollups::fileOfVersion4GetsChecksumOnOpen()
{
    // A file as version 4 wrote it: its sums current by the counts its triggers kept.
    const QString file = m_dir.filePath(u"version4-without-checksum.vtr"_s);
    {
        SQLite::Database old(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        writeVersion1(old);
        for (const SchemaStep& step : schemaSteps()) {
            if (step.version <= 4)
                step.apply(old);
        }
        old.exec("PRAGMA user_version = 4");
        old.exec("CREATE TRIGGER trgGoogleDaysInsert AFTER INSERT ON tblGoogleDays BEGIN "
                 "UPDATE tblRollupState SET lines = lines + 1, idSum = idSum + NEW.GoogleDayId; "
                 "END");
        old.exec("CREATE TRIGGER trgGoogleDaysDelete AFTER DELETE ON tblGoogleDays BEGIN "
                 "UPDATE tblRollupState SET lines = lines - 1, idSum = idSum - OLD.GoogleDayId; "
                 "END");
        old.exec("CREATE TRIGGER trgGoogleDaysUpdate AFTER UPDATE ON tblGoogleDays BEGIN "
                 "UPDATE tblRollupState SET changes = changes + 1; END");
        insertLine(
            old, {{u"Campaign"_s, u"Old"_s}, {u"GoogleDate"_s, u"2006-05-04"_s}, {u"Clicks"_s, 3}});
        old.exec("UPDATE tblRollupState SET builtLines = lines, builtIdSum = idSum, "
                 "builtChanges = changes");
    }
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    SQLite::Database& conn = *db.value();
    QCOMPARE(conn.execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    // Its counts could not have seen a line rewritten: the sums are built once more.
    QVERIFY(!Rollups::current(conn));
    QVERIFY(Rollups::rebuild(conn).ok());
    QVERIFY(Rollups::current(conn));
    QVERIFY(Rollups::verify(conn).ok());
    // From now on a rewrite under the same id is seen.
    conn.exec("PRAGMA recursive_triggers = ON");
    conn.exec("CREATE TEMP TABLE l AS SELECT * FROM tblGoogleDays; UPDATE temp.l SET Clicks = 4; "
              "INSERT OR REPLACE INTO tblGoogleDays SELECT * FROM temp.l");
    QVERIFY(!Rollups::current(conn));
    QVERIFY(Rollups::rebuild(conn).ok());
    const auto root =
        queryGroupTotals(conn, NodeFilter::root(), QDate(2006, 5, 1), QDate(2006, 5, 31));
    QCOMPARE(root.value().front().clicks, 4.0);
}

void TestRollups::cliBuildsStaleSumsAndChecksThem()
{
    const QString file = m_dir.filePath(u"stale.vtr"_s);
    QFile::remove(file);
    QVERIFY(QFile::copy(m_db, file));
    {
        // The block closes the connection before the command line program opens the file in a
        // process of its own.
        auto db = openDatabaseFile(file).take();
        db->exec("UPDATE tblGoogleDays SET Clicks = Clicks + 1000 WHERE GoogleDayId = 3");
    }
    // Returns the exit code and replaces the error text on each call. Standard output is fetched
    // only when asked for, so out otherwise keeps the text of an earlier call.
    const auto cli = [&](const QStringList& args, QString* err, QString* out = nullptr) {
        QProcess p;
        p.start(QStringLiteral(VENTAREL_CLI), args);
        p.waitForFinished(60000);
        *err = QString::fromUtf8(p.readAllStandardError());
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    QString err, out;
    // Sums out of date are never read: check says so, and the next open builds them.
    QCOMPARE(cli({u"check"_s, u"--db"_s, file}, &err, &out), 0);
    QVERIFY2(out.contains(u"the sums are out of date"_s), qPrintable(out));
    QCOMPARE(cli({u"stats"_s, u"--db"_s, file, u"--range"_s, u"all"_s}, &err), 0);
    QVERIFY2(err.contains(u"building the sums of"_s), qPrintable(err));
    // A new process finds the sums current, so the stats run must have saved what it built.
    QCOMPARE(cli({u"check"_s, u"--db"_s, file}, &err, &out), 0);
    QVERIFY2(err.isEmpty() && out.contains(u"the sums match the lines"_s), qPrintable(err + out));
    // A sum changed behind the lines' back is named.
    {
        auto db = openDatabaseFile(file).take();
        // Only the sums table changes, so no trigger on the lines fires and the file still looks
        // current. The error can be found only by adding up the lines again.
        db->exec("UPDATE tblRollupAdgroupMonth SET clicks = clicks + 1 "
                 "WHERE month = (SELECT MIN(month) FROM tblRollupAdgroupMonth)");
    }
    QCOMPARE(cli({u"check"_s, u"--db"_s, file}, &err), 2);
    QVERIFY2(err.contains(u"tblRollupAdgroupMonth"_s), qPrintable(err));
}

VENTAREL_TEST_MAIN(TestRollups, QCoreApplication)
#include "tst_rollups.moc"
