/*
 * Tests the CSV side of the report import against a throwaway SQLite database. The tests start
 * with single cells, numbers, texts and dates, and go on to whole files that are opened, checked
 * and imported, after which SQL reads back what was stored. A report is opened first, then given
 * default names or a period where it lacks them, and only then imported. Data functions hold the
 * input and the expected result as text, so one comparison covers a whole table. Faulty input is
 * checked twice, by its message and by the absence of stored lines.
 */
#include "core/db/DatabaseFile.h"
#include "core/db/ImportLog.h"
#include "core/db/Rollups.h"
#include "core/import/CsvDates.h"
#include "core/import/CsvNumbers.h"
#include "core/import/CsvRecords.h"
#include "core/import/CsvReport.h"
#include "core/import/CsvValues.h"
#include "core/import/ReportFile.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// VENTAREL_FIXTURES has to be a string literal, because the compiler joins it with "/csv/" before
// QStringLiteral sees it. A variable or a bare path would not compile here.
QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/") + name;
}

// Gives the first column of the first row as text. A query without rows and a NULL value both come
// back as an empty string, so an aggregate over an empty table cannot be told from no result.
// Further rows are ignored, which is why the callers fold many rows into one with group_concat.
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
// These two names show up in the stored lines of fixtures without the column in question.
// fixtures_data() writes them out as plain text in its expected lines, so a change here must be
// repeated there.
const QString kGivenCampaign = u"Given campaign"_s;
const QString kGivenAdgroup = u"Given group"_s;

// In SQL a NULL operand makes the whole joined text NULL, so a result such as "0|1|0" also shows
// that absent figures are stored as 0. The figures must be stored as integers as well: a real sum
// would join as "61000000.0" and fail the comparison.
const QString kSumsSql = u"SELECT sum(Impressions) || '|' || sum(Clicks) || '|' || sum(cost) "
                         u"FROM tblGoogleDays"_s;

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and fetches the columns by name with QFETCH.
// A column name or type that differs between the two fails at run time, not when compiling.
class TestCsvReport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and again before each row of a data table, so no row
    // sees lines, log entries or files left by the one before.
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
    void storedAsPeriodLines_data();
    void storedAsPeriodLines();
    void refusedLinesNamedByLine();
    void numberStyles_data();
    void numberStyles();
    void currencySigns_data();
    void currencySigns();
    void daysReadUnderAnotherLocale();
    void periods_data();
    void periods();
    void oneDayRangeIsThatDay_data();
    void oneDayRangeIsThatDay();
    void totalRowsEndTheLines_data();
    void totalRowsEndTheLines();
    void numberFaultsNamedByLine_data();
    void numberFaultsNamedByLine();
    void ownColumnsWinOverStandIns();
    void signsCurrencyLoggedWithoutCurrencyColumn();
    void namesGivenForMissingColumns();
    void shortLatin1FileGetsTheCsvMessage_data();
    void shortLatin1FileGetsTheCsvMessage();
    void segmentsSummedOnlyWithinOneImport();
    void currencyLoggedAndMixedWarned();
    void overlongLineUndoesTheImport();
    void textAcrossPieces_data();
    void textAcrossPieces();
    void textCutAtTheEnd_data();
    void textCutAtTheEnd();
    void documentedColumnsAreTheReadOnes();

private:
    // Reports without a Campaign or Ad group column get kGivenCampaign and kGivenAdgroup.
    ImportResult importFixture(const QString& name, QString* error = nullptr);
    QString writeReport(const QString& name, const QByteArray& content);

    // Declared before m_db on purpose to be kept so: members are destroyed in reverse order, so
    // the database goes first and the directory holding its file is removed after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    DatabasePtr m_db;
};

// Builds an empty database in a fresh directory. If the QVERIFY fails, Qt Test skips the test this
// was called for, so the tests can use m_db without checking it.
void TestCsvReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(u"csv.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    m_db = openDatabaseFile(path).take();
}

// Takes a fixture's name or an absolute path, such as writeReport() returns, and runs the whole
// sequence: open, give the default names, import. When the report is refused on opening, nothing
// is imported and the result is a default one. A caller that expects success should therefore pass
// error and check that it is empty, or check the counts.
ImportResult TestCsvReport::importFixture(const QString& name, QString* error)
{
    CsvReport report;
    const QString path = QFileInfo(name).isAbsolute() ? name : fixture(name);
    // A refusal is passed on through error and not through the result, which keeps messages from
    // opening apart from those of importRows().
    if (Status s = report.open(path); !s) {
        if (error)
            *error = s.error;
        return {};
    }
    report.setDefaults({kGivenCampaign, kGivenAdgroup});
    return report.importRows(*m_db);
}

// Writes a report into the test's own directory and returns its path, or an empty string when the
// file cannot be opened or takes fewer bytes than given. The QFile goes out of scope on return,
// which closes the file, so the content is on disk before a reader opens it.
QString TestCsvReport::writeReport(const QString& name, const QByteArray& content)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return {};
    return path;
}

// The stored column is the text that appendNumber() should add, not a parsed number, so
// superfluous zeros or a lost digit count as failures.
void TestCsvReport::numbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("stored"); // "refused" when it is no number
    // The enum values travel through the table as int, since an enum would first have to be made
    // known to Qt's meta-type system. numbers() casts them back.
    const int money = int(CsvValue::Money), count = int(CsvValue::Count),
              percent = int(CsvValue::Percent);
    // Money is stored in millionths of the currency unit: 1.70 times 1,000,000 gives 1700000.
    QTest::newRow("money to millionths") << money << QByteArray("1.70") << QByteArray("1700000");
    QTest::newRow("money without separators")
        << money << QByteArray("48682.72") << QByteArray("48682720000");
    QTest::newRow("money with separators")
        << money << QByteArray("1,234.5") << QByteArray("1234500000");
    // The point moves six places and what is left behind it stays: 0.0000015 becomes 1.5. Nothing
    // is rounded to whole millionths.
    QTest::newRow("money below a millionth")
        << money << QByteArray("0.0000015") << QByteArray("1.5");
    QTest::newRow("negative money") << money << QByteArray("-2.5") << QByteArray("-2500000");
    // " --" stands for no value. It is accepted and adds nothing, unlike a faulty cell, which is
    // refused.
    QTest::newRow("money of no value") << money << QByteArray(" --") << QByteArray();
    QTest::newRow("count with separators")
        << count << QByteArray("1,606,880") << QByteArray("1606880");
    // Decimals that are all zero are dropped, so 31,573.00 is stored as 31573.
    QTest::newRow("decimal conversions") << count << QByteArray("31,573.00") << QByteArray("31573");
    QTest::newRow("count of no value") << count << QByteArray(" --") << QByteArray();
    // Percentages are stored as a fraction of one: 5.88 divided by 100 is 0.0588.
    QTest::newRow("percentage") << percent << QByteArray("5.88%") << QByteArray("0.0588");
    QTest::newRow("whole percentage") << percent << QByteArray("100%") << QByteArray("1");
    // A share given only as a limit is stored as the limit itself, so "< 10%" becomes 0.1 and ">
    // 90%" becomes 0.9. The direction of the sign is not kept.
    QTest::newRow("share below") << percent << QByteArray("< 10%") << QByteArray("0.1");
    QTest::newRow("share above") << percent << QByteArray("> 90%") << QByteArray("0.9");
    QTest::newRow("percentage of no value") << percent << QByteArray(" --") << QByteArray();
    // The middle character is the letter O. A cell with a letter in it is refused as a whole and
    // not read up to that letter.
    QTest::newRow("letters") << count << QByteArray("1O0") << QByteArray("refused");
    QTest::newRow("two points") << money << QByteArray("1.2.3") << QByteArray("refused");
    QTest::newRow("lone sign") << money << QByteArray("-") << QByteArray("refused");
}

// The output starts with "kept" to prove two things at once: an accepted number is appended behind
// what the buffer already holds, and a refused one leaves the buffer as it was.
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

