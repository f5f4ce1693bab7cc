#include "db/DatabaseFile.h"
#include "db/ImportLog.h"
#include "db/Rollups.h"
#include "import/CsvDates.h"
#include "import/CsvRecords.h"
#include "import/CsvReport.h"
#include "import/CsvValues.h"
#include "import/ReportFile.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/") + name;
}

QString queryText(SQLite::Database& db, const QString& sql)
{
    SQLite::Statement st(db, sql.toStdString());
    return st.executeStep() ? QString::fromUtf8(st.getColumn(0).getText()) : QString();
}

// Every stored line's identity and network, in a fixed order.
const QString kLinesSql =
    u"SELECT group_concat(line, ';') FROM (SELECT Campaign || '|' || Adgroup || '|' || KeyWord "
    u"|| '|' || kwType || '|' || AdwordsTyp || '|' || GoogleDate AS line FROM tblGoogleDays "
    u"ORDER BY GoogleDate, KeyWord, kwType, AdwordsTyp)"_s;
const QString kSumsSql = u"SELECT sum(Impressions) || '|' || sum(Clicks) || '|' || sum(cost) "
                         u"FROM tblGoogleDays"_s;

} // namespace

class TestCsvReport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void numbers_data();
    void numbers();
    void texts_data();
    void texts();
    void dateRanges_data();
    void dateRanges();
    void readerChosenByContent_data();
    void readerChosenByContent();
    void fixtures_data();
    void fixtures();
    void refusedLinesNamedByLine();
    void segmentsSummedOnlyWithinOneImport();
    void currencyLoggedAndMixedWarned();
    void overlongLineUndoesTheImport();
    void documentedColumnsAreTheReadOnes();

private:
    ImportResult importFixture(const QString& name, QString* error = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    DatabasePtr m_db;
};

void TestCsvReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(u"csv.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    m_db = openDatabaseFile(path).take();
}

ImportResult TestCsvReport::importFixture(const QString& name, QString* error)
{
    CsvReport report;
    if (Status s = report.open(fixture(name)); !s) {
        if (error)
            *error = s.error;
        return {};
    }
    return report.importRows(*m_db);
}

void TestCsvReport::numbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("stored"); // "refused" when it is no number
    const int money = int(CsvValue::Money), count = int(CsvValue::Count),
              percent = int(CsvValue::Percent);
    QTest::newRow("money to millionths") << money << QByteArray("1.70") << QByteArray("1700000");
    QTest::newRow("money without separators")
        << money << QByteArray("48682.72") << QByteArray("48682720000");
    QTest::newRow("money with separators")
        << money << QByteArray("1,234.5") << QByteArray("1234500000");
    QTest::newRow("money below a millionth")
        << money << QByteArray("0.0000015") << QByteArray("1.5");
    QTest::newRow("negative money") << money << QByteArray("-2.5") << QByteArray("-2500000");
    QTest::newRow("money of no value") << money << QByteArray(" --") << QByteArray();
    QTest::newRow("count with separators")
        << count << QByteArray("1,606,880") << QByteArray("1606880");
    QTest::newRow("decimal conversions") << count << QByteArray("31,573.00") << QByteArray("31573");
    QTest::newRow("count of no value") << count << QByteArray(" --") << QByteArray();
    QTest::newRow("percentage") << percent << QByteArray("5.88%") << QByteArray("0.0588");
    QTest::newRow("whole percentage") << percent << QByteArray("100%") << QByteArray("1");
    QTest::newRow("share below") << percent << QByteArray("< 10%") << QByteArray("0.1");
    QTest::newRow("share above") << percent << QByteArray("> 90%") << QByteArray("0.9");
    QTest::newRow("percentage of no value") << percent << QByteArray(" --") << QByteArray();
    QTest::newRow("letters") << count << QByteArray("1O0") << QByteArray("refused");
    QTest::newRow("two points") << money << QByteArray("1.2.3") << QByteArray("refused");
    QTest::newRow("lone sign") << money << QByteArray("-") << QByteArray("refused");
}

void TestCsvReport::numbers()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, stored);
    std::string out = "kept";
    const bool ok = CsvValues::appendNumber(out, cell.toStdString(), CsvValue(kind));
    if (stored == "refused") {
        QVERIFY(!ok);
        QCOMPARE(out, std::string("kept"));
    } else {
        QVERIFY(ok);
        QCOMPARE(QByteArray::fromStdString(out), "kept" + stored);
    }
}

