#include "core/db/DatabaseFile.h"
#include "core/import/ReportFile.h"
#include "core/stats/BrowseState.h"
#include "core/stats/NodeSearchTerms.h"
#include "core/stats/SearchTermTable.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// A node's terms over a range, read from the fixtures of tst_searchtermsimport. Figures by hand:
// two-keywords-other-per-group (1-2 May), by term, match type and keyword:
//   red running shoes, Exact (close variant), red shoes: 10, 100, 5.00, conv 1
//   red running shoes, Broad, running shoes:              4, 50, 2.00, conv 0
//   cheap shoes, Broad, running shoes (Excluded):          3+1, 40+20, 1.50+0.50, conv 0
//   red shoes, Exact, red shoes (Added):                   6, 60, 3.00, conv 2
//   winter boots, Phrase, winter boots (Boots/Group 2):    2, 30, 1.20, conv 0
//   other search terms: Shoes/Group 1 5, 70, 2.50; Boots/Group 2 1, 10, 0.40
// period-interactions-other-of-account-utf16 (1-8 May, no Keyword): blue shoes Phrase
//   (Shoes/Group 1) 7, 70, 3.50; shoe shop (Shoes/Group 1) 2, 25, 1.00; blue shoes Broad
//   (Boots/Group 2) 1, 10, 0.30; other search terms of the account 3, 40, 1.20
// day-inside-period: blue shoes Phrase (Shoes/Group 1) on 3 May 2, 20, 0.80
class TestSearchTerms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nodeRows_data();
    void nodeRows();
    void keywordWithoutKeywordColumn();
    void contentSideHasNoTerms();
    void dayLineWinsOverPeriodLine();
    void wastedFilterAndShare();
    void negativesLeaveExcludedOutAndTermsOnce();
    void filterKeepsMatchingTerms();
    void rangeHoldsWholePeriodOnly();
    void termsDaysJoinAllAndTheReportPeriods();
    void allTimeTermsCountUnderAll();

private:
    NodeSearchTerms read(const NodeFilter& node, const QDate& start, const QDate& end);

    QTemporaryDir m_dir;
    DatabasePtr m_db;
};

namespace {

const QDate kMay1(2026, 5, 1), kMay2(2026, 5, 2), kMay8(2026, 5, 8);

NodeFilter nodeOf(const QStringList& path)
{
    NodeFilter n = NodeFilter::root();
    const int levels[] = {1, 2, 4};
    for (int i = 0; i < path.size(); ++i) {
        if (i == 2)
            n = n.child(3, networkValue(Network::Search));
        n = n.child(levels[i], path[i]);
    }
    return n;
}

// "term|match type|keyword|clicks|impressions|cost" per row, in order.
QStringList rowsOf(const NodeSearchTerms& t)
{
    QStringList out;
    for (const SearchTermRow& r : t.rows)
        out << u"%1|%2|%3|%4|%5|%6"_s.arg(r.term, r.matchType, r.keyword)
                   .arg(r.totals.clicks)
                   .arg(r.totals.impressions)
                   .arg(r.totals.cost);
    return out;
}

QList<int> allTerms(const SearchTermTable& t)
{
    QList<int> rows;
    for (int r = 0; r < t.termCount(); ++r)
        rows << r;
    return rows;
}

} // namespace

void TestSearchTerms::initTestCase()
{
    const QString path = m_dir.filePath(u"terms.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    m_db = openDatabaseFile(path).take();
    for (const char* name : {"two-keywords-other-per-group",
                             "period-interactions-other-of-account-utf16", "day-inside-period"}) {
        ReportFile report(QStringLiteral(VENTAREL_FIXTURES "/csv/csv-terms-") +
                          QLatin1StringView(name) + u".csv"_s);
        QVERIFY(report.open().ok());
        QVERIFY(report.importRows(*m_db).ok());
    }
}

NodeSearchTerms TestSearchTerms::read(const NodeFilter& node, const QDate& start,
                                      const QDate& end)
{
    auto r = NodeSearchTerms::read(*m_db, node, start, end);
    if (!r)
        qWarning("%s", qPrintable(r.error()));
    return r ? r.take() : NodeSearchTerms();
}

void TestSearchTerms::nodeRows_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("summary"); // clicks|impressions|cost texts of the summary row

    // 1 and 2 May hold no whole period but their own: only the report of days counts.
    QTest::newRow("root") << QStringList()
                          << QStringList{u"red running shoes|Exact match (close variant)|red "
                                         u"shoes|10|100|5"_s,
                                         u"red shoes|Exact match|red shoes|6|60|3"_s,
                                         u"(other search terms)|||6|80|2.9"_s,
                                         u"cheap shoes|Broad match|running shoes|4|60|2"_s,
                                         u"red running shoes|Broad match|running shoes|4|50|2"_s,
                                         u"winter boots|Phrase match|winter boots|2|30|1.2"_s}
                          << u"32|380|16.1"_s;
    QTest::newRow("campaign") << QStringList{u"Boots"_s}
                              << QStringList{u"winter boots|Phrase match|winter boots|2|30|1.2"_s,
                                             u"(other search terms)|||1|10|0.4"_s}
                              << u"3|40|1.6"_s;
    QTest::newRow("ad group, letter case ignored")
        << QStringList{u"shoes"_s, u"group 1"_s}
        << QStringList{u"red running shoes|Exact match (close variant)|red shoes|10|100|5"_s,
                       u"red shoes|Exact match|red shoes|6|60|3"_s,
                       u"(other search terms)|||5|70|2.5"_s,
                       u"cheap shoes|Broad match|running shoes|4|60|2"_s,
                       u"red running shoes|Broad match|running shoes|4|50|2"_s}
        << u"29|340|14.5"_s;
    QTest::newRow("keyword: the terms it matched")
        << QStringList{u"Shoes"_s, u"Group 1"_s, u"running shoes"_s}
        << QStringList{u"cheap shoes|Broad match|running shoes|4|60|2"_s,
                       u"red running shoes|Broad match|running shoes|4|50|2"_s}
        << u"8|110|4"_s;
}