// The kind column picks the function under test in texts(): "keyword", "day" and "match" are
// compared by name, and other words go to the network reader. A misspelt kind would therefore be
// tested as a network.
void TestCsvReport::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("stored"); // "none" when the cell is refused
    // The punctuation around a keyword carries its match type. Brackets mean Exact and quotes mean
    // Phrase; they are taken off the text, and a keyword without either is Broad.
    QTest::newRow("exact punctuation")
        << u"keyword"_s << QByteArray("[red shoes]") << QByteArray("red shoes|Exact");
    QTest::newRow("phrase punctuation")
        << u"keyword"_s << QByteArray("\"red shoes\"") << QByteArray("red shoes|Phrase");
    // The leading blank goes, but the plus signs stay part of the keyword, and the match type is
    // plain Broad.
    QTest::newRow("modified broad")
        << u"keyword"_s << QByteArray(" +ELD +TRUCKING") << QByteArray("+ELD +TRUCKING|Broad");
    // Punctuation counts only as a pair. A single bracket is an ordinary character of a Broad
    // keyword, so a one-character cell must not be cut at both ends.
    QTest::newRow("lone bracket") << u"keyword"_s << QByteArray("[") << QByteArray("[|Broad");
    QTest::newRow("broad match") << u"match"_s << QByteArray("Broad match") << QByteArray("Broad");
    QTest::newRow("phrase match") << u"match"_s << QByteArray("phrase match")
                                  << QByteArray("Phrase");
    // The addition in parentheses does not matter: a close variant counts under the match type it
    // belongs to.
    QTest::newRow("exact close variant")
        << u"match"_s << QByteArray("Exact match (close variant)") << QByteArray("Exact");
    QTest::newRow("no match type") << u"match"_s << QByteArray("Smart") << QByteArray("none");
    QTest::newRow("google search")
        << u"network"_s << QByteArray("Google search") << QByteArray("Search Only");
    // Partners and Google search share one stored value, so lines that differ only in that segment
    // have the same identity when they are stored.
    QTest::newRow("search partners count as search")
        << u"network"_s << QByteArray("Search partners") << QByteArray("Search Only");
    QTest::newRow("display") << u"network"_s << QByteArray("Display Network")
                             << QByteArray("Content Only");
    // An empty result is not a refusal. " --" gives a network that is present but empty, while
    // "YouTube" below gives none at all.
    QTest::newRow("network of no value") << u"network"_s << QByteArray(" --") << QByteArray("");
    QTest::newRow("video network") << u"network"_s << QByteArray("YouTube") << QByteArray("none");
    QTest::newRow("iso day") << u"day"_s << QByteArray("2026-03-31") << QByteArray("2026-03-31");
    QTest::newRow("written day") << u"day"_s << QByteArray("March 31, 2026")
                                 << QByteArray("2026-03-31");
    QTest::newRow("short written day")
        << u"day"_s << QByteArray("Aug 8, 2020") << QByteArray("2020-08-08");
    QTest::newRow("day month year")
        << u"day"_s << QByteArray("31 March 2026") << QByteArray("2026-03-31");
    QTest::newRow("day short month year")
        << u"day"_s << QByteArray("31 Mar 2026") << QByteArray("2026-03-31");
    QTest::newRow("day with a leading zero")
        << u"day"_s << QByteArray("01 June 2021") << QByteArray("2021-06-01");
    QTest::newRow("short month first")
        << u"day"_s << QByteArray("Mar 31, 2026") << QByteArray("2026-03-31");
    // A day that cannot be read is passed through unchanged. The text is then still there to be
    // quoted when the line is refused.
    QTest::newRow("no day") << u"day"_s << QByteArray("soon") << QByteArray("soon");
    // Only English month names are read, so a German date comes out as it went in, with its UTF-8
    // bytes intact.
    QTest::newRow("german month") << u"day"_s << QByteArray("31. März 2026")
                                  << QByteArray("31. März 2026");
}

// Reduces four readers with different results to one text each, so that a single column can hold
// the expectation. A keyword gives two values, joined with a bar.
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
        // Both functions return an optional text. The unset case is spelled "none" here to keep it
        // apart from a value that is set but empty.
        const auto v = kind == u"match"_s ? CsvValues::matchType(c) : CsvValues::network(c);
        got = v ? std::string(*v) : "none";
    }
    QCOMPARE(QByteArray::fromStdString(got), stored);
}

// A line can end in three ways: a range with two valid days, "All time" with two null days, and no
// date line at all. For the last the first and last columns are not compared.
void TestCsvReport::dateRanges_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("isRange");
    QTest::newRow("range") << u"March 31, 2026 - April 27, 2026"_s << QDate(2026, 3, 31)
                           << QDate(2026, 4, 27) << true;
    // One day alone is read as a range that starts and ends on that day.
    QTest::newRow("one day") << u"August 8, 2020"_s << QDate(2020, 8, 8) << QDate(2020, 8, 8)
                             << true;
    // "All time" is a date line that names no days, so it has a value whose two dates are null.
    // Code that uses a range must check the dates as well as the optional.
    QTest::newRow("all time") << u"All time"_s << QDate() << QDate() << true;
    QTest::newRow("day month year range")
        << u"1 May 2026 - 8 May 2026"_s << QDate(2026, 5, 1) << QDate(2026, 5, 8) << true;
    QTest::newRow("leading zero across months")
        << u"22 May 2021 - 01 June 2021"_s << QDate(2021, 5, 22) << QDate(2021, 6, 1) << true;
    QTest::newRow("month day year range")
        << u"April 1, 2026 - April 30, 2026"_s << QDate(2026, 4, 1) << QDate(2026, 4, 30) << true;
    QTest::newRow("short months") << u"Mar 31, 2026 - Apr 2, 2026"_s << QDate(2026, 3, 31)
                                  << QDate(2026, 4, 2) << true;
    QTest::newRow("iso range") << u"2026-03-31 - 2026-04-02"_s << QDate(2026, 3, 31)
                               << QDate(2026, 4, 2) << true;
    QTest::newRow("en dash") << u"31 Mar 2026 \u2013 2 Apr 2026"_s << QDate(2026, 3, 31)
                             << QDate(2026, 4, 2) << true;
    QTest::newRow("one day of each end") << u"10 September 2026 - 10 September 2026"_s
                                         << QDate(2026, 9, 10) << QDate(2026, 9, 10) << true;
    QTest::newRow("all time in small letters") << u"all time"_s << QDate() << QDate() << true;
    // Both halves are readable here, but the end lies before the start. The days are not swapped;
    // the line is no range.
    QTest::newRow("backwards") << u"8 May 2026 - 1 May 2026"_s << QDate() << QDate() << false;
    QTest::newRow("german dots") << u"31.03.2026 - 27.04.2026"_s << QDate() << QDate() << false;
    QTest::newRow("title") << u"Search keyword report"_s << QDate() << QDate() << false;
    // One readable half is not enough, the line is refused as a whole.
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

// The csv column only says whether the answer is ReportFormat::Csv. The false rows do not tell
// which other format was found.
void TestCsvReport::readerChosenByContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("csv");
    QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?><report/>") << false;
    QTest::newRow("xml after blank lines") << QByteArray("\n  \n<report/>") << false;
    QTest::newRow("utf-8 csv") << QByteArray("Report\nCampaign,Keyword\n") << true;
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFReport\n") << true;
    // The length is given because UTF-16 text holds zero bytes, and QByteArray would otherwise
    // stop at the first one. Here that is the 2 byte mark bytes plus 2 for each of the two
    // letters, 6 in all.
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFER\0e\0", 6) << true;
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\0R\0e", 6) << true;
    // A UTF-16 byte mark alone does not make a file CSV: the text behind it starts with an angle
    // bracket, so it is taken for XML.
    QTest::newRow("utf-16 xml") << QByteArray("\xFF\xFE<\0r\0/\0>\0", 10) << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("not text") << QByteArray("\x80\xFF\xFE\x01", 4) << false;
    // The stray byte stands in the third line, after two lines of readable text, and the file
    // still counts as CSV. In the next row it is the very first byte and the file does not.
    QTest::newRow("short csv with a latin-1 byte")
        << QByteArray("Report\nCampaign,Keyword\nCaf\xE9,shoes\n") << true;
    QTest::newRow("csv with a latin-1 byte first") << QByteArray("\xE9t\xE9,Keyword\n") << false;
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
    // Closing writes out what QFile still buffers. Without it reportFormat() could find an empty
    // or partial file.
    f.close();
    QCOMPARE(reportFormat(path) == ReportFormat::Csv, csv);
}

