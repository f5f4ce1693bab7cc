#include "core/db/CarriedFigures.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/import/ReportFile.h"
#include "core/stats/FigureColumns.h"
#include "core/stats/GridComparison.h"
#include "core/stats/GridExport.h"
#include "core/stats/GridLayout.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatColumn.h"
#include "core/stats/StatGrid.h"
#include "core/stats/StatTable.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

// A report that did not carry a figure beside one that did: the figure is unknown ("–") where
// no line of a row came from a report that carried it, and known (the sum of the lines that
// carried it) where some did.
class TestUnknownFigures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void importKeepsTheDeclaredFigures_data();
    void importKeepsTheDeclaredFigures();
    void gridShowsUnknownFigures_data();
    void gridShowsUnknownFigures();
    void colourLeavesUnknownRowsOff();
    void sumsEqualTheLines();
    void comparisonTellsNoChangeOfAnUnknownFigure();
    void cliStatsShowUnknownFigures_data();
    void cliStatsShowUnknownFigures();
    void reportShowsUnknownFigures();
    void reportShowsTheCardsUnknownImpressions();
    void unknownCostLeavesTheRowUncoloured();

private:
    QString cli(const QStringList& args, int* exitCode = nullptr);
    // The database and range options of the XML reports' or the overview cards' database.
    QStringList databaseAndRange(bool cards) const;
    // The HTML report ventarel-cli export writes for the options; empty when it fails.
    QString exportedReport(const QStringList& options);
    QTemporaryDir m_dir;
    QString m_file;
    DatabasePtr m_db;
    QString m_cardFile; // the overview card's downloads, one without Impr.
    DatabasePtr m_cardDb;
};

namespace {

const QString kDash = u"\u2013"_s;

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES) + u'/' + name;
}

const QStringList kHeader{u"Clicks"_s,  u"Impr."_s,      u"CTR"_s,       u"Avg.CPC"_s,
                          u"Cost"_s,    u"Conv."_s,      u"Conv.Rate"_s, u"Cost/Conv."_s,
                          u"Avg.Pos"_s, u"Conv. Val."_s, u"ROI"_s,       u"Transactions"_s};

// The figures worked out by hand from the two fixtures. Only the report with conversion value
// carries conversions, value, position and transactions: Hats' red cap and Shoes' blue boots.
// Hats: 2.5 / 5 = 0.5 a click; 1 / 5 clicks = 20%; 10 / 2.5 × 100 − 100 = 300%.
const QStringList kHats{u"Hats"_s, u"5"_s,   u"50"_s, u"10%"_s, u"0.5"_s,  u"2.5"_s, u"1"_s,
                        u"20%"_s,  u"2.5"_s, u"3"_s,  u"10"_s,  u"300%"_s, u"1"_s};
// Shoes: 20 + 10 + 8 clicks, 6 + 5 + 4 cost: 15 / 38 = 0.39; 2 / 38 = 5.26%; 15 / 2 = 7.5;
// the position of blue boots alone; 15.5 / 15 × 100 − 100 = 3.33% (a partial value).
const QStringList kShoes{u"Shoes"_s, u"38"_s,  u"380"_s, u"10%"_s,  u"0.39"_s,  u"15"_s, u"2"_s,
                         u"5.26%"_s, u"7.5"_s, u"2"_s,   u"15.5"_s, u"3.33%"_s, u"1"_s};
// Socks comes from the report without them alone.
const QStringList kSocks{u"Socks"_s, u"4"_s, u"40"_s, u"10%"_s, u"0.25"_s, u"1"_s, kDash,
                         kDash,      kDash,  kDash,   kDash,    kDash,     kDash};
// All: 47 clicks, 18.5 cost, 3 conversions: 0.39, 6.38%, 6.17; position (2 × 200 + 3 × 50) /
// 250 = 2.2; 25.5 / 18.5 × 100 − 100 = 37.84%.
const QStringList kRootSummary{u"Summary"_s, u"47"_s,     u"470"_s,   u"10%"_s,  u"0.39"_s,
                               u"18.5"_s,    u"3"_s,      u"6.38%"_s, u"6.17"_s, u"2.2"_s,
                               u"25.5"_s,    u"37.84%"_s, u"2"_s};
