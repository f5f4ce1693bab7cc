#include "core/db/DatabaseFile.h"
#include "core/import/CsvReport.h"
#include "core/stats/BrowseState.h"
#include "core/stats/FigureColumns.h"
#include "support/Reference.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Workbook.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The Quality Score and its components of keyword downloads: kept with the line they came
// with, shown as the latest within the range in a keyword's and a match type's grid, and only
// where a report carried them.
class TestQualityScore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void importKeepsEachLinesValues_data();
    void importKeepsEachLinesValues();
    void importAgainStoresNothing_data();
    void importAgainStoresNothing();
    void periodLinesKeepTheirValues_data();
    void periodLinesKeepTheirValues();
    void latestWithinTheRange_data();
    void latestWithinTheRange();
    void columnsOnlyWhereCarried_data();
    void columnsOnlyWhereCarried();
    void notAScoreIsRefused_data();
    void notAScoreIsRefused();
    void cleanDatabaseEmptiesThem();
    void cliStatsAddsTheColumns_data();
    void cliStatsAddsTheColumns();
    void workbookKeepsTheScoreAsANumber();

private:
    ImportResult importFixture(const QString& name);
    // The store order of the current data row, for importFixture.
    void fetchStoreOrder();
    static QStringList texts(SQLite::Database& db, const char* sql);
    static QStringList stored(SQLite::Database& db);
    static long long scoreRows(SQLite::Database& db);
    QByteArray cli(const QStringList& args, int expectedExit = 0);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    DatabasePtr m_db;
    int64_t m_directLines = kDirectWhileCacheHolds; // the store order of importFixture
};

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/") + name;
}

const QString kTwoDays = u"csv-quality-score-two-days.csv"_s;
const QString kNextDayWithout = u"csv-quality-score-absent-next-day.csv"_s;
const QString kPeriodScoreOnly = u"csv-period-quality-score-only.csv"_s;

// The download from inside one campaign names neither it nor, here, an ad group of its own.
const QString kGivenCampaign = u"Guard"_s;

NodeFilter keywordNode(const QString& campaign, const QString& adgroup, const QString& keyword,
                       const QString& kwType = {})
{
    NodeFilter n = NodeFilter::root()
                       .child(1, campaign)
                       .child(2, adgroup)
                       .child(3, u"Search Only"_s)
                       .child(4, keyword);
    return kwType.isEmpty() ? n : n.child(5, kwType);
}

// Lines appended to a file without lines, stored as they come, or held and stored in the
// identity's order: the values go with the stored line every way.
void addStoreOrders()
{
    QTest::addColumn<qint64>("directLines");
    QTest::newRow("appended") << qint64(kDirectWhileCacheHolds);
    QTest::newRow("stored as they come") << qint64(kStoreAsTheyCome);
    QTest::newRow("held and sorted") << qint64(0);
}

} // namespace

void TestQualityScore::init()
{
    m_db.reset();
    m_directLines = kDirectWhileCacheHolds;
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(u"quality.vtr"_s);
    QVERIFY(createDatabaseFile(m_path).ok());
    m_db = openDatabaseFile(m_path).take();
}

ImportResult TestQualityScore::importFixture(const QString& name)
{
    CsvReport report;
    if (Status s = report.open(fixture(name)); !s) {
        ImportResult r;
        r.error = s.error;
        return r;
    }
    report.setDefaults({kGivenCampaign, u"Unused"_s});
    report.setDirectLines(m_directLines);
    return report.importRows(*m_db);
}

void TestQualityScore::fetchStoreOrder()
{
    QFETCH(qint64, directLines);
    m_directLines = directLines;
}

// The one text column of each row of sql.
QStringList TestQualityScore::texts(SQLite::Database& db, const char* sql)
{
    SQLite::Statement st(db, sql);
    QStringList out;
    while (st.executeStep())
        out << QString::fromUtf8(st.getColumn(0).getText());
    return out;
}