// A row either names the start of a refusal, with the other columns left empty, or leaves the
// error empty and gives the counts, sums and lines of a successful import. The four counts must
// add up: lines read equal those stored, summed and refused together, as in 8 = 3 + 5 + 0.
void TestCsvReport::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");        // the start of the refusal; empty when it imports
    QTest::addColumn<QList<qint64>>("counts"); // read, stored, summed, refused
    QTest::addColumn<QString>("sums");         // impressions|clicks|cost in millionths
    QTest::addColumn<QString>("lines");        // every line's identity and network

    // Lines are expected by date first and keyword second, the order kLinesSql asks for. So red
    // shoes of 31 March stand before blue shoes of 1 April. The commas and doubled quotes of the
    // names must arrive as single characters of the text.
    QTest::newRow("quoted commas, doubled quotes, separators, totals in the third column")
        << u"csv-comma-quoting.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"1606880|1200|2040000000"_s
        << u"Shoes, Boots & More|Group 1|red shoes|Exact|Search Only|2026-03-31;"
           u"Shoes, Boots & More|Say \"hi\"|blue shoes|Phrase|Content Only|2026-04-01"_s;
    // Shared by the next three rows. The same report in UTF-16 of either byte order and in UTF-8
    // has to give the same stored text, umlauts included.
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
    // Eight device lines shrink to three because the device is not part of a line's identity: 3
    // are stored and 5 are added to them. The network is part of it, so "+ELD +TRUCKING" keeps one
    // line for Content Only and one for Search Only.
    QTest::newRow("device segments summed, totals in the second column")
        << u"csv-device-segments.csv"_s << QString() << QList<qint64>{8, 3, 5, 0}
        << u"1407|23|16900000"_s
        << u"Trucks|Group A|+ELD +TRUCKING|Broad|Content Only|2026-04-01;"
           u"Trucks|Group A|+ELD +TRUCKING|Broad|Search Only|2026-04-01;"
           u"Trucks|Group A|ELD|Exact|Search Only|2026-04-01"_s;
    // The day comes from the date line, since the report has no such column. The match type
    // belongs to the identity, so the same keyword is stored three times and nothing is summed.
    QTest::newRow("no day column over one day")
        << u"csv-no-day-one-day.csv"_s << QString() << QList<qint64>{3, 3, 0, 0}
        << u"170|17|8500000"_s
        << u"Shoes|Group 1|red shoes|Broad|Search Only|2020-08-08;"
           u"Shoes|Group 1|red shoes|Exact|Search Only|2020-08-08;"
           u"Shoes|Group 1|red shoes|Phrase|Search Only|2020-08-08"_s;
    QTest::newRow("no day column and no period")
        << u"csv-no-day-no-period.csv"_s
        << u"The report \"%1\" has no Day column and names its days neither in a date line, nor "
           u"in its title or file name"_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("headers in another language")
        << u"csv-german-headers.csv"_s
        << u"The report \"%1\" cannot be imported: its column headers \"Kampagne\", "
           u"\"Anzeigengruppe\", \"Suchbegriff\", \"Tag\", "
           u"\"Klicks\" are not known."_s
        << QList<qint64>{} << QString() << QString();
    // Recognising some headers is not enough. Keyword and Impr. are known here, but the four
    // foreign ones are listed and the report is refused, where a lenient reader would import lines
    // without campaign, clicks and cost.
    QTest::newRow("headers in another language that writes Keyword and Impr. as English does")
        << u"csv-german-headers-with-keyword.csv"_s
        << u"The report \"%1\" cannot be imported: its column headers \"Kampagne\", "
           u"\"Anzeigengruppe\", \"Klicks\", \"Kosten\" are not known. "
           u"Download the report with English column headers."_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("bytes that are not text")
        << u"csv-not-text.csv"_s << u"The file \"%1\" cannot be read as a report"_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("one-day range, interactions beside clicks, utf-16")
        << u"csv-one-day-range-interactions-and-clicks.csv"_s << QString()
        << QList<qint64>{2, 2, 0, 0} << u"1017|7|7300000"_s
        << u"Towing Near Me|Ad group 1|car towing near me|Broad|Search Only|2026-09-10;"
           u"Towing Near Me|Ad group 1|road side assistance|Phrase|Search Only|2026-09-10"_s;
    QTest::newRow("interactions in place of clicks")
        << u"csv-interactions-for-clicks.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"136|5|121550000"_s
        << u"CAR SERVICE|ALL SERVICES|car breakdown|Phrase|Search Only|2026-06-03;"
           u"CAR SERVICE|ALL SERVICES|car wash|Exact|Search Only|2026-06-03"_s;
    QTest::newRow("2016 layout: title date, no campaign, three total rows")
        << u"csv-title-date-2016.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"15|3|1720000"_s
        << u"Given campaign|Given group|florist darwin|Broad|Search Only|2016-06-14;"
           u"Given campaign|Given group|wedding roses|Broad|Search Only|2016-06-14"_s;
    // The money adds up over the lines: 34.15 + 1,034.10 + 0 = 1,068.25, which is 1068250000
    // millionths. The clicks are 17 + 18 + 0 = 35.
    QTest::newRow("overview card: dates in the file name, money with a sign")
        << u"Search_keywords(2026.02.05-2026.02.05).csv"_s << QString() << QList<qint64>{3, 3, 0, 0}
        << u"0|35|1068250000"_s
        << u"Given campaign|Given group|cleaning service london|Exact|Search Only|2026-02-05;"
           u"Given campaign|Given group|office cleaning london|Phrase|Search Only|2026-02-05;"
           u"Given campaign|Given group|oven cleaning|Broad|Search Only|2026-02-05"_s;
    QTest::newRow("no campaign column")
        << u"csv-no-campaign-column.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"103|3|78930000"_s
        << u"Given campaign|S - generic|antivirus|Broad|Search Only|2026-04-30;"
           u"Given campaign|S - generic|internet security|Phrase|Search Only|2026-04-30"_s;
    QTest::newRow("decimal comma, utf-16")
        << u"csv-decimal-comma.csv"_s << QString() << QList<qint64>{2, 2, 0, 0}
        << u"2001239|1013|1263750000"_s
        << u"Schuhe|Gruppe 1|blaue schuhe|Broad|Search Only|2026-05-01;"
           u"Schuhe|Gruppe 1|rote schuhe|Exact|Search Only|2026-05-01"_s;
    // Five lines are read and two refused, because their cost does not fit the style of the other
    // numbers. The remaining three are stored: a refused line does not stop the import.
    QTest::newRow("decimal point and comma mixed")
        << u"csv-decimal-comma-mixed.csv"_s << QString() << QList<qint64>{5, 3, 0, 2}
        << u"30|3|6750000"_s
        << u"Shoes|Group 1|point again|Broad|Search Only|2026-04-02;"
           u"Shoes|Group 1|point cost|Broad|Search Only|2026-04-02;"
           u"Shoes|Group 1|whole|Broad|Search Only|2026-04-02"_s;
    QTest::newRow("grouping not in threes, a count with a fraction")
        << u"csv-bad-grouping-and-fractions.csv"_s << QString() << QList<qint64>{4, 1, 0, 3}
        << u"1000|2|1234500000"_s << u"Shoes|Group 1|good|Broad|Search Only|2026-04-02"_s;
    // Has two placeholders, and only the second is filled in this function. The rows below pass
    // "%1" as the first argument of the two-argument arg(), which replaces both in one pass, so
    // the placeholder for the path survives until fixtures() fills it. Two chained calls of arg()
    // would not leave it standing.
    const QString otherKind = u"%1 is a%2 report: Ventarel reads keyword reports."_s;
    // Search terms reports import into their own table; one that names no days is refused.
    QTest::newRow("search terms without a title or days")
        << u"csv-kind-search-terms-untitled.csv"_s
        << u"The report \"%1\" has no Day column and names its days neither in a date line, "
           u"nor in its title or file name: download it segmented by Day."_s
        << QList<qint64>{} << QString() << QString();
    // The article is split on purpose: "a" belongs to the pattern and the "n" to the argument,
    // which gives "an ad group report" here and "a campaign report" in the next row.
    QTest::newRow("ad group report")
        << u"csv-kind-ad-group.csv"_s << otherKind.arg(u"%1"_s, u"n ad group"_s) << QList<qint64>{}
        << QString() << QString();
    QTest::newRow("campaign report without a title")
        << u"csv-kind-campaign.csv"_s << otherKind.arg(u"%1"_s, u" campaign"_s) << QList<qint64>{}
        << QString() << QString();
    QTest::newRow("ad report") << u"csv-kind-ad.csv"_s << otherKind.arg(u"%1"_s, u"n ad"_s)
                               << QList<qint64>{} << QString() << QString();
    // The header decides, not the title: a report that calls itself a keyword report is refused
    // when the column is missing.
    QTest::newRow("keyword title without a keyword column")
        << u"csv-keyword-title-no-keyword-column.csv"_s
        << u"The file \"%1\" is not a keyword report: its header \"Campaign\", \"Ad group\", "
           u"\"Day\", \"Impr.\", \"Clicks\" lacks the Keyword column."_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("a header without figures")
        << u"csv-header-without-figures.csv"_s
        << u"The file \"%1\" is not a keyword report: its header \"Keyword\", \"Status\", \"Final "
           u"URL\" lacks the figures (Impr., Clicks, Cost) of a keyword report."_s
        << QList<qint64>{} << QString() << QString();
    QTest::newRow("date line that cannot be read")
        << u"csv-unreadable-date-line.csv"_s
        << u"The report \"%1\" has no Day column, and its line 2 \"31.03.2026 - 27.04.2026\" is "
           u"not a date range Ventarel can read."_s
        << QList<qint64>{} << QString() << QString();
    // The open quote swallows the rest of the file, which then counts as one line, read and
    // refused. The line before it is complete and stays stored.
    QTest::newRow("a quote that never ends")
        << u"csv-unterminated-quote.csv"_s << QString() << QList<qint64>{2, 1, 0, 1} << u"0|1|0"_s
        << u"Shoes|Group 1|shoes|Broad|Search Only|2026-03-31"_s;
}