// One ad group's search side: blue boots from the report with value, red boots without.
// blue: 6 / 20 = 0.3; 2 / 20 = 10%; 6 / 2 = 3; 15.5 / 6 × 100 − 100 = 158.33%.
const QStringList kBlueBoots{u"blue boots"_s, u"20"_s,      u"200"_s, u"10%"_s, u"0.3"_s,
                             u"6"_s,          u"2"_s,       u"10%"_s, u"3"_s,   u"2"_s,
                             u"15.5"_s,       u"158.33%"_s, u"1"_s};
const QStringList kRedBoots{u"red boots"_s, u"18"_s, u"180"_s, u"10%"_s, u"0.5"_s, u"9"_s, kDash,
                            kDash,          kDash,   kDash,    kDash,    kDash,    kDash};

// Two downloads of overview cards over 5 to 10 February 2026 in the campaign London Clean: the
// ad group Cleaning's has no Impr. column, Carpets' has one.
const QString kCardCampaign = u"London Clean"_s;
const QString kCardRange[] = {u"--from"_s, u"2026-02-01"_s, u"--to"_s, u"2026-02-28"_s};
const QDate kCardStart(2026, 2, 1), kCardEnd(2026, 2, 28);
// Cleaning: 17 + 18 + 56 + 0 clicks, 34.15 + 1034.10 + 33.37 + 0 = 1101.62 cost; 1101.62 / 91 =
// 12.11 a click. No impressions, so no CTR; no conversions, position, value or transactions.
const QStringList kCleaning{u"Cleaning"_s, u"91"_s, kDash, kDash, u"12.11"_s, u"1101.62"_s, kDash,
                            kDash,         kDash,   kDash, kDash, kDash,      kDash};
// Carpets: 10 + 6 + 0 clicks, 200 + 150 + 50 impressions, 12.50 + 3.00 cost: 16 / 400 = 4%,
// 15.5 / 16 = 0.97.
const QStringList kCarpets{u"Carpets"_s, u"16"_s, u"400"_s, u"4%"_s, u"0.97"_s, u"15.5"_s, kDash,
                           kDash,        kDash,   kDash,    kDash,   kDash,     kDash};
// Both: 107 clicks, 1117.12 cost, 1117.12 / 107 = 10.44; the impressions are Carpets' alone, a
// partial figure, and so is 107 / 400 = 26.75%.
const QStringList kCardSummary{u"Summary"_s, u"107"_s, u"400"_s, u"26.75%"_s, u"10.44"_s,
                               u"1117.12"_s, kDash,    kDash,    kDash,       kDash,
                               kDash,        kDash,    kDash};
// Cleaning's keywords: 33.37 / 56 = 0.6, 34.15 / 17 = 2.01, 1034.10 / 18 = 57.45; oven cleaning
// had no click, and a cost per click of no click is written 0.
QStringList cleaningKeyword(const QString& keyword, const QString& clicks, const QString& cpc,
                            const QString& cost)
{
    return QStringList{keyword, clicks, kDash, kDash, cpc, cost} + QStringList(7, kDash);
}

QStringList withName(const QString& name, const QStringList& row)
{
    return QStringList{name} + row.mid(1);
}

NodeFilter bootsSearchSide()
{
    return NodeFilter::root().child(1, u"Shoes"_s).child(2, u"Boots"_s).child(3, u"Search Only"_s);
}

const QDate kStart(2007, 3, 1), kEnd(2007, 3, 31);

QStringList shownRow(const StatGrid& grid, int r)
{
    QStringList cells;
    for (int c = 0; c < kStatColumns; ++c) {
        if (isShownColumn(c))
            cells << grid.text(r, c);
    }
    return cells;
}

// The rows of ventarel-cli stats' output in format.
QList<QStringList> cliRows(const QString& out, const QString& format)
{
    QList<QStringList> rows;
    for (const QString& line : out.split(u'\n')) {
        const QString l = QString(line).remove(u'\r');
        if (format == u"csv"_s)
            rows << l.split(u',');
        else if (format == u"tsv"_s)
            rows << l.split(u'\t');
        else // the rows' names here are single words
            rows << l.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    }
    return rows;
}

