/*
 * Imports CSV search terms reports and checks with SQL over tblSearchTerms what was stored, for
 * which days, and what was refused. init starts each test and data row with an empty database, so
 * the expected figures are those of the fixture alone. Most tests go through import(), which opens
 * a ReportFile and then stores its rows, and read the result with sums() or count(). The all-time
 * report drives ReportFile itself, because its period has to be set between those two steps.
 */
#include "core/db/DatabaseFile.h"
#include "core/db/SqlStatement.h"
#include "core/import/ImportBatch.h"
#include "core/import/ReportFile.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Search terms reports stored in their own table, each line once. The fixtures' figures:
// - two-keywords-other-per-group (days 1 and 2 May): six term rows, clicks 10+4+3+6+1+2 = 26,
//   impr. 300, cost 13.20; other search terms of Shoes/Group 1 (5, 70, 2.50) and of
//   Boots/Group 2 (1, 10, 0.40); the account's other search terms row (6, 80, 2.90) repeats
//   those two and is not stored.
// - period-interactions-other-of-account-utf16 (1 to 8 May, no Day, Interactions): three
//   rows 7+2+1 = 10 interactions, 105 impr., 4.80; other search terms of the account 3, 40, 1.20.
class TestSearchTermsImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void reportStoresItsTerms_data();
    void reportStoresItsTerms();
    void otherTermsKeptOncePerGroup();
    void otherTermsOfTheAccount();
    void reimportStoresNothing();
    void keywordLinesUntouched();
    void batchSaysTermsStored();
    void rowsRefusedWithTheirReason();
    void allTimeStartsWithTheAccount();
    void cleanDatabaseEmptiesTerms();

private:
    // The name is the middle part of the fixture's file name: "all-time" stands for
    // csv-terms-all-time.csv.
    ImportResult import(const QString& name);
    // clicks|impressions|cost of the lines matching where (SQL over tblSearchTerms).
    QString sums(const QString& where = u"1"_s);
    qint64 count(const std::string& sql);

    // Declared before m_db because members are destroyed in reverse order: at the end the database
    // closes before its folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    DatabasePtr m_db;
};

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/csv-terms-") + name + u".csv"_s;
}

} // namespace

void TestSearchTermsImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(u"terms.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    m_db = openDatabaseFile(path).take();
}

ImportResult TestSearchTermsImport::import(const QString& name)
{
    ReportFile report(fixture(name));
    // A report that does not open is printed as a warning and importRows still runs; the test
    // judges the result of that call.
    const Status opened = report.open();
    if (!opened)
        qWarning("%s", qPrintable(opened.error));
    return report.importRows(*m_db);
}

QString TestSearchTermsImport::sums(const QString& where)
{
    // The condition is pasted into the SQL as written, so text in it needs its own quotes. The
    // default "1" matches every line.
    SqlStatement st(*m_db, (u"SELECT SUM(Clicks), SUM(Impressions), SUM(Cost) FROM "
                            u"tblSearchTerms WHERE "_s + where)
                               .toStdString());
    if (!st.step())
        return u"no row"_s;
    // Cost is held in millionths: 16100000 prints as 16.1. Trailing zeros are dropped, so a cost
    // of 6.00 is expected as "6".
    return u"%1|%2|%3"_s.arg(st.columnInt64(0)).arg(st.columnInt64(1)).arg(
        double(st.columnInt64(2)) / 1e6);
}

qint64 TestSearchTermsImport::count(const std::string& sql)
{
    return SqlStatement::queryInt64(*m_db, sql);
}