// Runs a fixture through the whole import. For a refusal it compares the message and makes sure
// that no line was stored; otherwise it compares the counts first and the database after them, so
// that a wrong count is reported before the longer texts.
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
        // The path is known only at run time and is written with the platform's separators in the
        // message, so the expected text is completed here. A row whose message has no placeholder
        // would make arg() warn, hence the check.
        if (error.contains(u"%1"_s))
            error = error.arg(QDir::toNativeSeparators(fixture(file)));
        // Only the start is compared. A row may leave out the end of a message, such as the advice
        // that follows the reason.
        QVERIFY2(refusal.startsWith(error), qPrintable(refusal));
        QCOMPARE(lineCount(*m_db), 0);
        return;
    }
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE((QList<qint64>{r.read, r.stored, r.summed, r.refused}), counts);
    // The database is new for this row, so no line can have been there before. If this is not 0,
    // segments of one file were taken for lines of an earlier import.
    QCOMPARE(r.alreadyStored, 0);
    QCOMPARE(queryText(*m_db, kSumsSql), sums);
    QCOMPARE(queryText(*m_db, kLinesSql), lines);
}

// For reports that cover several days without saying which figures belong to which day. They are
// stored with a first and a last day, and not spread over the days between.
void TestCsvReport::storedAsPeriodLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDate>("chosenLast");     // the last day given for "All time"; invalid: none
    QTest::addColumn<QString>("lines");        // identity, first and last day of each period line
    QTest::addColumn<QString>("logged");       // the import log's period
    QTest::addColumn<QList<qint64>>("counts"); // read, stored, summed of the first import

    // The stored line ends with its first and last day, then impressions, clicks and cost: 5.00 is
    // 5000000 millionths.
    QTest::newRow("several days")
        << u"csv-no-day-several-days.csv"_s << QDate()
        << u"Shoes|Group 1|red shoes|Broad|Search Only|2026-03-31|2026-04-27|100|10|5000000"_s
        << u"2026-03-31..2026-04-27"_s << QList<qint64>{1, 1, 0};
    // An "All time" download starts with the account: the first day of the All range.
    QTest::newRow("all time, up to a chosen day")
        << u"csv-no-day-all-time.csv"_s << QDate(2026, 6, 30)
        << u"Shoes|Group 1|red shoes|Broad|Search Only|1989-01-01|2026-06-30|100|10|5000000"_s
        << u"1989-01-01..2026-06-30"_s << QList<qint64>{1, 1, 0};
    // 200 + 100 impressions, 6 + 3 clicks, 3.00 + 1.50 of two devices.
    QTest::newRow("device segments summed into one period line")
        << u"csv-period-device-segments.csv"_s << QDate()
        << u"Boots|Group 2|winter boots|Broad|Search Only|2026-05-01|2026-05-08|300|9|4500000"_s
        << u"2026-05-01..2026-05-08"_s << QList<qint64>{2, 1, 1};
    // No Campaign or Ad group column: the names given; 34.15 and 1,034.10 US$ as millionths.
    QTest::newRow("dates in the file name over several days")
        << u"Search_keywords(2026.02.05-2026.02.10).csv"_s << QDate()
        << u"Cleaning|London|cleaning service london|Exact|Search Only|2026-02-05|2026-02-10|0|"
           u"17|34150000;Cleaning|London|office cleaning london|Phrase|Search Only|2026-02-05|"
           u"2026-02-10|0|18|1034100000;Cleaning|London|oven cleaning|Broad|Search Only|"
           u"2026-02-05|2026-02-10|0|0|0"_s
        << u"2026-02-05..2026-02-10"_s << QList<qint64>{3, 3, 0};
}

// Imports the same file twice into one database, then looks at the period lines, the log and the
// effect of emptying the database. The second round shows that a repeated download changes no
// figures.
void TestCsvReport::storedAsPeriodLines()
{
    QFETCH(QString, file);
    QFETCH(QDate, chosenLast);
    QFETCH(QString, lines);
    QFETCH(QString, logged);
    QFETCH(QList<qint64>, counts);
    const QString periodLinesSql =
        u"SELECT group_concat(Campaign || '|' || Adgroup || '|' || KeyWord || '|' || kwType || "
        u"'|' || AdwordsTyp || '|' || GoogleDate || '|' || GoogleLastDate || '|' || Impressions "
        u"|| '|' || Clicks || '|' || cost, ';') FROM tblGooglePeriods"_s;
    for (int round = 0; round < 2; ++round) {
        CsvReport report;
        QVERIFY(report.open(fixture(file)).ok());
        // For "All time" the period is set too, though both its days are null. That is how a
        // caller notices that it still has to supply the last day.
        QVERIFY(report.period().has_value());
        report.setDefaults({u"Cleaning"_s, u"London"_s}); // for a report without those columns
        // Only the last day is given. The null first day is filled in by the import, which the
        // expected lines show as 1989-01-01.
        if (chosenLast.isValid())
            report.setPeriod({QDate(), chosenLast});
        const ImportResult r = report.importRows(*m_db);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.period.has_value());
        // Importing again stores nothing new.
        if (round == 0)
            QCOMPARE((QList<qint64>{r.read, r.stored, r.summed}), counts);
        else
            QCOMPARE((QList<qint64>{r.read, r.stored, r.alreadyStored}),
                     (QList<qint64>{counts[0], 0, counts[0]}));
    }
    // lineCount() does not count period lines. A 0 here means that no figures were also written as
    // lines of a single day, which would count them twice.
    QCOMPARE(lineCount(*m_db), 0);
    QCOMPARE(queryText(*m_db, periodLinesSql), lines);
    // Two imports leave two log entries, and DISTINCT folds them into one only if both name the
    // same period. Had they differed, the result would hold both, separated by a comma.
    QCOMPARE(queryText(*m_db, u"SELECT group_concat(DISTINCT PeriodFirst || '..' || PeriodLast) "
                              u"FROM tblImports"_s),
             logged);
    // Emptying the database empties the period lines too.
    QVERIFY(cleanDatabase(*m_db).ok());
    QCOMPARE(queryText(*m_db, u"SELECT count(*) FROM tblGooglePeriods"_s), u"0"_s);
}

// Four lines with four different faults stand among two good ones. The good ones are stored, and
// the summary names each refused line by its position in the file, with the header and the value
// as written. The figures in the sums come from the two good lines alone, so no part of a refused
// line gets in.
void TestCsvReport::refusedLinesNamedByLine()
{
    const ImportResult r = importFixture(u"csv-refused-lines.csv"_s);
    QCOMPARE(r.read, 6);
    QCOMPARE(r.stored, 2);
    QCOMPARE(r.refused, 4);
    QCOMPARE(queryText(*m_db, kSumsSql), u"107|10|5000000"_s);
    // The four messages are compared as one block, which also fixes their order and shows that no
    // other line is reported between them.
    const QString summary = refusalSummary(r, fixture(u"csv-refused-lines.csv"_s));
    QVERIFY2(summary.contains(u"\nLine 5: the \"Impr.\" value \"1O0\" is not a number.\n"
                              u"Line 6: it has 4 values where the header names 8 columns.\n"
                              u"Line 7: the \"Day\" value \"2026-02-30\" is not a calendar date.\n"
                              u"Line 8: the \"Network\" value \"YouTube\" is neither the search "
                              u"nor the display network."_s),
             qPrintable(summary));
}