void TestSearchTerms::nodeRows()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, rows);
    QFETCH(QString, summary);
    const NodeSearchTerms terms = read(nodeOf(path), kMay1, kMay2);
    QCOMPARE(rowsOf(terms), rows);
    QVERIFY(terms.note.isEmpty());
    const SearchTermTable table(terms, false);
    const int s = table.summaryRow();
    QCOMPARE(table.cellText(s, TermColumn::Term), u"Summary"_s);
    QCOMPARE(table.cellText(s, TermColumn::Clicks) + u'|' +
                 table.cellText(s, TermColumn::Impressions) + u'|' +
                 table.cellText(s, TermColumn::Cost),
             summary);
    QVERIFY(table.columns().contains(TermColumn::Keyword));
}

void TestSearchTerms::keywordWithoutKeywordColumn()
{
    // A database of the report without a Keyword column alone: a keyword node shows its ad
    // group's terms, with the note.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"no-keywords.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    DatabasePtr db = openDatabaseFile(path).take();
    ReportFile report(QStringLiteral(VENTAREL_FIXTURES
                                     "/csv/csv-terms-period-interactions-other-of-account-utf16.csv"));
    QVERIFY(report.open().ok());
    QVERIFY(report.importRows(*db).ok());
    auto read = NodeSearchTerms::read(*db, nodeOf({u"Shoes"_s, u"Group 1"_s, u"blue shoes"_s}),
                                      kMay1, kMay8);
    QVERIFY(read);
    const NodeSearchTerms terms = read.take();
    QCOMPARE(rowsOf(terms), (QStringList{u"blue shoes|Phrase match||7|70|3.5"_s,
                                         u"shoe shop|Performance Max||2|25|1"_s}));
    QVERIFY(terms.note.contains(u"no Keyword column"_s));
    QVERIFY(!terms.keywordKnown);
    QVERIFY(!SearchTermTable(terms, false).columns().contains(TermColumn::Keyword));
}

void TestSearchTerms::contentSideHasNoTerms()
{
    const NodeFilter content = nodeOf({u"Shoes"_s, u"Group 1"_s})
                                   .child(3, networkValue(Network::Content));
    const NodeSearchTerms terms = read(content, kMay1, kMay8);
    QVERIFY(terms.rows.empty());
    QCOMPARE(terms.note, u"The content network has no search terms."_s);
}

void TestSearchTerms::dayLineWinsOverPeriodLine()
{
    // Over 1 to 8 May blue shoes' day line of 3 May takes the place of its period line:
    // Shoes/Group 1 is 10+4+3+1+6+5 (days) + 2 (shoe shop) + 2 (day line) = 33 clicks.
    const NodeSearchTerms terms = read(nodeOf({u"Shoes"_s, u"Group 1"_s}), kMay1, kMay8);
    QVERIFY(rowsOf(terms).contains(u"blue shoes|Phrase match||2|20|0.8"_s));
    const SearchTermTable table(terms, false);
    QCOMPARE(table.cellText(table.summaryRow(), TermColumn::Clicks), u"33"_s);
    // The account's other search terms (3) count at the root only: 32 + 13 - 7 + 2 = 40.
    const SearchTermTable root(read(NodeFilter::root(), kMay1, kMay8), false);
    QCOMPARE(root.cellText(root.summaryRow(), TermColumn::Clicks), u"40"_s);
    QCOMPARE(root.cellText(root.summaryRow(), TermColumn::Cost), u"19.4"_s);
}