// Each line with its values as stored, NULL spelt out, in a fixed order.
QStringList TestQualityScore::stored(SQLite::Database& db)
{
    return texts(
        db, "SELECT d.KeyWord || '|' || d.kwType || '|' || d.GoogleDate || '|' || "
            "IFNULL(q.QualityScore, 'NULL') || '|' || IFNULL(q.ExpCtr, 'NULL') || '|' || "
            "IFNULL(q.AdRelevance, 'NULL') || '|' || IFNULL(q.LandingPageExp, 'NULL') || '|' || "
            "q.Carried FROM tblGoogleDays AS d JOIN tblQualityScores AS q ON q.PeriodLine = 0 "
            "AND q.LineId = d.GoogleDayId ORDER BY d.KeyWord, d.kwType, d.GoogleDate");
}

long long TestQualityScore::scoreRows(SQLite::Database& db)
{
    return db.execAndGet("SELECT COUNT(*) FROM tblQualityScores").getInt64();
}

QByteArray TestQualityScore::cli(const QStringList& args, int expectedExit)
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), args);
    if (!p.waitForFinished(60000))
        return "(the command did not end)";
    if (p.exitCode() != expectedExit)
        return "exit " + QByteArray::number(p.exitCode()) + ": " + p.readAllStandardError();
    return p.readAllStandardOutput();
}

void TestQualityScore::importKeepsEachLinesValues_data()
{
    addStoreOrders();
}

void TestQualityScore::importKeepsEachLinesValues()
{
    fetchStoreOrder();
    const ImportResult r = importFixture(kTwoDays);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.stored, 5);
    QCOMPARE(r.refused, 0);
    // As the fixture writes them; " --" is unknown, and all four columns were carried (15).
    QCOMPARE(stored(*m_db),
             (QStringList{u"antivirus help|Exact|2026-05-01|NULL|NULL|NULL|NULL|15"_s,
                          u"antivirus help|Exact|2026-05-02|8|Average|Average|Above average|15"_s,
                          u"antivirus software|Broad|2026-05-01|6|Average|Above average|Below "
                          u"average|15"_s,
                          u"antivirus software|Broad|2026-05-02|7|Above average|Above "
                          u"average|Average|15"_s,
                          u"antivirus software|Phrase|2026-05-02|NULL|NULL|NULL|NULL|15"_s}));
    // The 36 columns are what they were: the fixture's clicks add up to 11.
    QCOMPARE(m_db->execAndGet("SELECT SUM(Clicks) FROM tblGoogleDays").getInt64(), 3 + 5 + 1 + 2);
}

void TestQualityScore::importAgainStoresNothing_data()
{
    addStoreOrders();
}

void TestQualityScore::importAgainStoresNothing()
{
    fetchStoreOrder();
    QVERIFY(importFixture(kTwoDays).ok());
    const QStringList first = stored(*m_db);
    const ImportResult again = importFixture(kTwoDays);
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(again.stored, 0);
    QCOMPARE(again.alreadyStored, 5);
    QCOMPARE(scoreRows(*m_db), 5);
    QCOMPARE(stored(*m_db), first);
    // A line of a report without the columns gets no values.
    const ImportResult without = importFixture(kNextDayWithout);
    QCOMPARE(without.stored, 1);
    QCOMPARE(scoreRows(*m_db), 5);
}

void TestQualityScore::periodLinesKeepTheirValues_data()
{
    addStoreOrders();
}

// A download without days stores period lines; their score goes beside them, " --" unknown.
void TestQualityScore::periodLinesKeepTheirValues()
{
    fetchStoreOrder();
    const ImportResult r = importFixture(kPeriodScoreOnly);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.stored, 3);
    const QStringList rows = texts(
        *m_db, "SELECT p.KeyWord || '|' || p.kwType || '|' || IFNULL(q.QualityScore, 'NULL') || "
               "'|' || IFNULL(q.ExpCtr, 'NULL') || '|' || q.Carried FROM tblGooglePeriods AS p "
               "JOIN tblQualityScores AS q ON q.PeriodLine = 1 AND q.LineId = p.GooglePeriodId "
               "ORDER BY p.KeyWord, p.kwType");
    // The score alone was carried (1).
    QCOMPARE(rows, (QStringList{u"antivirus help|Exact|NULL|NULL|1"_s,
                                u"antivirus protection|Broad|5|NULL|1"_s,
                                u"antivirus protection|Phrase|NULL|NULL|1"_s}));
    QCOMPARE(scoreRows(*m_db), 3);
}