// What a separator means depends on the file, not on the cell. The table runs the same cells under
// a decimal point, a decimal comma and a file that mixes both, and names the fault where one is
// expected.
void TestCsvReport::numberStyles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("comma");        // the file writes a decimal comma
    QTest::addColumn<bool>("mixed");        // the file writes both
    QTest::addColumn<QByteArray>("stored"); // or the fault: "not a number", "fraction", ...
    // Whole and Count differ in fractions: a Count may have one, so 1,5 conversions in a comma
    // file become 1.5, while a Whole such as impressions refuses it.
    const int money = int(CsvValue::Money), whole = int(CsvValue::Whole),
              count = int(CsvValue::Count), percent = int(CsvValue::Percent);
    QTest::newRow("comma money") << money << QByteArray("12,50") << true << false
                                 << QByteArray("12500000");
    QTest::newRow("comma money grouped")
        << money << QByteArray("1.234,50") << true << false << QByteArray("1234500000");
    QTest::newRow("comma money with one decimal")
        << money << QByteArray("1.234,5") << true << false << QByteArray("1234500000");
    // In a comma file the point groups thousands, so 1.234 impressions are 1234. The same cell in
    // a point file is refused further down, as a count with a fraction.
    QTest::newRow("comma file, grouped impressions")
        << whole << QByteArray("1.234") << true << false << QByteArray("1234");
    QTest::newRow("comma file, grouped money without decimals")
        << money << QByteArray("1.234") << true << false << QByteArray("1234000000");
    QTest::newRow("comma percentage")
        << percent << QByteArray("5,88 %") << true << false << QByteArray("0.0588");
    QTest::newRow("comma conversions")
        << count << QByteArray("1,5") << true << false << QByteArray("1.5");
    QTest::newRow("point money in a comma file")
        << money << QByteArray("1,234.50") << true << false << QByteArray("other style");
    // Two digits after the comma cannot be a group of thousands, but they can be decimals. The
    // fault is therefore the other style and not "not a number".
    QTest::newRow("comma money in a point file")
        << money << QByteArray("12,50") << false << false << QByteArray("other style");
    QTest::newRow("point file, grouped money")
        << money << QByteArray("1,234") << false << false << QByteArray("1234000000");
    // In a mixed file 1,234 could be 1234 or 1.234, and guessing would make the cost wrong by a
    // factor of 1000. The value is refused, while plain digits as in the next row have one reading
    // and are kept.
    QTest::newRow("mixed file, money read two ways")
        << money << QByteArray("1,234") << false << true << QByteArray("two ways");
    QTest::newRow("mixed file, plain digits")
        << money << QByteArray("12") << false << true << QByteArray("12000000");
    // Groups of one digit fit neither style, so this is no number at all.
    QTest::newRow("grouping not in threes")
        << money << QByteArray("1,2,3") << false << false << QByteArray("not a number");
    QTest::newRow("grouping not in threes, comma file")
        << money << QByteArray("1.2.3") << true << false << QByteArray("not a number");
    QTest::newRow("a count with a fraction")
        << whole << QByteArray("1.5") << false << false << QByteArray("fraction");
    QTest::newRow("impressions of a point file grouped with a point")
        << whole << QByteArray("1.234") << false << false << QByteArray("fraction");
    // Zero decimals are no fraction: 12.00 is accepted as the whole number 12.
    QTest::newRow("a count with zero decimals")
        << whole << QByteArray("12.00") << false << false << QByteArray("12");
    QTest::newRow("negative comma money")
        << money << QByteArray("-0,25") << true << false << QByteArray("-250000");
}

// Calls appendNumber() with an explicit style and turns whatever happens into one text to compare
// with the stored column.
void TestCsvReport::numberStyles()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, cell);
    QFETCH(bool, comma);
    QFETCH(bool, mixed);
    QFETCH(QByteArray, stored);
    const CsvValues::NumberStyle style{comma ? CsvNumbers::Style::Comma : CsvNumbers::Style::Point,
                                       mixed};
    std::string out;
    const CsvValues::NumberFault fault =
        CsvValues::appendNumber(out, cell.toStdString(), CsvValue(kind), style);
    // No fault maps to the text that was written, so one comparison covers both outcomes. The map
    // must be built after the call for that reason. A fault that is not listed gives an empty
    // text, which no row expects, so it shows up as a failure.
    const QMap<CsvValues::NumberFault, QByteArray> faults{
        {CsvValues::NumberFault::None, QByteArray::fromStdString(out)},
        {CsvValues::NumberFault::NotANumber, "not a number"},
        {CsvValues::NumberFault::Fraction, "fraction"},
        {CsvValues::NumberFault::OtherStyle, "other style"},
        {CsvValues::NumberFault::TwoWays, "two ways"}};
    QCOMPARE(faults.value(fault), stored);
    // After a fault the output must still be empty, or half a number would end up in the line
    // being built.
    if (fault != CsvValues::NumberFault::None)
        QCOMPARE(out, std::string());
}

// Money may carry a currency before or after the number. The cell gives two results, the amount in
// millionths and the currency.
void TestCsvReport::currencySigns_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("stored"); // millionths, or "refused"
    QTest::addColumn<QByteArray>("currency");
    QTest::newRow("US$ before") << QByteArray("US$34.15") << QByteArray("34150000")
                                << QByteArray("USD");
    // A plain dollar sign is kept as "$", because several currencies use it. Only "US$" is
    // specific enough to become USD.
    QTest::newRow("dollar before, grouped")
        << QByteArray("$1,234.50") << QByteArray("1234500000") << QByteArray("$");
    QTest::newRow("euro before") << QByteArray("€12.00") << QByteArray("12000000")
                                 << QByteArray("EUR");
    QTest::newRow("code after") << QByteArray("12.00 EUR") << QByteArray("12000000")
                                << QByteArray("EUR");
    QTest::newRow("rupee before") << QByteArray("₹1,234.00") << QByteArray("1234000000")
                                  << QByteArray("INR");
    // The style here is the default one, with a decimal point, so a decimal comma is refused even
    // though the sign itself is a known one.
    QTest::newRow("euro after a decimal comma is not this file's")
        << QByteArray("12,00 €") << QByteArray("refused") << QByteArray();
    QTest::newRow("minus before the sign")
        << QByteArray("-US$3.00") << QByteArray("-3000000") << QByteArray("USD");
    // Two currencies contradict each other, so neither is chosen and the cell is refused.
    QTest::newRow("a sign on both sides")
        << QByteArray("US$12.00 EUR") << QByteArray("refused") << QByteArray();
    // Three capital letters make a code, a longer word does not. Otherwise any word behind a
    // number could pass for a currency.
    QTest::newRow("a word is no code")
        << QByteArray("12.00 EURO") << QByteArray("refused") << QByteArray();
    QTest::newRow("no sign") << QByteArray("3.00") << QByteArray("3000000") << QByteArray();
}

// A refused cell only has to report some fault; which one is not compared, and neither are the two
// outputs.
void TestCsvReport::currencySigns()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, currency);
    std::string out, sign;
    const CsvValues::NumberFault fault =
        CsvValues::appendNumber(out, cell.toStdString(), CsvValue::Money, {}, &sign);
    if (stored == "refused") {
        QVERIFY(fault != CsvValues::NumberFault::None);
        return;
    }
    QCOMPARE(int(fault), int(CsvValues::NumberFault::None));
    QCOMPARE(QByteArray::fromStdString(out), stored);
    QCOMPARE(QByteArray::fromStdString(sign), currency);
}

void TestCsvReport::daysReadUnderAnotherLocale()
{
    // The downloads write English months whatever the machine's language.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDate mar31 = CsvDates::day(u"Mar 31, 2026"_s);
    const QDate sep10 = CsvDates::day(u"10 September 2026"_s);
    const QDate german = CsvDates::day(u"31. März 2026"_s);
    // The default locale belongs to the whole process, so it is put back before the first
    // comparison. QCOMPARE leaves the function when it fails, and a restore placed after it would
    // be skipped, leaving the later tests with a German locale.
    QLocale::setDefault(before);
    QCOMPARE(mar31, QDate(2026, 3, 31));
    QCOMPARE(sep10, QDate(2026, 9, 10));
    // Still no date, although German is the default locale at the time of reading: the default is
    // not consulted.
    QCOMPARE(german, QDate());
}