void TestSearchTerms::wastedFilterAndShare()
{
    // Cost without conversions at the root on 1-2 May: cheap shoes 2.00, red running shoes
    // (Broad) 2.00, winter boots 1.20 = 5.20 of 16.10, 32.30% written as the grid writes it.
    const SearchTermTable table(read(NodeFilter::root(), kMay1, kMay2), true);
    QCOMPARE(table.termCount(), 3);
    QCOMPARE(table.cellText(0, TermColumn::Term), u"cheap shoes"_s);
    QCOMPARE(table.cellText(table.summaryRow(), TermColumn::Cost), u"5.2"_s);
    QCOMPARE(table.wastedSummary(),
             u"3 terms cost 5.20 without converting: 32.3% of the node's cost (16.10)."_s);
    QVERIFY(SearchTermTable(read(NodeFilter::root(), kMay1, kMay2), false)
                .wastedSummary()
                .isEmpty());
}

void TestSearchTerms::negativesLeaveExcludedOutAndTermsOnce()
{
    const SearchTermTable table(read(NodeFilter::root(), kMay1, kMay2), false);
    // red running shoes twice (two keywords), cheap shoes excluded, the other terms no term.
    QCOMPARE(table.negatives(allTerms(table)), u"[red running shoes]\n[red shoes]\n[winter boots]\n"_s);
    QCOMPARE(table.negatives({3}), QString()); // cheap shoes alone
    QCOMPARE(table.negatives({table.summaryRow()}), QString());
}

void TestSearchTerms::filterKeepsMatchingTerms()
{
    const SearchTermTable table(read(NodeFilter::root(), kMay1, kMay2), false, u"RUNNING"_s);
    QCOMPARE(table.termCount(), 2);
    QCOMPARE(table.cellText(table.summaryRow(), TermColumn::Clicks), u"14"_s);
    QCOMPARE(table.cellText(table.summaryRow(), TermColumn::Ctr), u"9.33%"_s); // 14 / 150
}

void TestSearchTerms::rangeHoldsWholePeriodOnly()
{
    // 2 to 8 May does not hold the period of 1 to 8 May: only the day lines of 2 and 3 May.
    const SearchTermTable table(read(nodeOf({u"Shoes"_s}), kMay2, kMay8), false);
    QCOMPARE(table.cellText(table.summaryRow(), TermColumn::Clicks), u"9"_s); // 6 + 1 + 2
}

void TestSearchTerms::termsDaysJoinAllAndTheReportPeriods()
{
    // The database holds terms only: "All" and the range list know their days.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"terms-only.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    DatabasePtr db = openDatabaseFile(path).take();
    ReportFile report(QStringLiteral(VENTAREL_FIXTURES
                                     "/csv/csv-terms-period-interactions-other-of-account-utf16.csv"));
    QVERIFY(report.open().ok());
    QVERIFY(report.importRows(*db).ok());
    BrowseState state;
    state.setDatabase(db.get());
    QVERIFY(state.choosePreset(RangePreset::All).ok());
    QCOMPARE(state.days().first, kMay1);
    QCOMPARE(state.days().last, kMay8);
    const SearchTermTable all(state.searchTerms().take(), false);
    QCOMPARE(all.cellText(all.summaryRow(), TermColumn::Clicks), u"13"_s);
    const auto periods = state.reportPeriods();
    QVERIFY(periods);
    QCOMPARE(periods.value().size(), size_t(1));
    QCOMPARE(periods.value().front(), (ReportPeriod{kMay1, kMay8}));
}

void TestSearchTerms::allTimeTermsCountUnderAll()
{
    // An "All time" download up to 30 June, alone in the file: "All" holds it, as does any
    // range from the first day the file holds to 30 June; a range ending before does not.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"all-time.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    DatabasePtr db = openDatabaseFile(path).take();
    ReportFile report(QStringLiteral(VENTAREL_FIXTURES "/csv/csv-terms-all-time.csv"));
    QVERIFY(report.open().ok());
    report.setPeriod({QDate(), QDate(2026, 6, 30)});
    QVERIFY(report.importRows(*db).ok());
    BrowseState state;
    state.setDatabase(db.get());
    QVERIFY(state.choosePreset(RangePreset::All).ok());
    const SearchTermTable all(state.searchTerms().take(), false);
    QCOMPARE(all.cellText(all.summaryRow(), TermColumn::Clicks), u"5"_s); // 3 + 2 other
    state.setDays({QDate(2026, 6, 1), QDate(2026, 6, 30)});
    QCOMPARE(SearchTermTable(state.searchTerms().take(), false).termCount(), 2);
    state.setDays({QDate(2026, 6, 1), QDate(2026, 6, 29)});
    QCOMPARE(SearchTermTable(state.searchTerms().take(), false).termCount(), 0);
}

VENTAREL_TEST_MAIN(TestSearchTerms, QCoreApplication)

#include "tst_searchterms.moc"