void TestQualityScore::latestWithinTheRange_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("kwType"); // empty: the keyword's grid
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("row"); // a group, or Summary
    QTest::addColumn<QStringList>("values");

    const QDate may1(2026, 5, 1), may2(2026, 5, 2), may3(2026, 5, 3);
    const QString u = unknownFigureText();
    const QString keyword = u"antivirus software"_s;
    const QString help = u"antivirus help"_s;
    QTest::newRow("two days: the later one")
        << keyword << QString() << may1 << may2 << u"Broad"_s
        << QStringList{u"7"_s, u"Above average"_s, u"Above average"_s, u"Average"_s};
    QTest::newRow("the earlier day alone: the earlier one")
        << keyword << QString() << may1 << may1 << u"Broad"_s
        << QStringList{u"6"_s, u"Average"_s, u"Above average"_s, u"Below average"_s};
    QTest::newRow("unknown on its one day, not 0")
        << keyword << QString() << may1 << may2 << u"Phrase"_s << QStringList{u, u, u, u};
    QTest::newRow("the keyword's summary: the latest known")
        << keyword << QString() << may1 << may2 << u"Summary"_s
        << QStringList{u"7"_s, u"Above average"_s, u"Above average"_s, u"Average"_s};
    // The next day's line came from a report without the columns: it has no values to show.
    QTest::newRow("a later line without them leaves the latest with them")
        << keyword << QString() << may1 << may3 << u"Broad"_s
        << QStringList{u"7"_s, u"Above average"_s, u"Above average"_s, u"Average"_s};
    QTest::newRow("match type: unknown on the earlier day")
        << help << u"Exact"_s << may1 << may1 << u"Exact"_s << QStringList{u, u, u, u};
    QTest::newRow("match type: known on the later day")
        << help << u"Exact"_s << may1 << may2 << u"Exact"_s
        << QStringList{u"8"_s, u"Average"_s, u"Average"_s, u"Above average"_s};
    QTest::newRow("match type's summary")
        << help << u"Exact"_s << may2 << may2 << u"Summary"_s
        << QStringList{u"8"_s, u"Average"_s, u"Average"_s, u"Above average"_s};
}

void TestQualityScore::latestWithinTheRange()
{
    QFETCH(QString, keyword);
    QFETCH(QString, kwType);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, row);
    QFETCH(QStringList, values);
    QVERIFY(importFixture(kTwoDays).ok());
    QVERIFY(importFixture(kNextDayWithout).ok());
    BrowseState state;
    state.setDatabase(m_db.get());
    state.setNode(keywordNode(u"Shield"_s, u"Generic"_s, keyword, kwType));
    state.setDays({from, to});
    auto grid = state.grid();
    QVERIFY2(grid.ok(), qPrintable(grid.error()));
    const StatTable& table = grid.value().table;
    QCOMPARE(table.qualityValues(), (QList<int>{0, 1, 2, 3}));
    int r = row == u"Summary"_s ? table.summaryRow() : -1;
    for (int i = 0; i < table.groupCount() && r < 0; ++i) {
        if (table.cellText(i, StatColumn::Group) == row)
            r = i;
    }
    QVERIFY2(r >= 0, qPrintable(row));
    QStringList shown;
    for (int v : table.qualityValues())
        shown << table.qualityText(r, v);
    QCOMPARE(shown, values);
    // The blank row between the groups and the summary stays blank.
    QCOMPARE(table.qualityText(table.blankRow(), 0), QString());
}