// A row has one of three shapes. A period that is found is compared with the two days; one that is
// not found, but with days given, is expected as that single day in the stored lines; and a report
// with its own Day column has neither.
void TestCsvReport::periods_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("date line over several days")
        << u"csv-no-day-several-days.csv"_s << true << QDate(2026, 3, 31) << QDate(2026, 4, 27);
    // One day is no period: its lines are stored on that day.
    QTest::newRow("date line of one day")
        << u"csv-no-day-one-day.csv"_s << false << QDate(2020, 8, 8) << QDate(2020, 8, 8);
    // The period is there but its days are null, since the report does not say when it starts or
    // ends.
    QTest::newRow("all time") << u"csv-no-day-all-time.csv"_s << true << QDate() << QDate();
    QTest::newRow("title") << u"csv-title-date-2016.csv"_s << false << QDate(2016, 6, 14)
                           << QDate(2016, 6, 14);
    QTest::newRow("file name") << u"Search_keywords(2026.02.05-2026.02.10).csv"_s << true
                               << QDate(2026, 2, 5) << QDate(2026, 2, 10);
    QTest::newRow("a Day column") << u"csv-usd.csv"_s << false << QDate() << QDate();
}

// Checks what period() says before the import, and for a report of one day also where its lines
// end up afterwards.
void TestCsvReport::periods()
{
    QFETCH(QString, file);
    QFETCH(bool, found);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    CsvReport report;
    QVERIFY(report.open(fixture(file)).ok());
    QCOMPARE(report.period().has_value(), found);
    if (found) {
        QCOMPARE(*report.period(), (ReportPeriod{first, last}));
    } else if (first.isValid()) {
        // Names are given because the 2016 layout has no campaign or ad group column and would be
        // refused without them.
        report.setDefaults({u"Flowers"_s, u"Cairns"_s});
        QVERIFY(report.importRows(*m_db).ok());
        QCOMPARE(queryText(*m_db, u"SELECT group_concat(DISTINCT GoogleDate) FROM tblGoogleDays"_s),
                 first.toString(Qt::ISODate));
    }
}

// The same day is written in the forms the downloads use, once as a range with equal ends and once
// alone. Each has to end as one ISO day on the stored line.
void TestCsvReport::oneDayRangeIsThatDay_data()
{
    QTest::addColumn<QByteArray>("dateLine");
    QTest::addColumn<QString>("day");
    QTest::newRow("day month year")
        << QByteArray("10 September 2026 - 10 September 2026") << u"2026-09-10"_s;
    QTest::newRow("day short month year")
        << QByteArray("10 Sep 2026 - 10 Sep 2026") << u"2026-09-10"_s;
    // Quoted because the date has commas of its own, which would otherwise split the line into
    // several cells.
    QTest::newRow("month day, year quoted")
        << QByteArray("\"September 10, 2026 - September 10, 2026\"") << u"2026-09-10"_s;
    QTest::newRow("short month day, year")
        << QByteArray("\"Sep 10, 2026 - Sep 10, 2026\"") << u"2026-09-10"_s;
    QTest::newRow("iso") << QByteArray("2026-09-10 - 2026-09-10") << u"2026-09-10"_s;
    QTest::newRow("leading zero") << QByteArray("01 June 2021 - 01 June 2021") << u"2021-06-01"_s;
    QTest::newRow("one day alone") << QByteArray("10 September 2026") << u"2026-09-10"_s;
}

// The report is put together here so that only its second line changes. It has neither a match
// type nor a network column, and the expected line shows what is stored in that case: Broad and
// Search Only.
void TestCsvReport::oneDayRangeIsThatDay()
{
    QFETCH(QByteArray, dateLine);
    QFETCH(QString, day);
    const QString path =
        writeReport(u"one-day.csv"_s, "Search keyword report\n" + dateLine +
                                          "\nCampaign,Ad group,Keyword,Impr.,Clicks\n"
                                          "Shoes,Group 1,shoes,7,3\n");
    QString refusal;
    const ImportResult r = importFixture(path, &refusal);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(r.stored, 1);
    QCOMPARE(queryText(*m_db, kLinesSql), u"Shoes|Group 1|shoes|Broad|Search Only|"_s + day);
}

// The word for a total may stand in a later column, behind cells that are empty or hold " --", and
// in any mix of capitals. The figures of 9 are there to be noticed if such a row is taken for a
// line.
void TestCsvReport::totalRowsEndTheLines_data()
{
    QTest::addColumn<QByteArray>("total");
    QTest::newRow("Total") << QByteArray("Total, --, --,9,9");
    QTest::newRow("total in small letters") << QByteArray("total,,,9,9");
    QTest::newRow("Total: after empty cells") << QByteArray(",,Total: Account,9,9");
    QTest::newRow("Total - after no-value cells") << QByteArray(" --, --,Total - filtered,9,9");
    QTest::newRow("TOTAL - in capitals") << QByteArray("TOTAL - Display Network,,,9,9");
}

// If the total were read, the sums would be 13 impressions and 10 clicks, and the row behind it
// would add 50 and 5 more. The expected 4 and 1 are those of the first row alone. The cost is 0
// because the report has no such column.
void TestCsvReport::totalRowsEndTheLines()
{
    QFETCH(QByteArray, total);
    // A row after the first total is not a line either, whatever it holds.
    const QString path =
        writeReport(u"totals.csv"_s, "Keyword report (Jun 14, 2016)\n"
                                     "Campaign,Ad group,Keyword,Impr.,Clicks\n"
                                     "Flowers,Roses,red roses,4,1\n" +
                                         total + "\nFlowers,Roses,after the total,50,5\n");
    QString refusal;
    const ImportResult r = importFixture(path, &refusal);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    // Only one line counts as read. The total and what follows it are not reported as refused
    // either.
    QCOMPARE(r.read, 1);
    QCOMPARE(queryText(*m_db, kSumsSql), u"4|1|0"_s);
}

// The same two fixtures are counted in fixtures(); here it is the wording that matters, with the
// header, the value as written and the reason it was not accepted.
void TestCsvReport::numberFaultsNamedByLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("named");
    QTest::newRow("mixed styles")
        << u"csv-decimal-comma-mixed.csv"_s
        << u"\nLine 6: the \"Cost\" value \"12,50\" is written with a decimal comma, where most "
           u"numbers of the report have a decimal point.\nLine 7: the \"Cost\" value \"1,234\" "
           u"can be read two ways: the report writes numbers with a decimal point and with a "
           u"decimal comma."_s;
    QTest::newRow("grouping and fractions")
        << u"csv-bad-grouping-and-fractions.csv"_s
        << u"\nLine 5: the \"Cost\" value \"1,2,3\" is not a number.\nLine 6: the \"Impr.\" value "
           u"\"1.5\" is a count with a fraction.\nLine 7: the \"Cost\" value \"12,34.00\" is not a "
           u"number."_s;
}

void TestCsvReport::numberFaultsNamedByLine()
{
    QFETCH(QString, file);
    QFETCH(QString, named);
    const ImportResult r = importFixture(file);
    const QString summary = refusalSummary(r, fixture(file));
    QVERIFY2(summary.contains(named), qPrintable(summary));
}

void TestCsvReport::ownColumnsWinOverStandIns()
{
    // The towing layout has Interactions before Clicks and Avg. cost before Avg. CPC.
    importFixture(u"csv-one-day-range-interactions-and-clicks.csv"_s);
    QCOMPARE(queryText(*m_db, u"SELECT group_concat(Clicks || '|' || ctr || '|' || cpc, ';') "
                              u"FROM (SELECT * FROM tblGoogleDays ORDER BY KeyWord)"_s),
             u"2|0.25|2250000;5|0.007|560000"_s);
    // Emptied so that the next query sees only the second report. The two would otherwise be
    // listed together.
    QVERIFY(cleanDatabase(*m_db).ok());
    // Without Clicks, CTR and Avg. CPC the stand-ins fill them.
    importFixture(u"csv-interactions-for-clicks.csv"_s);
    // Again the figures agree with the cost: 1 times 91.55 and 4 times 7.50 make 121.55.
    QCOMPARE(queryText(*m_db, u"SELECT group_concat(Clicks || '|' || ctr || '|' || cpc, ';') "
                              u"FROM (SELECT * FROM tblGoogleDays ORDER BY KeyWord)"_s),
             u"1|0.05|91550000;4|0.0345|7500000"_s);
}