// The HTML report's statistics table, cell by cell.
QList<QStringList> reportRows(const QString& html)
{
    QList<QStringList> rows;
    static const QRegularExpression row(u"<tr class=\"Stil5\">(.*?)</tr>"_s,
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(u"<td><div align=\"\\w+\">(.*?)</div></td>"_s);
    for (auto m = row.globalMatch(html); m.hasNext();) {
        const QString cells = m.next().captured(1);
        QStringList values;
        for (auto c = cell.globalMatch(cells); c.hasNext();)
            values << c.next().captured(1);
        rows << values;
    }
    return rows;
}

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

void TestUnknownFigures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(u"figures.vtr"_s);
    QVERIFY(createDatabaseFile(m_file).ok());
    m_db = openDatabaseFile(m_file).take();
    for (const QString& name :
         {u"report-without-conversion-value.xml"_s, u"report-with-conversion-value.xml"_s}) {
        ReportFile report(fixture(name));
        QVERIFY(report.open().ok());
        const ImportResult r = report.importRows(*m_db);
        QVERIFY2(r.ok() && r.refused == 0, qPrintable(r.error));
    }
    QCOMPARE(m_db->execAndGet("SELECT COUNT(*) FROM tblGoogleDays").getInt(), 5);
    QVERIFY(Rollups::current(*m_db));

    // The overview cards' downloads go in as a user imports them.
    m_cardFile = m_dir.filePath(u"cards.vtr"_s);
    for (const auto& [adgroup, report] :
         {std::pair{u"Cleaning"_s, u"csv-overview-card-no-impressions"_s},
          {u"Carpets"_s, u"csv-overview-card-with-impressions"_s}}) {
        int exit = -1;
        cli({u"import"_s, u"--db"_s, m_cardFile, u"--campaign"_s, kCardCampaign, u"--adgroup"_s,
             adgroup, fixture(u"csv/"_s + report + u"(2026.02.05-2026.02.10).csv"_s)},
            &exit);
        QCOMPARE(exit, 0);
    }
    m_cardDb = openDatabaseFile(m_cardFile).take();
    QCOMPARE(m_cardDb->execAndGet("SELECT COUNT(*) FROM tblGooglePeriods").getInt(), 7);
}

void TestUnknownFigures::importKeepsTheDeclaredFigures_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("carried");
    using namespace CarriedFigures;
    QTest::newRow("XML without conversion value")
        << u"report-without-conversion-value.xml"_s << int(Impressions | Clicks | Cost);
    QTest::newRow("XML with every figure")
        << u"report-with-conversion-value.xml"_s
        << int(ConversionValue | Position | Conversions | Transactions | MaxCpc | Budget |
               Impressions | Clicks | Cost);
    QTest::newRow("CSV with conversions only")
        << u"csv/csv-device-segments.csv"_s << int(Impressions | Clicks | Cost | Conversions);
    QTest::newRow("CSV with Impr., Clicks and Cost alone")
        << u"csv/csv-usd.csv"_s << int(Impressions | Clicks | Cost);
    QTest::newRow("CSV of an overview card, without Impr.")
        << u"csv/csv-overview-card-no-impressions(2026.02.05-2026.02.10).csv"_s
        << int(Clicks | Cost);
    QTest::newRow("XML without cost")
        << u"report-without-cost.xml"_s << int(Impressions | Clicks | ConversionValue);
}