void TestSearchTermsImport::reportStoresItsTerms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("expected"); // clicks|impressions|cost of every line
    QTest::addColumn<QString>("days");     // first..last day of every line

    // 26 + 5 + 1, 300 + 70 + 10, 13.20 + 2.50 + 0.40.
    QTest::newRow("days, keywords, other terms per ad group")
        << u"two-keywords-other-per-group"_s << qint64(8) << u"32|380|16.1"_s
        << u"2026-05-01..2026-05-02"_s;
    // 10 + 3, 105 + 40, 4.80 + 1.20: Interactions stand in for Clicks.
    QTest::newRow("a period, UTF-16 tabs, interactions, other terms of the account")
        << u"period-interactions-other-of-account-utf16"_s << qint64(4) << u"13|145|6"_s
        << u"2026-05-01..2026-05-08"_s;
    // First and last day are both 3 May, so the line takes its own day and not the period of the
    // report.
    QTest::newRow("a day written as words") << u"day-inside-period"_s << qint64(1)
                                           << u"2|20|0.8"_s << u"2026-05-03..2026-05-03"_s;
}

void TestSearchTermsImport::reportStoresItsTerms()
{
    QFETCH(QString, name);
    QFETCH(qint64, stored);
    QFETCH(QString, expected);
    QFETCH(QString, days);
    const ImportResult r = import(name);
    QVERIFY2(r.ok(), qPrintable(r.error));
    // Tells that the file was taken for a search terms report, which the counts alone would not
    // show.
    QVERIFY(r.searchTerms);
    QCOMPARE(r.refused, 0);
    QCOMPARE(r.stored, stored);
    QCOMPARE(sums(), expected);
    // Dates are stored as year-month-day text, whose alphabetical order is the order of the days,
    // so MIN and MAX give the first and last.
    SqlStatement st(*m_db, "SELECT MIN(GoogleDate), MAX(GoogleLastDate) FROM tblSearchTerms");
    QVERIFY(st.step());
    QCOMPARE(st.columnText(0) + u".."_s + st.columnText(1), days);
}

void TestSearchTermsImport::otherTermsKeptOncePerGroup()
{
    QVERIFY(import(u"two-keywords-other-per-group"_s).ok());
    const QString other = u"SearchTerm = '(other search terms)'"_s;
    // Two, not three: the account's row would count the same clicks again and bring the table from
    // 32|380|16.1 to 38|460|19.
    QCOMPARE(count("SELECT COUNT(*) FROM tblSearchTerms WHERE SearchTerm = "
                   "'(other search terms)'"),
             2);
    QCOMPARE(sums(other + u" AND Campaign = 'Shoes' AND Adgroup = 'Group 1'"_s), u"5|70|2.5"_s);
    QCOMPARE(sums(other + u" AND Campaign = 'Boots' AND Adgroup = 'Group 2'"_s), u"1|10|0.4"_s);
    // A report of days gives its totals for the days of its date line.
    QCOMPARE(count("SELECT COUNT(*) FROM tblSearchTerms WHERE SearchTerm = "
                   "'(other search terms)' AND GoogleDate = '2026-05-01' AND "
                   "GoogleLastDate = '2026-05-02'"),
             2);
    // The term under two keywords is two lines, its match types kept as written.
    SqlStatement st(*m_db, "SELECT KeyWord, MatchType FROM tblSearchTerms WHERE SearchTerm = "
                           "'red running shoes' ORDER BY KeyWord");
    // Ordered by keyword, "red shoes" comes before "running shoes", so the list can be compared as
    // a whole.
    QStringList seen;
    while (st.step())
        seen << st.columnText(0) + u'|' + st.columnText(1);
    QCOMPARE(seen, (QStringList{u"red shoes|Exact match (close variant)"_s,
                                u"running shoes|Broad match"_s}));
}

void TestSearchTermsImport::otherTermsOfTheAccount()
{
    QVERIFY(import(u"period-interactions-other-of-account-utf16"_s).ok());
    // An empty campaign and ad group mark the line as the account's.
    QCOMPARE(sums(u"SearchTerm = '(other search terms)' AND Campaign = '' AND Adgroup = ''"_s),
             u"3|40|1.2"_s);
    // Of the three term rows with 7, 2 and 1 interactions this is the one with 2, found by its
    // match type as stored text.
    QCOMPARE(sums(u"MatchType = 'Performance Max'"_s), u"2|25|1"_s);
}