void TestCsvReport::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("stored"); // "none" when the cell is refused
    QTest::newRow("exact punctuation")
        << u"keyword"_s << QByteArray("[red shoes]") << QByteArray("red shoes|Exact");
    QTest::newRow("phrase punctuation")
        << u"keyword"_s << QByteArray("\"red shoes\"") << QByteArray("red shoes|Phrase");
    QTest::newRow("modified broad")
        << u"keyword"_s << QByteArray(" +ELD +TRUCKING") << QByteArray("+ELD +TRUCKING|Broad");
    QTest::newRow("lone bracket") << u"keyword"_s << QByteArray("[") << QByteArray("[|Broad");
    QTest::newRow("broad match") << u"match"_s << QByteArray("Broad match") << QByteArray("Broad");
    QTest::newRow("phrase match") << u"match"_s << QByteArray("phrase match")
                                  << QByteArray("Phrase");
    QTest::newRow("exact close variant")
        << u"match"_s << QByteArray("Exact match (close variant)") << QByteArray("Exact");
    QTest::newRow("no match type") << u"match"_s << QByteArray("Smart") << QByteArray("none");
    QTest::newRow("google search")
        << u"network"_s << QByteArray("Google search") << QByteArray("Search Only");
    QTest::newRow("search partners count as search")
        << u"network"_s << QByteArray("Search partners") << QByteArray("Search Only");
    QTest::newRow("display") << u"network"_s << QByteArray("Display Network")
                             << QByteArray("Content Only");
    QTest::newRow("network of no value") << u"network"_s << QByteArray(" --") << QByteArray("");
    QTest::newRow("video network") << u"network"_s << QByteArray("YouTube") << QByteArray("none");
    QTest::newRow("iso day") << u"day"_s << QByteArray("2026-03-31") << QByteArray("2026-03-31");
    QTest::newRow("written day") << u"day"_s << QByteArray("March 31, 2026")
                                 << QByteArray("2026-03-31");
    QTest::newRow("short written day")
        << u"day"_s << QByteArray("Aug 8, 2020") << QByteArray("2020-08-08");
    QTest::newRow("no day") << u"day"_s << QByteArray("soon") << QByteArray("soon");
}

void TestCsvReport::texts()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, stored);
    const std::string c = cell.toStdString();
    std::string got;
    if (kind == u"keyword"_s) {
        const CsvValues::Keyword k = CsvValues::keyword(c);
        got = std::string(k.text) + '|' + std::string(k.matchType);
    } else if (kind == u"day"_s) {
        CsvValues::appendDay(got, c);
    } else {
        const auto v = kind == u"match"_s ? CsvValues::matchType(c) : CsvValues::network(c);
        got = v ? std::string(*v) : "none";
    }
    QCOMPARE(QByteArray::fromStdString(got), stored);
}

void TestCsvReport::dateRanges_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("isRange");
    QTest::newRow("range") << u"March 31, 2026 - April 27, 2026"_s << QDate(2026, 3, 31)
                           << QDate(2026, 4, 27) << true;
    QTest::newRow("one day") << u"August 8, 2020"_s << QDate(2020, 8, 8) << QDate(2020, 8, 8)
                             << true;
    QTest::newRow("all time") << u"All time"_s << QDate() << QDate() << true;
    QTest::newRow("title") << u"Search keyword report"_s << QDate() << QDate() << false;
    QTest::newRow("half a range") << u"March 31, 2026 - soon"_s << QDate() << QDate() << false;
}

void TestCsvReport::dateRanges()
{
    QFETCH(QString, line);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(bool, isRange);
    const auto r = CsvDates::dateLine(line);
    QCOMPARE(r.has_value(), isRange);
    if (r) {
        QCOMPARE(r->first, first);
        QCOMPARE(r->last, last);
    }
}

void TestCsvReport::readerChosenByContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("csv");
    QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?><report/>") << false;
    QTest::newRow("xml after blank lines") << QByteArray("\n  \n<report/>") << false;
    QTest::newRow("utf-8 csv") << QByteArray("Report\nCampaign,Keyword\n") << true;
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFReport\n") << true;
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFER\0e\0", 6) << true;
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\0R\0e", 6) << true;
    QTest::newRow("utf-16 xml") << QByteArray("\xFF\xFE<\0r\0/\0>\0", 10) << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("not text") << QByteArray("\x80\xFF\xFE\x01", 4) << false;
}

void TestCsvReport::readerChosenByContent()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, csv);
    // Named .xml on purpose: the extension does not choose.
    const QString path = m_dir->filePath(u"report.xml"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QCOMPARE(reportFormat(path) == ReportFormat::Csv, csv);
}