void TestQualityScore::columnsOnlyWhereCarried_data()
{
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("campaign");
    QTest::addColumn<QString>("adgroup");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("values"); // of the first group

    const QStringList all{u"Quality Score"_s, u"Exp. CTR"_s, u"Ad relevance"_s,
                          u"Landing page exp."_s};
    const QDate may1(2026, 5, 1), may3(2026, 5, 3);
    const QDate apr1(2026, 4, 1), apr15(2026, 4, 15), apr30(2026, 4, 30);
    const QStringList both{kTwoDays, kNextDayWithout};
    QTest::newRow("keyword whose report carried all four")
        << both << 4 << u"Shield"_s << u"Generic"_s << u"antivirus software"_s << may1 << may3
        << all << QStringList{u"7"_s, u"Above average"_s, u"Above average"_s, u"Average"_s};
    QTest::newRow("a day whose one report carried none")
        << both << 4 << u"Shield"_s << u"Generic"_s << u"antivirus software"_s << may3 << may3
        << QStringList() << QStringList();
    QTest::newRow("the ad group above the keyword shows nothing new")
        << both << 2 << u"Shield"_s << u"Generic"_s << QString() << may1 << may3 << QStringList()
        << QStringList();
    QTest::newRow("a report without the columns")
        << QStringList{u"csv-usd.csv"_s} << 4 << u"Boots"_s << u"Group 1"_s << u"boots"_s
        << QDate(2026, 4, 1) << QDate(2026, 4, 1) << QStringList() << QStringList();
    // The campaign's own download carries the score alone, unknown on its phrase line.
    QTest::newRow("period lines, the score alone")
        << QStringList{kPeriodScoreOnly} << 4 << kGivenCampaign << u"S - generic"_s
        << u"antivirus protection"_s << apr1 << apr30 << QStringList{u"Quality Score"_s}
        << QStringList{u"5"_s};
    QTest::newRow("period lines outside the range are not counted")
        << QStringList{kPeriodScoreOnly} << 4 << kGivenCampaign << u"S - generic"_s
        << u"antivirus protection"_s << apr1 << apr15 << QStringList() << QStringList();
}

void TestQualityScore::columnsOnlyWhereCarried()
{
    QFETCH(QStringList, reports);
    QFETCH(int, level);
    QFETCH(QString, campaign);
    QFETCH(QString, adgroup);
    QFETCH(QString, keyword);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, values);
    for (const QString& report : reports) {
        const ImportResult r = importFixture(report);
        QVERIFY2(r.ok() && r.stored > 0, qPrintable(report + u": "_s + r.error));
    }
    NodeFilter node = keywordNode(campaign, adgroup, keyword);
    node.level = level;
    BrowseState state;
    state.setDatabase(m_db.get());
    state.setNode(node);
    state.setDays({from, to});
    auto grid = state.grid();
    QVERIFY2(grid.ok(), qPrintable(grid.error()));
    const StatTable& table = grid.value().table;
    QStringList shownHeaders, shownValues;
    for (int v : table.qualityValues()) {
        shownHeaders << StatTable::qualityHeader(v);
        shownValues << table.qualityText(0, v);
    }
    QCOMPARE(shownHeaders, headers);
    QCOMPARE(shownValues, values);
    QCOMPARE(table.qualityColumns().count(), int(headers.size()));
}

void TestQualityScore::notAScoreIsRefused_data()
{
    addStoreOrders();
}

void TestQualityScore::notAScoreIsRefused()
{
    fetchStoreOrder();
    const ImportResult r = importFixture(u"csv-quality-score-not-a-score.csv"_s);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.read, 5);
    QCOMPARE(r.stored, 1);
    QCOMPARE(r.refused, 4);
    QStringList reasons;
    for (const RefusedLine& l : r.refusedLines)
        reasons << u"%1: %2"_s.arg(l.line).arg(l.reason);
    QCOMPARE(reasons,
             (QStringList{u"4: the \"Quality Score\" value \"11\" is not a score from 1 to 10"_s,
                          u"5: the \"Quality Score\" value \"7.5\" is not a score from 1 to 10"_s,
                          u"6: the \"Quality Score\" value \"Good\" is not a score from 1 to 10"_s,
                          u"8: the \"Quality Score\" value \"0\" is not a score from 1 to 10"_s}));
    // Exp. CTR alone came with the score: the other two were not carried (1 | 2).
    QCOMPARE(stored(*m_db),
             QStringList{u"score four|Broad|2026-05-01|4|Below average|NULL|NULL|3"_s});
}

void TestQualityScore::cleanDatabaseEmptiesThem()
{
    QVERIFY(importFixture(kTwoDays).ok());
    QVERIFY(importFixture(kPeriodScoreOnly).ok());
    QCOMPARE(scoreRows(*m_db), 5 + 3);
    QVERIFY(cleanDatabase(*m_db).ok());
    QCOMPARE(scoreRows(*m_db), 0);
    // The lines' ids start again: a new import's values go with the new lines only.
    QVERIFY(importFixture(kNextDayWithout).ok());
    QCOMPARE(scoreRows(*m_db), 0);
}