// The currency has two sources. Without a column for it, it is taken from the sign on the money,
// here US$; with such a column, the code in it is used.
void TestCsvReport::signsCurrencyLoggedWithoutCurrencyColumn()
{
    QCOMPARE(importFixture(u"Search_keywords(2026.02.05-2026.02.05).csv"_s).currency, u"USD"_s);
    // A Currency code column names it, whatever the money looks like.
    QCOMPARE(importFixture(u"csv-interactions-for-clicks.csv"_s).currency, u"INR"_s);
}

// A report can be opened although names are missing, so that the caller can ask for them.
// Importing without them is an error, and the same report object can be imported again once they
// are given.
void TestCsvReport::namesGivenForMissingColumns()
{
    CsvReport report;
    QVERIFY(report.open(fixture(u"csv-title-date-2016.csv"_s)).ok());
    QVERIFY(report.lacksCampaign());
    QVERIFY(report.lacksAdgroup());
    // Without the names nothing is stored.
    const ImportResult refused = report.importRows(*m_db);
    QVERIFY(refused.error.contains(u"has no Campaign column"_s));
    QCOMPARE(lineCount(*m_db), 0);
    // The blanks around the name are removed before storing, as the result below shows. Left in,
    // they would make a second campaign that looks like the first.
    report.setDefaults({u"  Flowers "_s, u"Cairns"_s});
    QCOMPARE(report.importRows(*m_db).stored, 2);
    QCOMPARE(queryText(*m_db, u"SELECT group_concat(DISTINCT Campaign || '|' || Adgroup) FROM "
                              u"tblGoogleDays"_s),
             u"Flowers|Cairns"_s);
    // A report with the columns keeps its own names.
    CsvReport own;
    QVERIFY(own.open(fixture(u"csv-no-campaign-column.csv"_s)).ok());
    QVERIFY(own.lacksCampaign());
    // The two questions are answered separately: this report lacks only the campaign.
    QVERIFY(!own.lacksAdgroup());
}

// The same Latin-1 bytes are tried as a file of under 512 bytes and as a longer one. Both must be
// recognised as CSV and get the message about text encoding, whatever the size.
void TestCsvReport::shortLatin1FileGetsTheCsvMessage_data()
{
    QTest::addColumn<int>("padding"); // bytes added to the Latin-1 file
    QTest::newRow("short") << 0;
    QTest::newRow("512 bytes and more") << 600;
}

void TestCsvReport::shortLatin1FileGetsTheCsvMessage()
{
    QFETCH(int, padding);
    QFile in(fixture(u"csv-latin1-short.csv"_s));
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll() + QByteArray(padding, '\n');
    // Guards the fixture itself. If it grew to 512 bytes, the row called "short" would no longer
    // test a short file.
    QVERIFY(bytes.size() < 512 || padding > 0);
    const QString path = writeReport(u"latin1.csv"_s, bytes);
    // Goes through ReportFile, which picks the reader from the content, so the test covers the
    // choice of format as well as the message of the reader it leads to.
    ReportFile reader(path);
    const Status s = reader.open();
    QCOMPARE(int(reader.format()), int(ReportFormat::Csv));
    QCOMPARE(s.error, u"The file \"%1\" cannot be read as a report: it is neither UTF-8 nor "
                      u"UTF-16 text."_s.arg(QDir::toNativeSeparators(path)));
}

// Device lines of one download are added up, but a line that an earlier import stored is left
// alone. If both cases were treated alike, importing a file twice would double its figures.
void TestCsvReport::segmentsSummedOnlyWithinOneImport()
{
    const QString file = u"csv-device-segments.csv"_s;
    // The database is new, so five of the eight lines have to join others of the same file.
    QCOMPARE(importFixture(file).summed, 5);
    // Rates are worked out from the summed counts: 20 clicks of 400, 16.00 over 20 and 5.5.
    QCOMPARE(
        queryText(*m_db,
                  u"SELECT ctr || '|' || cpc || '|' || conv || '|' || ConvCost "
                  u"FROM tblGoogleDays WHERE kwType = 'Broad' AND AdwordsTyp = 'Search Only'"_s),
        u"0.05|800000|5.5|2909091"_s);
    // The sums took the summed lines, and still count as current.
    QVERIFY(Rollups::current(*m_db));
    // The totals kept beside the lines must match a fresh count, also for lines whose figures grew
    // by summing after they were first stored.
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
    // The same download again adds nothing to the line stored before.
    const ImportResult again = importFixture(file);
    // All eight lines now count as already stored, even the five that were summed the first time,
    // and none is summed again.
    QCOMPARE((QList<qint64>{again.read, again.stored, again.alreadyStored, again.summed}),
             (QList<qint64>{8, 0, 8, 0}));
    QCOMPARE(queryText(*m_db, kSumsSql), u"1407|23|16900000"_s);
}

// The currency is logged with the import and not with the lines. The warning is drawn from that
// log, so it appears only after a second currency came in.
void TestCsvReport::currencyLoggedAndMixedWarned()
{
    QCOMPARE(importFixture(u"csv-utf16le-tab.csv"_s).currency, u"EUR"_s);
    QCOMPARE(mixedCurrencyWarning(*m_db), QString());
    QCOMPARE(importFixture(u"csv-usd.csv"_s).currency, u"USD"_s);
    QCOMPARE(importCurrencies(*m_db), (QStringList{u"EUR"_s, u"USD"_s}));
    QVERIFY(mixedCurrencyWarning(*m_db).contains(u"several currencies (EUR, USD)"_s));
    // One entry per import, with the file name without its directory, the lines read and stored,
    // and the currency.
    QCOMPARE(queryText(*m_db, u"SELECT group_concat(FileName || ':' || LinesRead || ':' || "
                              u"LinesStored || ':' || Currency, ';') FROM tblImports"_s),
             u"csv-utf16le-tab.csv:2:2:EUR;csv-usd.csv:1:1:USD"_s);
    // Emptying the database clears the logged currencies too. If they stayed, the next report
    // would bring a warning about money that is no longer there.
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
    // One byte more than the limit in a single value, so the line is too long whatever its other
    // cells hold. It is the fifth line of the file, after title, date line, header and one good
    // row.
    f.write(QByteArray(CsvRecords::kLongestRecord + 1, 'x'));
    f.write(",2026-03-31,1\n");
    f.close();
    CsvReport report;
    // Opening succeeds, since the overlong line comes after the header. The fault shows only while
    // the rows are being read.
    QVERIFY(report.open(path).ok());
    const ImportResult r = report.importRows(*m_db);
    QVERIFY(r.unreadable);
    QVERIFY2(r.error.contains(u"the line 5 is longer than a report line can be"_s),
             qPrintable(r.error));
    // The fourth line was good and had been read before the fault. That it is missing shows that
    // the import is undone as a whole.
    QCOMPARE(lineCount(*m_db), 0);
}

// The files end in the middle of a character in different ways, with a whole one beside them for
// each encoding to show that the cut alone causes the refusal.
void TestCsvReport::textCutAtTheEnd_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("text");
    const QByteArray rows("Report\nAll time\nCampaign,Ad group,Keyword,Day,Clicks\n"
                          "Shoes,G,k1,2026-03-31,1\nShoes,G,k2,2026-03-31,2\n");
    // The last value is the campaign status a download ends its lines with, a text.
    const QByteArray status("Campaign,Ad group,Keyword,Day,Clicks,Campaign status\n");
    // Ends without a line break and with an unfinished word. The rows below add the bytes of the
    // last letter: C3 A9 make the é of Café, and C3 alone is half of it.
    const QByteArray statusRows = "Report\nAll time\n" + status +
                                  "Shoes,G,k1,2026-03-31,1,Enabled\nShoes,G,k2,2026-03-31,2,Caf";
    // The spreadsheet download: UTF-16 with tabs.
    const auto utf16 = [](const QByteArray& utf8, bool bigEndian) {
        // Commas become tabs in the whole text, which works only because no value in these rows
        // holds a comma.
        const QString text = QString::fromUtf8(utf8).replace(u',', u'\t');
        QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        // Goes by code unit, not by character, and writes the two bytes in the order the byte mark
        // announces.
        for (const QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        return out;
    };
    QTest::newRow("UTF-8, whole") << statusRows + "\xC3\xA9" << true;
    QTest::newRow("UTF-8, two bytes cut after one") << statusRows + "\xC3" << false;
    QTest::newRow("UTF-8, four bytes cut after three") << statusRows + "\xF0\x9F\x91" << false;
    QTest::newRow("UTF-16, whole") << utf16(rows, false) << true;
    // One byte more gives the file an odd length, so the last code unit is incomplete.
    QTest::newRow("UTF-16, half a code unit") << utf16(rows, false) + "S" << false;
    // The bytes 3D D8 read as D83D in little-endian order, the first half of a pair whose second
    // half never comes. The length is even here, so a check of the length would miss it.
    QTest::newRow("UTF-16, the first half of a surrogate pair")
        << utf16(rows, false) + "\x3D\xD8" << false;
    QTest::newRow("UTF-16 big-endian, the first half of a surrogate pair")
        << utf16(rows, true) + "\xD8\x3D" << false;
}