void TestCsvReport::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");        // the start of the refusal; empty when it imports
    QTest::addColumn<QList<qint64>>("counts"); // read, stored, summed, refused
    QTest::addColumn<QString>("sums");         // impressions|clicks|cost in millionths
    QTest::addColumn<QString>("lines");        // every line's identity and network

    const QString several = u"This report covers several days but has no Day column: download "
                            u"it segmented by Day so that each day's figures can be stored."_s;
    QTest::newRow("quoted commas, doubled quotes, separators, totals in the third column")
        << u"csv-comma-quoting.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"1606880|1200|2040000000"_s
        << u"Shoes, Boots & More|Group 1|red shoes|Exact|Search Only|2026-03-31;"
           u"Shoes, Boots & More|Say \"hi\"|blue shoes|Phrase|Content Only|2026-04-01"_s;
    const QString umlautLines = u"Straße & Café|Group 1|schuhe|Broad|Search Only|2026-03-31;"
                                u"Straße & Café|Group 1|schuhe|Broad|Search Only|2026-04-01"_s;
    QTest::newRow("utf-16le tabs, totals in the first column")
        << u"csv-utf16le-tab.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"2000|40|61000000"_s << umlautLines;
    QTest::newRow("utf-16be tabs")
        << u"csv-utf16be-tab.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"2000|40|61000000"_s << umlautLines;
    QTest::newRow("utf-8 with bom")
        << u"csv-utf8-bom.csv"_s << QString() << QList<qint64>{2, 2, 0, 0} << u"2000|40|61000000"_s
        << umlautLines;
    QTest::newRow("device segments summed, totals in the second column")
        << u"csv-device-segments.csv"_s << QString() << QList<qint64>{8, 3, 5, 0}
        << u"1407|23|16900000"_s
        << u"Trucks|Group A|+ELD +TRUCKING|Broad|Content Only|2026-04-01;"
           u"Trucks|Group A|+ELD +TRUCKING|Broad|Search Only|2026-04-01;"
           u"Trucks|Group A|ELD|Exact|Search Only|2026-04-01"_s;
    QTest::newRow("no day column over one day")
        << u"csv-no-day-one-day.csv"_s << QString() << QList<qint64>{3, 3, 0, 0}
        << u"170|17|8500000"_s
        << u"Shoes|Group 1|red shoes|Broad|Search Only|2020-08-08;"
           u"Shoes|Group 1|red shoes|Exact|Search Only|2020-08-08;"
           u"Shoes|Group 1|red shoes|Phrase|Search Only|2020-08-08"_s;
    QTest::newRow("no day column over several days")
        << u"csv-no-day-several-days.csv"_s << several << QList<qint64>{} << QString() << QString();
    QTest::newRow("no day column over all time")
        << u"csv-no-day-all-time.csv"_s << several << QList<qint64>{} << QString() << QString();
    QTest::newRow("headers in another language")
        << u"csv-german-headers.csv"_s
        << u"The report \"%1\" cannot be imported: it names no Keyword column, and "
           u"its column headers \"Kampagne\", \"Anzeigengruppe\", \"Suchbegriff\", \"Tag\", "
           u"\"Klicks\" are not known."_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("bytes that are not text")
        << u"csv-not-text.csv"_s << u"The file \"%1\" cannot be read as a report"_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("a quote that never ends")
        << u"csv-unterminated-quote.csv"_s << QString() << QList<qint64>{2, 1, 0, 1} << u"0|1|0"_s
        << u"Shoes|Group 1|shoes|Broad|Search Only|2026-03-31"_s;
}

void TestCsvReport::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(QList<qint64>, counts);
    QFETCH(QString, sums);
    QFETCH(QString, lines);
    QString refusal;
    const ImportResult r = importFixture(file, &refusal);
    if (!error.isEmpty()) {
        if (error.contains(u"%1"_s))
            error = error.arg(fixture(file));
        QVERIFY2(refusal.startsWith(error), qPrintable(refusal));
        QCOMPARE(lineCount(*m_db), 0);
        return;
    }
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE((QList<qint64>{r.read, r.stored, r.summed, r.refused}), counts);
    QCOMPARE(r.alreadyStored, 0);
    QCOMPARE(queryText(*m_db, kSumsSql), sums);
    QCOMPARE(queryText(*m_db, kLinesSql), lines);
}