void TestQualityScore::cliStatsAddsTheColumns_data()
{
    QTest::addColumn<QStringList>("node");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reference"); // under tests/fixtures/stats
    const QStringList keyword{
        u"--campaign"_s, u"Shield"_s, u"--adgroup"_s, u"Generic"_s,
        u"--network"_s,  u"search"_s, u"--keyword"_s, u"antivirus software"_s};
    QTest::newRow("keyword as text") << keyword << u"text"_s << u"keyword-quality-score.txt"_s;
    QTest::newRow("keyword as tsv") << keyword << u"tsv"_s << u"keyword-quality-score.tsv"_s;
    QStringList kwType = keyword;
    kwType.last() = u"antivirus help"_s;
    kwType << u"--kwtype"_s << u"Exact"_s;
    QTest::newRow("match type as csv")
        << kwType << u"csv"_s << u"kwtype-quality-score-unknown-then-known.csv"_s;
}

void TestQualityScore::cliStatsAddsTheColumns()
{
    QFETCH(QStringList, node);
    QFETCH(QString, format);
    QFETCH(QString, reference);
    m_db.reset();
    for (const QString& report : {kTwoDays, kNextDayWithout})
        QVERIFY(cli({u"import"_s, u"--db"_s, m_path, fixture(report)}).contains(" stored"));
    const QByteArray out = cli(QStringList{u"stats"_s, u"--db"_s, m_path} + node +
                               QStringList{u"--range"_s, u"all"_s, u"--format"_s, format});
    QVERIFY2(out.contains("Quality Score"), out.constData());
    QVERIFY(::matchesReference(out, QStringLiteral(VENTAREL_FIXTURES "/stats/") + reference));
    // The campaign above the keyword keeps the grid's own columns.
    const QByteArray campaign = cli({u"stats"_s, u"--db"_s, m_path, u"--campaign"_s, u"Shield"_s,
                                     u"--range"_s, u"all"_s, u"--format"_s, u"csv"_s});
    QVERIFY(campaign.startsWith("Adgroups,Clicks,"));
    QVERIFY(!campaign.contains("Quality Score"));
}

void TestQualityScore::workbookKeepsTheScoreAsANumber()
{
    m_db.reset();
    for (const QString& report : {kTwoDays, kNextDayWithout})
        QVERIFY(cli({u"import"_s, u"--db"_s, m_path, fixture(report)}).contains(" stored"));
    const QString xlsx = QFileInfo(m_path).dir().filePath(u"keyword.xlsx"_s);
    cli({u"stats"_s, u"--db"_s, m_path, u"--campaign"_s, u"Shield"_s, u"--adgroup"_s, u"Generic"_s,
         u"--network"_s, u"search"_s, u"--keyword"_s, u"antivirus software"_s, u"--range"_s,
         u"all"_s, u"--format"_s, u"xlsx"_s, u"--output"_s, xlsx});
    const Sheet sheet = readSheet(xlsx);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    constexpr int kHeader = 3;
    int score = -1;
    for (int c = 0; c < 40 && score < 0; ++c) {
        if (const SheetCell* cell = sheet.at(kHeader, c); cell && cell->text == u"Quality Score"_s)
            score = c;
    }
    QVERIFY(score > 0);
    QCOMPARE(sheet.at(kHeader + 1, 0)->text, u"Broad"_s);
    // 2 May's line is the latest of the Broad keyword that carried a score: 7, Above average.
    QVERIFY(sheet.at(kHeader + 1, score)->number.has_value());
    QCOMPARE(*sheet.at(kHeader + 1, score)->number, 7.0);
    QCOMPARE(sheet.at(kHeader + 1, score + 1)->text, u"Above average"_s);
    QCOMPARE(sheet.at(kHeader + 1, score + 3)->text, u"Average"_s);
    // The Phrase line carried " --": unknown stays the dash, never 0.
    QCOMPARE(sheet.at(kHeader + 2, 0)->text, u"Phrase"_s);
    QVERIFY(!sheet.at(kHeader + 2, score)->number.has_value());
    QCOMPARE(sheet.at(kHeader + 2, score)->text, u"–"_s);
}

VENTAREL_TEST_MAIN(TestQualityScore, QCoreApplication)
#include "tst_qualityscore.moc"