// A character cut short by the end of the file is no text: the report is refused, nothing of a
// value's last bytes is stored as if it were.
void TestCsvReport::textCutAtTheEnd()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, text);
    const QString path = writeReport(u"cut.csv"_s, content);
    QVERIFY(!path.isEmpty());
    CsvReport report;
    const Status opened = report.open(path);
    if (!text) {
        // These files are short, and the fault is found on opening, before a single row could be
        // stored.
        QVERIFY(!opened.ok());
        QVERIFY2(opened.error.contains(u"is neither UTF-8 nor UTF-16 text"_s),
                 qPrintable(opened.error));
        return;
    }
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    const ImportResult r = report.importRows(*m_db);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.stored, 2);
    // The two rows have 1 and 2 clicks, so 3 shows that the last row arrived complete.
    QCOMPARE(queryText(*m_db, u"SELECT sum(Clicks) FROM tblGoogleDays"_s), u"3"_s);
}

// The cut column is the number of bytes that fall into the second piece, as the row names show:
// three bytes with a cut of 1 are split 2|1. The rows marked false are sequences that look
// harmless in the first piece and turn out to be wrong only with the byte behind the seam.
void TestCsvReport::textAcrossPieces_data()
{
    QTest::addColumn<QByteArray>("character"); // written to end cut bytes before a piece ends
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("text");
    const QByteArray twoBytes("\xC3\xA9"), threeBytes("\xE2\x82\xAC"),
        fourBytes("\xF0\x9F\x91\x9F");
    QTest::newRow("two bytes split 1|1") << twoBytes << 1 << true;
    QTest::newRow("three bytes split 2|1") << threeBytes << 1 << true;
    QTest::newRow("three bytes split 1|2") << threeBytes << 2 << true;
    QTest::newRow("four bytes split 3|1") << fourBytes << 1 << true;
    QTest::newRow("four bytes split 2|2") << fourBytes << 2 << true;
    QTest::newRow("four bytes split 1|3") << fourBytes << 3 << true;
    QTest::newRow("a lead byte the next piece does not continue")
        << QByteArray("\xE2\x82x") << 1 << false;
    // The byte ED may start a character, but followed by A0 it would encode half a surrogate pair,
    // which UTF-8 does not allow.
    QTest::newRow("a surrogate split 2|1") << QByteArray("\xED\xA0\x80") << 1 << false;
    // Three bytes for a value that fits in one are not valid UTF-8, even though the pattern of the
    // bytes looks right.
    QTest::newRow("an overlong zero split 2|1") << QByteArray("\xE0\x80\x80") << 1 << false;
    QTest::newRow("a continuation byte alone after the piece") << QByteArray("e\x80") << 1 << false;
}

void TestCsvReport::textAcrossPieces()
{
    // UTF-8 is read a piece at a time: a character over the seam is still text, bad bytes
    // after the first piece still refuse the report.
    QFETCH(QByteArray, character);
    QFETCH(int, cut);
    QFETCH(bool, text);
    QByteArray content("Report\nAll time\nCampaign,Ad group,Keyword,Day,Clicks\n");
    int rows = 0;
    // Every row has one click and a keyword of its own, so the rows stay separate lines and the
    // sum of clicks equals their number.
    const auto row = [&](const QByteArray& keyword) {
        content += "Shoes,G," + keyword + ",2026-03-31,1\n";
        ++rows;
    };
    const QByteArray last = "Shoes,G,k"; // the row over the seam starts so
    // Stops at least a row short of the seam. A row has 22 bytes plus its keyword, so it cannot
    // use up the 64 kept free, and there is room left for the start of the row that crosses the
    // seam.
    while (content.size() + 64 < CsvRecords::kPieceBytes)
        row("kw" + QByteArray::number(rows));
    // The character starts cut bytes before the first piece ends.
    const qsizetype start = CsvRecords::kPieceBytes - (character.size() - cut);
    // The padding is worked out so that the character lands exactly at start: the bytes so far,
    // the nine of "Shoes,G,k" and the x's add up to it. The "k" is counted in last and written
    // here, so the two must be changed together.
    const QByteArray seamKeyword =
        "k" + QByteArray(start - content.size() - last.size(), 'x') + character;
    content += "Shoes,G," + seamKeyword + ",2026-03-31,1\n";
    // Checks the arithmetic above. Without it a wrong padding would leave the character inside one
    // piece, and the test would pass without testing the seam.
    QCOMPARE(content.indexOf(character, start - 1), start);
    ++rows;
    // Rows behind the seam show that reading goes on in step after the split character.
    for (int k = 0; k < 10; ++k)
        row("after" + QByteArray::number(k));
    const QString path = writeReport(u"seam.csv"_s, content);
    QVERIFY(!path.isEmpty());

    CsvReport report;
    // The bad bytes lie past the first piece, so the report opens and the fault comes up in
    // importRows(). The rows of the first piece are undone with it.
    QVERIFY(report.open(path).ok());
    const ImportResult r = report.importRows(*m_db);
    if (!text) {
        QVERIFY(r.unreadable);
        QVERIFY2(r.error.contains(u"holds bytes that are not text"_s), qPrintable(r.error));
        QCOMPARE(lineCount(*m_db), 0);
        return;
    }
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.stored, rows);
    QCOMPARE(queryText(*m_db, u"SELECT sum(Clicks) FROM tblGoogleDays"_s), QString::number(rows));
    // Looks for the keyword as a whole. A character that was lost, doubled or replaced at the seam
    // would still leave the number of rows right.
    QCOMPARE(queryText(*m_db, u"SELECT count(*) FROM tblGoogleDays WHERE KeyWord = '%1'"_s.arg(
                                  QString::fromUtf8(seamKeyword))),
             u"1"_s);
}

// Ties the documentation to the code: a column that is added, renamed or moved in csvColumns() has
// to be changed in the page in the same place, since the two lists are compared in order.
void TestCsvReport::documentedColumnsAreTheReadOnes()
{
    QFile doc(QStringLiteral(VENTAREL_FIXTURES "/../../docs/csv-reports.md"));
    QVERIFY(doc.open(QIODevice::ReadOnly | QIODevice::Text));
    // The rows of the page's one three-column table, below its heading and rule.
    QStringList documented;
    for (const QString& line : QString::fromUtf8(doc.readAll()).split(u'\n')) {
        const QStringList cells = line.split(u'|');
        // A row of three columns splits into five cells, because the bars at both ends leave an
        // empty cell outside. The rule under the heading is skipped by its dashes, which must
        // follow the bar without a blank. Another table of three columns in the page would be
        // picked up as well.
        if (cells.size() == 5 && !cells[1].startsWith(u"---"_s))
            documented << cells[1].trimmed() + u'>' + cells[2].trimmed();
    }
    QVERIFY(!documented.isEmpty());
    // The first row found is the heading. It is taken off here, which also checks that the right
    // table was read.
    QCOMPARE(documented.takeFirst(), u"Header>Column"_s);
    QStringList read;
    // A header without a database column is one whose value goes to the import log, and the page
    // has to say so in these exact words.
    for (const CsvColumn& c : csvColumns())
        read << QString(c.header) + u'>' +
                    (c.column.isEmpty() ? u"(the import's log)"_s : QString(c.column));
    QCOMPARE(documented, read);
}

VENTAREL_TEST_MAIN(TestCsvReport, QCoreApplication)
#include "tst_csvreport.moc"