void TestSearchTermsImport::reimportStoresNothing()
{
    QCOMPARE(import(u"two-keywords-other-per-group"_s).stored, 8);
    // The second import meets the lines of the first in the same database. It succeeds, counts all
    // eight as already stored and leaves the sums as they were, not doubled.
    const ImportResult again = import(u"two-keywords-other-per-group"_s);
    QVERIFY(again.ok());
    QCOMPARE(again.stored, 0);
    QCOMPARE(again.alreadyStored, 8);
    QCOMPARE(sums(), u"32|380|16.1"_s);
}

void TestSearchTermsImport::keywordLinesUntouched()
{
    QVERIFY(import(u"two-keywords-other-per-group"_s).ok());
    // Terms go to their own table alone: neither the day and period lines nor the sums by day may
    // gain a row from them.
    QCOMPARE(count("SELECT COUNT(*) FROM tblGoogleDays"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tblGooglePeriods"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tblRollupDay"), 0);
}

void TestSearchTermsImport::batchSaysTermsStored()
{
    // The import runs while the outcome is being built, so the summary below speaks of a real
    // result; its 8 terms are the lines stored.
    ImportOutcome o{fixture(u"two-keywords-other-per-group"_s), import(u"two-keywords-other-per-group"_s), {}};
    const ImportBatchSummary s = summarizeImports({o});
    QCOMPARE(s.headline, u"Imported 1 of 1 file: search terms report: 8 terms stored."_s);
    QVERIFY(!s.problems);
}

void TestSearchTermsImport::rowsRefusedWithTheirReason()
{
    const ImportResult r = import(u"refused-rows"_s);
    // Refused rows do not fail the report; the two good ones are stored beside them.
    QVERIFY(r.ok());
    // "Total: wine" has a match type: a term, not a total row.
    QCOMPARE(r.stored, 2);
    QCOMPARE(r.refused, 3);
    // Checked before the entries are read: a failed comparison leaves the test here, so no index
    // goes past the end.
    QCOMPARE(r.refusedLines.size(), size_t(3));
    QCOMPARE(r.refusedLines[0].line, 6);
    QCOMPARE(r.refusedLines[0].reason, u"it names no search term"_s);
    QCOMPARE(r.refusedLines[1].reason, u"the \"Cost\" value \"lots\" is not a number"_s);
    QCOMPARE(r.refusedLines[2].reason, u"it has 2 values where the header names 7 columns"_s);
    // A report of one day named by its date line stores that day.
    QCOMPARE(sums(u"GoogleDate = '2026-05-01' AND GoogleLastDate = '2026-05-01'"_s),
             u"3|15|0.6"_s);
}

void TestSearchTermsImport::allTimeStartsWithTheAccount()
{
    ReportFile report(fixture(u"all-time"_s));
    QVERIFY(report.open().ok());
    // The period is optional, so its presence is tested before it is read.
    QVERIFY(report.period() && report.period()->allTime());
    QVERIFY(!report.lacksCampaign()); // terms without a campaign are the account's
    // The report gives no dates of its own, so the caller supplies them before importRows. The
    // first date is left null and the lines are stored from 1989-01-01; the last is stored as
    // given.
    report.setPeriod({QDate(), QDate(2026, 6, 30)});
    const ImportResult r = report.importRows(*m_db);
    QCOMPARE(r.stored, 2);
    QCOMPARE(sums(u"GoogleDate = '1989-01-01' AND GoogleLastDate = '2026-06-30' AND "
                  u"Campaign = '' AND Adgroup = ''"_s),
             u"5|55|2.25"_s);
}

void TestSearchTermsImport::cleanDatabaseEmptiesTerms()
{
    QVERIFY(import(u"period-interactions-other-of-account-utf16"_s).ok());
    // Makes sure there is something to remove, so that the zero below is the work of
    // cleanDatabase.
    QCOMPARE(count("SELECT COUNT(*) FROM tblSearchTerms"), 4);
    QVERIFY(cleanDatabase(*m_db).ok());
    QCOMPARE(count("SELECT COUNT(*) FROM tblSearchTerms"), 0);
}

VENTAREL_TEST_MAIN(TestSearchTermsImport, QCoreApplication)

#include "tst_searchtermsimport.moc"