void TestUnknownFigures::importKeepsTheDeclaredFigures()
{
    QFETCH(QString, report);
    QFETCH(int, carried);
    const QString file = m_dir.filePath(u"carried-"_s + QString::number(qHash(report)) + u".vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    ReportFile r(fixture(report));
    r.setDefaults({u"Campaign"_s, u"Ad group"_s});
    QVERIFY(r.open().ok());
    const ImportResult result = r.importRows(*db);
    QVERIFY2(result.ok() && result.stored > 0, qPrintable(result.error));
    // A report without days stores period lines.
    SQLite::Statement q(*db, "SELECT DISTINCT Carried FROM tblGoogleDays UNION "
                             "SELECT DISTINCT Carried FROM tblGooglePeriods");
    QVERIFY(q.executeStep());
    QCOMPARE(q.getColumn(0).getInt(), carried);
    QVERIFY(!q.executeStep()); // one mask for every line of one report
}

void TestUnknownFigures::gridShowsUnknownFigures_data()
{
    QTest::addColumn<bool>("cards");
    QTest::addColumn<NodeFilter>("node");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("two campaigns, one without the figures")
        << false << NodeFilter::root() << QList<QStringList>{kHats, kShoes, kSocks, kRootSummary};
    QTest::newRow("one node with both reports")
        << false << bootsSearchSide()
        << QList<QStringList>{kBlueBoots, kRedBoots, withName(u"Summary"_s, kShoes)};
    QTest::newRow("a keyword of the report without them")
        << false << bootsSearchSide().child(4, u"red boots"_s)
        << QList<QStringList>{withName(u"Broad"_s, kRedBoots), withName(u"Summary"_s, kRedBoots)};
    QTest::newRow("the campaign: an ad group with Impr., one without")
        << true << NodeFilter::root().child(1, kCardCampaign)
        << QList<QStringList>{kCarpets, kCleaning, kCardSummary};
    QTest::newRow("the keywords of the download without Impr.")
        << true
        << NodeFilter::root()
               .child(1, kCardCampaign)
               .child(2, u"Cleaning"_s)
               .child(3, u"Search Only"_s)
        << QList<QStringList>{
               cleaningKeyword(u"cleaner near me"_s, u"56"_s, u"0.6"_s, u"33.37"_s),
               cleaningKeyword(u"cleaning service london"_s, u"17"_s, u"2.01"_s, u"34.15"_s),
               cleaningKeyword(u"office cleaning london"_s, u"18"_s, u"57.45"_s, u"1034.1"_s),
               cleaningKeyword(u"oven cleaning"_s, u"0"_s, u"0"_s, u"0"_s),
               withName(u"Summary"_s, kCleaning)};
}

void TestUnknownFigures::gridShowsUnknownFigures()
{
    QFETCH(bool, cards);
    QFETCH(NodeFilter, node);
    QFETCH(QList<QStringList>, rows);
    SQLite::Database& db = cards ? *m_cardDb : *m_db;
    const QDate start = cards ? kCardStart : kStart, end = cards ? kCardEnd : kEnd;
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    QVERIFY(showNodeStatistics(grid, db, node, start, end, true).ok());
    QCOMPARE(grid.rows(), int(rows.size()) + 2);
    QCOMPARE(shownRow(grid, 0).mid(1), kHeader);
    for (int i = 0; i < rows.size() - 1; ++i)
        QCOMPARE(shownRow(grid, i + 1), rows[i]);
    QCOMPARE(shownRow(grid, grid.rows() - 1), rows.last());
    // What the sort and the comparison read agrees with the text.
    auto groups = queryGroupTotals(db, node, start, end);
    QVERIFY(groups.ok());
    const StatTable table(u"Rows"_s, groups.value());
    for (int r = 0; r < table.rowCount(); ++r) {
        for (const FigureColumn& f : figureColumns()) {
            const auto c = StatColumn(f.col);
            QCOMPARE(table.isKnown(r, c), table.cellText(r, c) != kDash);
        }
    }
}

void TestUnknownFigures::colourLeavesUnknownRowsOff()
{
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    QVERIFY(showNodeStatistics(grid, *m_db, NodeFilter::root(), kStart, kEnd, true).ok());
    QCOMPARE(grid.text(3, 0), u"Socks"_s);
    for (int c = 0; c < grid.cols(); ++c) {
        // Hats and Shoes earn more than they cost: the grid's green. Socks: neither.
        QCOMPARE(grid.effectiveColor(1, c), kRgbGreen);
        QCOMPARE(grid.effectiveColor(2, c), kRgbGreen);
        QCOMPARE(grid.effectiveColor(3, c), kRgbBlack);
        QCOMPARE(grid.effectiveColor(5, c), kRgbGreen);
    }
    // A node whose every row lacks the value colours none of them, the summary neither.
    StatGrid socks;
    GridLayout::initGrid(socks, true);
    QVERIFY(showNodeStatistics(socks, *m_db, NodeFilter::root().child(1, u"Socks"_s), kStart, kEnd,
                               true)
                .ok());
    QCOMPARE(socks.rows(), 4);
    QCOMPARE(socks.effectiveColor(1, 0), kRgbBlack);
    QCOMPARE(socks.effectiveColor(3, 0), kRgbBlack);
    // Without colour coding every row is black, as before.
    auto groups = queryGroupTotals(*m_db, NodeFilter::root(), kStart, kEnd);
    QVERIFY(groups.ok());
    const StatTable table(u"Campaigns"_s, groups.value());
    QVERIFY(!table.losesMoney(2));
    QCOMPARE(table.rowColor(2, true), kRgbBlack);
    QCOMPARE(table.rowColor(0, false), kRgbBlack);
}

void TestUnknownFigures::sumsEqualTheLines()
{
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
    for (const NodeFilter& node :
         {NodeFilter::root(), NodeFilter::root().child(1, u"Shoes"_s),
          NodeFilter::root().child(1, u"Shoes"_s).child(2, u"Boots"_s), bootsSearchSide()}) {
        // Whole months from the month sums, and a few days from the day sums.
        for (const auto& [start, end] :
             {std::pair{kStart, kEnd}, {QDate(2007, 3, 5), QDate(2007, 3, 6)}}) {
            const auto sums = queryGroupTotals(*m_db, node, start, end);
            const auto lines = lineGroupTotals(*m_db, node, start, end);
            QVERIFY(sums.ok() && lines.ok());
            QCOMPARE(sums.value().size(), lines.value().size());
            for (size_t i = 0; i < sums.value().size(); ++i) {
                QCOMPARE(sums.value()[i].group, lines.value()[i].group);
                QCOMPARE(sums.value()[i].carried, lines.value()[i].carried);
                QCOMPARE(sums.value()[i].convValue, lines.value()[i].convValue);
            }
        }
    }
    // The root's mask in each sum table is the OR of the two reports' masks.
    const int all = CarriedFigures::kAll;
    for (const char* table : {"tblRollupDay", "tblRollupCampaignMonth", "tblRollupAdgroupDay"}) {
        const std::string sql = "SELECT " + CarriedFigures::anyOf("carried") + " FROM " + table;
        QCOMPARE(m_db->execAndGet(sql).getInt(), all);
    }
    QCOMPARE(m_db->execAndGet("SELECT carried FROM tblRollupCampaignMonth WHERE campaign = "
                              "'Socks'")
                 .getInt(),
             CarriedFigures::Impressions | CarriedFigures::Clicks | CarriedFigures::Cost);
    // A mask changed behind the lines' back is a difference like any other figure.
    const QString copy = m_dir.filePath(u"changed-mask.vtr"_s);
    QVERIFY(QFile::copy(m_file, copy));
    auto changed = openDatabaseFile(copy).take();
    changed->exec("UPDATE tblRollupCampaignMonth SET carried = 63 WHERE campaign = 'Socks'");
    const Status verified = Rollups::verify(*changed);
    QVERIFY(!verified.ok());
    QVERIFY2(verified.error.contains(u"tblRollupCampaignMonth"_s), qPrintable(verified.error));
}

void TestUnknownFigures::comparisonTellsNoChangeOfAnUnknownFigure()
{
    const int value = column(StatColumn::ConversionValue);
    QVERIFY(compareFigure(value, kDash, u"10"_s).change.isEmpty());
    QVERIFY(compareFigure(value, u"10"_s, kDash).change.isEmpty());
    QCOMPARE(compareFigure(value, kDash, u"10"_s).tone, ChangeTone::Neutral);
    QCOMPARE(compareFigure(value, u"15"_s, u"10"_s).change, u"+50%"_s);
}

QString TestUnknownFigures::cli(const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestUnknownFigures::cliStatsShowUnknownFigures_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("cards");
    QTest::addColumn<QList<QStringList>>("rows");
    // The text, the tab-separated grid and the bytes of the grid's CSV export.
    for (const QString& format : {u"text"_s, u"tsv"_s, u"csv"_s}) {
        QTest::addRow("%s, the XML reports", qPrintable(format))
            << format << false << QList<QStringList>{kHats, kShoes, kSocks, kRootSummary};
        QTest::addRow("%s, the overview cards", qPrintable(format))
            << format << true << QList<QStringList>{kCarpets, kCleaning, kCardSummary};
    }
}

void TestUnknownFigures::cliStatsShowUnknownFigures()
{
    QFETCH(QString, format);
    QFETCH(bool, cards);
    QFETCH(QList<QStringList>, rows);
    int exit = -1;
    const QString out =
        cli(QStringList{u"stats"_s} + databaseAndRange(cards) + QStringList{u"--format"_s, format},
            &exit);
    QCOMPARE(exit, 0);
    const QList<QStringList> shown = cliRows(out, format);
    for (const QStringList& row : rows)
        QVERIFY2(shown.contains(row), qPrintable(row.join(u' ') + u"\nnot in\n"_s + out));
}

QStringList TestUnknownFigures::databaseAndRange(bool cards) const
{
    if (cards)
        return QStringList{u"--db"_s, m_cardFile, u"--campaign"_s, kCardCampaign} +
               QStringList(std::begin(kCardRange), std::end(kCardRange));
    return {u"--db"_s, m_file, u"--from"_s, u"2007-03-01"_s, u"--to"_s, u"2007-03-31"_s};
}

QString TestUnknownFigures::exportedReport(const QStringList& options)
{
    const QString html = m_dir.filePath(u"report.html"_s);
    QFile::remove(html);
    int exit = -1;
    cli(QStringList{u"export"_s} + options + QStringList{u"--out"_s, html, u"--no-graph"_s}, &exit);
    return exit == 0 ? fileText(html) : QString();
}

void TestUnknownFigures::reportShowsUnknownFigures()
{
    const QString text = exportedReport(databaseAndRange(false) << u"--color"_s);
    const QList<QStringList> rows = reportRows(text);
    QVERIFY2(rows.contains(kSocks), qPrintable(text));
    QVERIFY(rows.contains(kRootSummary));
    // The row whose value no report gave is not marked red, nor is any other here.
    QVERIFY(!text.contains(u"Stil8\">"_s + kDash));
    QVERIFY(!text.contains(u"<span class=\"Stil8\">"_s));
}

void TestUnknownFigures::reportShowsTheCardsUnknownImpressions()
{
    const QString text = exportedReport(databaseAndRange(true));
    const QList<QStringList> rows = reportRows(text);
    QVERIFY2(rows.contains(kCleaning), qPrintable(text));
    QVERIFY(rows.contains(kCarpets));
    QVERIFY(rows.contains(kCardSummary));
}

// A report with conversion value but no cost: its ROI is unknown, so its row neither loses nor
// earns, and its cost per click is unknown beside known clicks and impressions.
void TestUnknownFigures::unknownCostLeavesTheRowUncoloured()
{
    const QString file = m_dir.filePath(u"no-cost.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    ReportFile report(fixture(u"report-without-cost.xml"_s));
    QVERIFY(report.open().ok());
    QVERIFY(report.importRows(*db).ok());
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    QVERIFY(showNodeStatistics(grid, *db, NodeFilter::root(), kStart, kEnd, true).ok());
    // Gloves: 6 + 4 clicks, 60 + 40 impressions, 3 + 2 value.
    QCOMPARE(shownRow(grid, 1), (QStringList{u"Gloves"_s, u"10"_s, u"100"_s, u"10%"_s, kDash, kDash,
                                             kDash, kDash, kDash, kDash, u"5"_s, kDash, kDash}));
    for (int c = 0; c < grid.cols(); ++c)
        QCOMPARE(grid.effectiveColor(1, c), kRgbBlack);
}

VENTAREL_TEST_MAIN(TestUnknownFigures, QCoreApplication)
#include "tst_unknownfigures.moc"