void TestCsvReport::refusedLinesNamedByLine()
{
    const ImportResult r = importFixture(u"csv-refused-lines.csv"_s);
    QCOMPARE(r.read, 6);
    QCOMPARE(r.stored, 2);
    QCOMPARE(r.refused, 4);
    QCOMPARE(queryText(*m_db, kSumsSql), u"107|10|5000000"_s);
    const QString summary = refusalSummary(r, fixture(u"csv-refused-lines.csv"_s));
    QVERIFY2(summary.contains(u"\nLine 5: the \"Impr.\" value \"1O0\" is not a number.\n"
                              u"Line 6: it has 4 values where the header names 8 columns.\n"
                              u"Line 7: the \"Day\" value \"2026-02-30\" is not a calendar date.\n"
                              u"Line 8: the \"Network\" value \"YouTube\" is neither the search "
                              u"nor the display network."_s),
             qPrintable(summary));
}

void TestCsvReport::segmentsSummedOnlyWithinOneImport()
{
    const QString file = u"csv-device-segments.csv"_s;
    QCOMPARE(importFixture(file).summed, 5);
    // Rates are worked out from the summed counts: 20 clicks of 400, 16.00 over 20 and 5.5.
    QCOMPARE(
        queryText(*m_db,
                  u"SELECT ctr || '|' || cpc || '|' || conv || '|' || ConvCost "
                  u"FROM tblGoogleDays WHERE kwType = 'Broad' AND AdwordsTyp = 'Search Only'"_s),
        u"0.05|800000|5.5|2909091"_s);
    // The sums took the summed lines, and still count as current.
    QVERIFY(Rollups::current(*m_db));
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
    // The same download again adds nothing to the line stored before.
    const ImportResult again = importFixture(file);
    QCOMPARE((QList<qint64>{again.read, again.stored, again.alreadyStored, again.summed}),
             (QList<qint64>{8, 0, 8, 0}));
    QCOMPARE(queryText(*m_db, kSumsSql), u"1407|23|16900000"_s);
}

void TestCsvReport::currencyLoggedAndMixedWarned()
{
    QCOMPARE(importFixture(u"csv-utf16le-tab.csv"_s).currency, u"EUR"_s);
    QCOMPARE(mixedCurrencyWarning(*m_db), QString());
    QCOMPARE(importFixture(u"csv-usd.csv"_s).currency, u"USD"_s);
    QCOMPARE(importCurrencies(*m_db), (QStringList{u"EUR"_s, u"USD"_s}));
    QVERIFY(mixedCurrencyWarning(*m_db).contains(u"several currencies (EUR, USD)"_s));
    QCOMPARE(queryText(*m_db, u"SELECT group_concat(FileName || ':' || LinesRead || ':' || "
                              u"LinesStored || ':' || Currency, ';') FROM tblImports"_s),
             u"csv-utf16le-tab.csv:2:2:EUR;csv-usd.csv:1:1:USD"_s);
    QVERIFY(cleanDatabase(*m_db).ok());
    QCOMPARE(mixedCurrencyWarning(*m_db), QString());
}

void TestCsvReport::overlongLineUndoesTheImport()
{
    // Memory stays bounded: a line longer than any report line ends the read.
    const QString path = m_dir->filePath(u"overlong.csv"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Report\nAll time\nCampaign,Ad group,Keyword,Day,Clicks\nShoes,G,shoes,2026-03-31,1\n"
            "Shoes,G,");
    f.write(QByteArray(CsvRecords::kLongestRecord + 1, 'x'));
    f.write(",2026-03-31,1\n");
    f.close();
    CsvReport report;
    QVERIFY(report.open(path).ok());
    const ImportResult r = report.importRows(*m_db);
    QVERIFY(r.unreadable);
    QVERIFY2(r.error.contains(u"the line 5 is longer than a report line can be"_s),
             qPrintable(r.error));
    QCOMPARE(lineCount(*m_db), 0);
}

void TestCsvReport::documentedColumnsAreTheReadOnes()
{
    QFile doc(QStringLiteral(VENTAREL_FIXTURES "/../../docs/csv-reports.md"));
    QVERIFY(doc.open(QIODevice::ReadOnly | QIODevice::Text));
    // The rows of the page's one three-column table, below its heading and rule.
    QStringList documented;
    for (const QString& line : QString::fromUtf8(doc.readAll()).split(u'\n')) {
        const QStringList cells = line.split(u'|');
        if (cells.size() == 5 && !cells[1].startsWith(u"---"_s))
            documented << cells[1].trimmed() + u'>' + cells[2].trimmed();
    }
    QVERIFY(!documented.isEmpty());
    QCOMPARE(documented.takeFirst(), u"Header>Column"_s);
    QStringList read;
    for (const CsvColumn& c : csvColumns())
        read << QString(c.header) + u'>' +
                    (c.column.isEmpty() ? u"(the import's log)"_s : QString(c.column));
    QCOMPARE(documented, read);
}

VENTAREL_TEST_MAIN(TestCsvReport, QCoreApplication)
#include "tst_csvreport.moc"
