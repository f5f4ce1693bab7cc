#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/import/ReportColumns.h"
#include "core/import/ReportFile.h"
#include "core/import/RowImporter.h"
#include "core/stats/NodeStatistics.h"
#include "support/ImportOutcome.h"
#include "support/ReportGenerator.h"
#include "support/TableContents.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/WorkFolder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The slash is joined to VENTAREL_FIXTURES as adjacent literals, so the macro has to expand to a
// string literal. The name is read as Latin-1.
QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + QLatin1StringView(name);
}

// Both name and where are pasted into the SQL text, so name may be any expression, such as a
// concatenation of columns or COUNT(*). Sorting by GoogleDayId makes the result follow the order
// of the ids, which lets tests check the order in which lines were stored.
QStringList values(SQLite::Database& db, const char* name, const char* where = "1")
{
    SQLite::Statement q(db, std::string("SELECT ") + name + " FROM tblGoogleDays WHERE " + where +
                                " ORDER BY GoogleDayId");
    QStringList values;
    while (q.executeStep())
        values << QString::fromUtf8(q.getColumn(0).getText());
    return values;
}

// Joins the rows with "|". Expressions that use "|" between columns as well give a flat string in
// which rows and columns look alike, so such tests either expect a single row or use another
// separator inside the row.
QString column(SQLite::Database& db, const char* name, const char* where = "1")
{
    return values(db, name, where).join(u'|');
}

// The two columns a report must declare to pass the column check: with campaign alone the import
// ends in Stage::MissingColumns.
const char* const kColumnsCampaignDate =
    "<columns><column name=\"campaign\"/><column name=\"date\"/></columns>";

} // namespace

class TestReportImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void columnCheck_data();
    void columnCheck();
    void deduplication_data();
    void deduplication();
    void valuesAsStored();
    void reimportStoresNothing();
    void reportLargerThan16Bits();
    void refusedLinesCountedAndNamed();
    void parseErrorFields();
    void longFailingLineIsCut();
    void badInput_data();
    void badInput();
    void specialCharacters();
    void veryLongValues();
    void overlongMarkupRefusesTheReport_data();
    void overlongMarkupRefusesTheReport();
    void otherEncodingArrivesAsUtf8();
    void engineFailureKeepsEarlierLines();
    void engineFailureInMemory();
    void figureBounds_data();
    void figureBounds();
    void sumsBeyond64BitsStayReadable();
    void failureWhileSummingTakesTheReportBack();
    void firstLineWinsAcrossSortedBatches_data();
    void firstLineWinsAcrossSortedBatches();
    void refusalsKeptInFileOrder();
    void sumsTakeWhatIsStored_data();
    void sumsTakeWhatIsStored();
    void segmentsMoveTheSumsOfTheirLine_data();
    void segmentsMoveTheSumsOfTheirLine();
    void cancelTakesTheWholeReportBack_data();
    void cancelTakesTheWholeReportBack();

private:
    // Returns the path of the written file, or an empty string when the file could not be opened
    // or was written short.
    QString write(const QByteArray& xml, const char* name = "report.xml");
    QString m_dir;
    std::unique_ptr<SQLite::Database> m_db;
};

// The old connection is closed first, so that no handle on the previous test.vtr is open while the
// new folder is prepared. The file is created and then opened in two steps, and a failed check
// ends init(), in which case Qt Test does not run the test itself.
void TestReportImport::init()
{
    m_db.reset();
    m_dir = freshWorkFolder();
    QVERIFY(!m_dir.isEmpty());
    QVERIFY(createDatabaseFile(m_dir + u"/test.vtr"_s).ok());
    m_db = openDatabaseFile(m_dir + u"/test.vtr"_s).take();
}

QString TestReportImport::write(const QByteArray& xml, const char* name)
{
    const QString path = m_dir + u'/' + QLatin1StringView(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        return {};
    return path;
}

// Each row gives a document, whether the column check passes, how many lines are read and which
// spelling was taken for each known column. The layout around the declarations varies on purpose:
// they count wherever they stand in the document, before or after the lines, nested or not.
void TestReportImport::columnCheck_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("lines");        // lines the import reads; none when refused
    QTest::addColumn<QString>("declared"); // table column=declared name, ...

    const QByteArray cols = kColumnsCampaignDate;
    const QByteArray row = "<row campaign=\"c\" date=\"2007-03-05\"/>";
    QTest::newRow("service layout")
        << "<report><table>" + cols + "<rows>" + row + row + "</rows></table></report>" << true << 2
        << u"Campaign=campaign,GoogleDate=date"_s;
    // Column names are known in any letter case, but the declared spelling is kept because XML
    // attribute names are case-sensitive: the value of a column declared as "DATE" stands in the
    // attribute DATE.
    QTest::newRow("names in other letter case")
        << "<r><column name=\"Campaign\"/><column name=\"DATE\"/>"
           "<row Campaign=\"c\" DATE=\"2007-03-05\"/></r>"_ba
        << true << 1 << u"Campaign=Campaign,GoogleDate=DATE"_s;
    // Element names, unlike column names, must match in case. Column declares nothing, so both
    // required columns are missing and the valid line after it is not read.
    QTest::newRow("declarations written Column")
        << "<r><Column name=\"campaign\"/><Column name=\"date\"/>" + row + "</r>" << false << 0
        << QString();
    // The same rule for lines, with a milder result: the declarations are complete, so the import
    // succeeds, but ROW is not a line and the count stays 0.
    QTest::newRow("lines written ROW")
        << "<r>" + cols + "<ROW campaign=\"c\" date=\"2007-03-05\"/></r>" << true << 0
        << u"Campaign=campaign,GoogleDate=date"_s;
    QTest::newRow("no lines") << "<r>" + cols + "</r>" << true << 0
                              << u"Campaign=campaign,GoogleDate=date"_s;
    QTest::newRow("title element before the table")
        << "<report><title>Keyword report</title><table>" + cols + "<rows>" + row +
               "</rows></table></report>"
        << true << 1 << u"Campaign=campaign,GoogleDate=date"_s;
    QTest::newRow("declaration with text before date")
        << "<r><columns><column name=\"campaign\">Campaign</column><column name=\"date\"/>"
           "</columns>" +
               row + "</r>"
        << true << 1 << u"Campaign=campaign,GoogleDate=date"_s;
    QTest::newRow("declarations after the lines")
        << "<r><rows>" + row + "</rows>" + cols + "</r>" << true << 1
        << u"Campaign=campaign,GoogleDate=date"_s;
    QTest::newRow("declarations in different branches")
        << "<r><a><column name=\"date\"/></a><b><c><column name=\"campaign\"/></c></b></r>"_ba
        << true << 0 << u"Campaign=campaign,GoogleDate=date"_s;
    // A line is present, yet 0 are expected to be read: without a date column the import stops
    // before its lines count.
    QTest::newRow("only campaign")
        << "<r><column name=\"campaign\"/>" + row + "</r>" << false << 0 << u"Campaign=campaign"_s;
    QTest::newRow("unknown names ignored")
        << "<r><column name=\"campaign\"/><column name=\"colour\"/><column name=\"date\"/></r>"_ba
        << true << 0 << u"Campaign=campaign,GoogleDate=date"_s;
    QTest::newRow("known names in any case")
        << "<r>" + cols +
               "<column name=\"CONVCOST\"/><column name=\"Clicks\"/><column name=\"imps\"/></r>"
        << true << 0
        << u"Campaign=campaign,Clicks=Clicks,ConvCost=CONVCOST,GoogleDate=date,Impressions=imps"_s;
    // Two spellings of one column are not an error. The second, ConvCost, replaces convcost as the
    // attribute name to read.
    QTest::newRow("later declaration wins")
        << "<r>" + cols + "<column name=\"convcost\"/><column name=\"ConvCost\"/></r>" << true << 0
        << u"Campaign=campaign,ConvCost=ConvCost,GoogleDate=date"_s;
    QTest::newRow("column without name ignored")
        << "<r><column/><column display=\"x\"/>" + cols + "</r>" << true << 0
        << u"Campaign=campaign,GoogleDate=date"_s;
}

// Missing columns are reported by the stage alone, so the message must be empty in both cases.
void TestReportImport::columnCheck()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, passes);
    QFETCH(int, lines);
    QFETCH(QString, declared);
    const Outcome o = importReport(write(xml), *m_db);
    QCOMPARE(o.message, QString());
    QCOMPARE(o.stage, passes ? Stage::Imported : Stage::MissingColumns);
    QCOMPARE(o.result.read, lines);
    // Builds "table column=declared name" for the declared columns. Index i means the same column
    // in dataColumns() and in o.columns. The list is sorted before the comparison, so the expected
    // strings are alphabetical and do not depend on the order of dataColumns().
    QStringList found;
    for (int i = 0; i < kKnownColumnCount; ++i) {
        if (o.columns.declared(i))
            found << QString(dataColumns()[size_t(i)].name) + u'=' +
                         QString::fromStdString(o.columns[i]);
    }
    found.sort(Qt::CaseInsensitive);
    QCOMPARE(found.join(u','), declared);
}

// Each row imports two lines and says how many are stored. Where one is stored, the clicks of the
// two often differ, so that the kept value shows which line won: clicks 1 and 2 with "1" expected
// means the first stays and the second does not update it.
void TestReportImport::deduplication_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("kept"); // Campaign/Adgroup/AdwordsTyp/CreativeId/Clicks of line 1

    const QByteArray all = "campaign adgroup keyword kwType creativeid date adwordsType clicks";
    const QByteArray line = "campaign=\"Shoes\" adgroup=\"Men\" keyword=\"boots\" kwType=\"Exact\" "
                            "creativeid=\"7\" date=\"2007-03-05\"";
    QTest::newRow("same line twice") << all << line + " adwordsType=\"Search Only\" clicks=\"1\""
                                     << line + " adwordsType=\"Search Only\" clicks=\"1\"" << 1
                                     << u"Shoes|Men|Search Only|7|1"_s;
    QTest::newRow("the other network is another line")
        << all << line + " adwordsType=\"Search Only\" clicks=\"1\""
        << line + " adwordsType=\"Content Only\" clicks=\"9\"" << 2
        << u"Shoes|Men|Search Only|7|1"_s;
    // The network belongs to the identity but is compared trimmed and without regard to case, so "
    // content only " repeats "Content Only" although its clicks are 9 instead of 1.
    QTest::newRow("only the network's case and blanks differ")
        << all << line + " adwordsType=\"Content Only\" clicks=\"1\""
        << line + " adwordsType=\" content only \" clicks=\"9\"" << 1
        << u"Shoes|Men|Content Only|7|1"_s;
    QTest::newRow("only letter case differs")
        << all << line + " clicks=\"1\""
        << "campaign=\"SHOES\" adgroup=\"men\" keyword=\"Boots\" kwType=\"exact\" creativeid=\"7\" "
           "date=\"2007-03-05\" clicks=\"2\""_ba
        << 1 << u"Shoes|Men||7|1"_s;
    QTest::newRow("only surrounding blanks differ")
        << all << line + " clicks=\"1\""
        << "campaign=\"  Shoes \" adgroup=\" Men\" keyword=\"boots  \" kwType=\" Exact \" "
           "creativeid=\" 7 \" date=\" 2007-03-05 \" clicks=\"2\""_ba
        << 1 << u"Shoes|Men||7|1"_s;
    // Dates are compared after conversion: 20070305 and 2007-03-05 are the same day and so the
    // same line.
    QTest::newRow("the date written another way")
        << all << line + " clicks=\"1\""
        << "campaign=\"Shoes\" adgroup=\"Men\" keyword=\"boots\" kwType=\"Exact\" creativeid=\"7\" "
           "date=\"20070305\" clicks=\"2\""_ba
        << 1 << u"Shoes|Men||7|1"_s;
    QTest::newRow("an apostrophe in the campaign")
        << all << "campaign=\"O'Brien\" adgroup=\"Men\" keyword=\"boots\" date=\"2007-03-05\""_ba
        << "campaign=\"O'Brien\" adgroup=\"Men\" keyword=\"boots\" date=\"2007-03-05\""_ba << 1
        << u"O'Brien|Men||0|0"_s;
    // The lines still carry adgroup="Men", but an attribute whose column is not declared is
    // ignored. Adgroup is therefore stored empty, and Clicks, which is declared by neither row nor
    // value, is stored as 0.
    QTest::newRow("adgroup not declared")
        << "campaign keyword date creativeid"_ba << line << line << 1 << u"Shoes|||7|0"_s;
    // CreativeId is stored as 0 in spite of creativeid="7" in the line, since the column is not
    // declared.
    QTest::newRow("creativeid not declared")
        << "campaign adgroup keyword date"_ba << line << line << 1 << u"Shoes|Men||0|0"_s;
    QTest::newRow("another day is another line")
        << all << line + " clicks=\"1\""
        << "campaign=\"Shoes\" adgroup=\"Men\" keyword=\"boots\" kwType=\"Exact\" creativeid=\"7\" "
           "date=\"2007-03-06\" clicks=\"2\""_ba
        << 2 << u"Shoes|Men||7|1"_s;
    // The line is copied before replace(), which changes the array it is called on. Only the
    // creative id differs, 7 against 8, and that is enough for a second stored line.
    QTest::newRow("another ad is another line")
        << all << line << QByteArray(line).replace("creativeid=\"7\"", "creativeid=\"8\"") << 2
        << u"Shoes|Men||7|0"_s;
}

// Builds a report from the column list, split at single blanks, and the attributes of the two
// lines. No line may be refused here: 2 are read, and those not stored must be counted as already
// stored, so 1 stored goes with 1 already stored and 2 with 0.
void TestReportImport::deduplication()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, stored);
    QFETCH(QString, kept);
    QByteArray xml = "<report><table><columns>";
    for (const QByteArray& c : columns.split(' '))
        xml += "<column name=\"" + c + "\"/>";
    xml += "</columns><rows><row " + first + "/><row " + second + "/></rows></table></report>";
    const Outcome o = importReport(write(xml), *m_db);
    QCOMPARE(o.stage, Stage::Imported);
    QCOMPARE(o.result.read, 2);
    QCOMPARE(o.result.stored, stored);
    QCOMPARE(o.result.alreadyStored, 2 - stored);
    QCOMPARE(lineCount(*m_db), stored);
    // Lines are stored in the identity's order, so line 1's record need not come first.
    const QStringList rows = values(*m_db, "Campaign || '|' || Adgroup || '|' || AdwordsTyp || "
                                           "'|' || CreativeId || '|' || Clicks");
    QVERIFY2(rows.contains(kept), qPrintable(rows.join(u", "_s)));
}

// Checks the conversion of one line in which most fields need some: outer blanks, a date without
// hyphens, an empty number and an absent attribute.
void TestReportImport::valuesAsStored()
{
    const QString path = write(
        "<report><column name=\"campaign\"/><column name=\"date\"/><column name=\"clicks\"/>"
        "<column name=\"ctr\"/><column name=\"cost\"/><column name=\"pos\"/>"
        "<column name=\"headline\"/><column name=\"imps\"/>"
        "<row campaign=\" Shoes \" date=\"20071231\" clicks=\" 12 \" ctr=\"0.0234\" cost=\"\" "
        "pos=\"3.0\" headline=\"  Buy  now  \"/></report>");
    // German writes decimals with a comma, so "0.0234" would be misread if the import followed the
    // default locale. The locale is reset before the first QCOMPARE because a failing QCOMPARE
    // returns from the function and would leave German set for later tests.
    QLocale::setDefault(QLocale(QLocale::German));
    const Outcome o = importReport(path, *m_db);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(o.result.stored, 1);
    // Outer blanks go, while the double blank inside "Buy  now" stays. The last day of 2007
    // belongs to week "2007 53"; ISO 8601 would place that Monday in week 1 of 2008. The
    // undeclared KeyWord and kwType must be empty strings and not NULL, since one NULL would turn
    // the whole concatenation into NULL.
    QCOMPARE(column(*m_db, "Campaign || '|' || GoogleDate || '|' || GoogleMonth || '|' || "
                           "GoogleWeek || '|' || headline || '|' || KeyWord || '|' || kwType"),
             u"Shoes|2007-12-31|2007 12|2007 53|Buy  now||"_s);
    // typeof() shows the storage class, which the printed value alone would not: " 12 " is an
    // integer, and the empty cost and absent imps both become the integer 0. Pos is written "3.0"
    // but prints as 3; a stored real would print as 3.0.
    QCOMPARE(column(*m_db, "typeof(Clicks) || ' ' || Clicks || ',' || typeof(ctr) || ' ' || ctr "
                           "|| ',' || typeof(cost) || ' ' || cost || ',' || Pos || ',' || "
                           "typeof(Impressions) || ' ' || Impressions || ',' || Leads"),
             u"integer 12,real 0.0234,integer 0,3,integer 0,0"_s);
}

// Of the 10 lines, 7 are refused on either run, so the second run finds 3 already stored. Refused
// lines are judged anew each time and do not count as repeats.
void TestReportImport::reimportStoresNothing()
{
    const QString path = fixture("report-refused-lines.xml");
    const Outcome first = importReport(path, *m_db);
    QCOMPARE(first.result.stored, 3);
    const Outcome again = importReport(path, *m_db);
    QCOMPARE(again.result.read, 10);
    QCOMPARE(again.result.stored, 0);
    QCOMPARE(again.result.alreadyStored, 3);
    QCOMPARE(lineCount(*m_db), 3);
}

// 40,000 lines exceed 32,767, the largest signed 16-bit number, so a counter of that size would
// overflow. The generator reports how many of its lines are unique, and the rest must turn up as
// already stored.
void TestReportImport::reportLargerThan16Bits()
{
    ReportShape shape;
    shape.lines = 40'000;
    const GeneratedReport g = generateReport(m_dir + u"/large.xml"_s, shape);
    QCOMPARE(g.lines, 40'000);
    const Outcome o = importReport(m_dir + u"/large.xml"_s, *m_db);
    QCOMPARE(o.stage, Stage::Imported);
    QCOMPARE(o.message, QString());
    QCOMPARE(o.result.read, 40'000);
    QCOMPARE(o.result.stored, g.uniqueLines);
    QCOMPARE(o.result.alreadyStored, 40'000 - g.uniqueLines);
    QCOMPARE(o.result.refused, 0);
    QCOMPARE(lineCount(*m_db), g.uniqueLines);
    // The padded campaign names of the repeats arrive trimmed.
    QCOMPARE(column(*m_db, "COUNT(*)", "Campaign <> trim(Campaign)"), u"0"_s);
    QCOMPARE(column(*m_db, "COUNT(DISTINCT Campaign)"), u"20"_s);
}

void TestReportImport::refusedLinesCountedAndNamed()
{
    const QString path = fixture("report-refused-lines.xml");
    const Outcome o = importReport(path, *m_db);
    QCOMPARE(o.result.read, 10);
    QCOMPARE(o.result.stored, 3);
    QCOMPARE(o.result.refused, 7);
    QList<qint64> lines;
    QStringList reasons;
    for (const RefusedLine& r : o.result.refusedLines) {
        lines << r.line;
        reasons << r.reason;
    }
    // These are line numbers of the file, not ordinals among the report's lines; with 10 lines in
    // the report, an ordinal could not reach 14.
    QCOMPARE(lines, (QList<qint64>{14, 15, 16, 17, 18, 19, 27}));
    // Numbers and dates are taken whole or refused: "12x" is not cut to 12, "1,5" is not read with
    // a decimal comma, and 30 February is not moved into March.
    QCOMPARE(reasons, (QStringList{
                          u"it has no \"campaign\" value"_s,
                          u"it has no \"campaign\" value"_s,
                          u"the \"date\" value \"2007-02-30\" is not a calendar date"_s,
                          u"it has no \"date\" value"_s,
                          u"the \"clicks\" value \"12x\" is not a number"_s,
                          u"the \"cost\" value \"1,5\" is not a number"_s,
                          u"the \"date\" value \"03/08/2007\" is not a calendar date"_s,
                      }));
    QCOMPARE(column(*m_db, "KeyWord || ':' || Clicks || ':' || cost"),
             u"ok 1:1:5|ok 2:0:5|ok 3 over lines:2:0"_s);
    // The limit of 2 applies to the reasons listed, not to the totals: 7 refused less 2 shown
    // gives "5 more".
    const QString summary = refusalSummary(o.result, path, 2);
    QCOMPARE(summary, u"7 of the 10 lines of the report \"%1\" were not imported:\n"
                      u"Line 14: it has no \"campaign\" value.\n"
                      u"Line 15: it has no \"campaign\" value.\n... and 5 more."_s.arg(path));
}

// Pins the seven lines of the parse error message one by one, then checks its two ways of giving
// the place against each other.
void TestReportImport::parseErrorFields()
{
    const QString path = fixture("report-broken-attribute.xml");
    const Outcome o = importReport(path, *m_db);
    QCOMPARE(o.stage, Stage::ParseError);
    const QStringList lines = o.message.split(u'\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], u"Your XML Document failed to loaddue the following error."_s);
    QCOMPARE(lines[1], u"Error #: 4: not well-formed (invalid token)"_s);
    QCOMPARE(lines[2], u"Line #: 10"_s);
    QCOMPARE(lines[3], u"Line Position: 28"_s);
    QVERIFY(lines[4].startsWith(u"Position In File: "_s));
    QCOMPARE(lines[5], u"Source Text: <row campaign=\"boots date=\"2007-03-06\"/>"_s);
    QCOMPARE(lines[6], u"Document URL: "_s + path);
    // The position in the file points at the same character as line and position.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is decoded first, so that the offsets below count characters as the message does,
    // not bytes.
    const QString text = QString::fromUtf8(f.readAll());
    // "Position In File: " is 18 characters long, and the number follows it.
    const qsizetype filePos = lines[4].mid(18).toLongLong();
    qsizetype lineStart = 0;
    for (int i = 1; i < 10; ++i)
        lineStart = text.indexOf(u'\n', lineStart) + 1;
    QCOMPARE(filePos, lineStart + 28);
}

// The error lies at the end of a line of more than 5000 characters, where "bad" has no value. The
// quoted source text must drop the front of the line, mark the cut with "..." and stay under 400
// characters. No database is needed, since open() already returns the error.
void TestReportImport::longFailingLineIsCut()
{
    const QByteArray filler(5000, 'a');
    const QString path = write("<r><x v=\"" + filler + "\" w=\"1\" bad></r>");
    const QStringList lines = ReportReader(path).open().error.split(u'\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[2], u"Line #: 1"_s);
    QVERIFY(lines[5].startsWith(u"Source Text: ...aaa"_s));
    QVERIFY(lines[5].size() < 400);
}

// A file that is absent or empty is reported as a parse error too. The last three rows are
// well-formed XML that yields no lines; their empty messageStart matches any message, so the stage
// decides there.
void TestReportImport::badInput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("messageStart");
    const QString parseError = u"Your XML Document failed to load"_s;
    QTest::newRow("not XML") << u"report-not-xml.xml"_s << Stage::ParseError << parseError;
    QTest::newRow("empty file") << u"report-empty.xml"_s << Stage::ParseError << parseError;
    QTest::newRow("truncated") << u"report-truncated.xml"_s << Stage::ParseError << parseError;
    QTest::newRow("binary garbage")
        << u"report-binary-garbage.xml"_s << Stage::ParseError << parseError;
    QTest::newRow("missing file") << u"no-such-report.xml"_s << Stage::ParseError << parseError;
    QTest::newRow("billion laughs")
        << u"report-billion-laughs.xml"_s << Stage::ParseError << parseError;
    QTest::newRow("declarations written Column")
        << u"report-capitalised-column.xml"_s << Stage::MissingColumns << QString();
    QTest::newRow("no lines") << u"report-no-lines.xml"_s << Stage::Imported << QString();
    QTest::newRow("lines written ROW")
        << u"report-upper-case-row.xml"_s << Stage::Imported << QString();
}

void TestReportImport::badInput()
{
    QFETCH(QString, file);
    QFETCH(Stage, stage);
    QFETCH(QString, messageStart);
    // A line stored beforehand shows that an import that brings nothing also leaves the existing
    // lines as they were.
    insertLine(*m_db, {{u"Campaign"_s, u"before"_s}, {u"GoogleDate"_s, u"2007-01-01"_s}});
    const QString path = fixture(file.toLatin1().constData());
    const Outcome o = importReport(path, *m_db);
    QCOMPARE(o.stage, stage);
    QVERIFY2(o.message.startsWith(messageStart), qPrintable(o.message));
    if (stage == Stage::ParseError)
        QVERIFY2(o.message.contains(path), qPrintable(o.message));
    QCOMPARE(o.result.stored, 0);
    QCOMPARE(o.result.refused, 0);
    QCOMPARE(column(*m_db, "Campaign"), u"before"_s);
    QCOMPARE(m_db->execAndGet("PRAGMA integrity_check").getString(), std::string("ok"));
}

// Entities must be decoded once and the results stored as plain text: "<b>bold</b>" stays text,
// and the apostrophe in O'Brien must not end an SQL string.
void TestReportImport::specialCharacters()
{
    const Outcome o = importReport(fixture("report-quotes-and-markup.xml"), *m_db);
    QCOMPARE(o.result.stored, 1);
    QCOMPARE(column(*m_db, "Campaign"), u"O'Brien & Sons"_s);
    QCOMPARE(column(*m_db, "Adgroup"), u"<b>bold</b>"_s);
    QCOMPARE(column(*m_db, "KeyWord"), u"\"quoted\" word"_s);
    QCOMPARE(column(*m_db, "headline"), u"Müller & Straße 中"_s);
    QCOMPARE(column(*m_db, "desc1"), u"a \"b\" 'c' > d"_s);
    // Found again by its identity: the apostrophe is stored once and compares as written.
    QCOMPARE(importReport(fixture("report-quotes-and-markup.xml"), *m_db).result.alreadyStored, 1);
}

void TestReportImport::veryLongValues()
{
    // 1 << 20 is 1,048,576 characters. In the headline &lt; and &amp; become one character each,
    // so its length is that number plus 2.
    const QByteArray longText(1 << 20, 'x');
    const QString path =
        write("<r><column name=\"campaign\"/><column name=\"date\"/>"
              "<column name=\"headline\"/><row campaign=\"" +
              longText + "\" date=\"2007-03-05\" headline=\"&lt;" + longText + "&amp;\"/></r>");
    const Outcome o = importReport(path, *m_db);
    QCOMPARE(o.result.stored, 1);
    QCOMPARE(column(*m_db, "length(Campaign) || ',' || length(headline)"),
             u"%1,%2"_s.arg(longText.size()).arg(longText.size() + 2));
    // Takes two characters from either end, "<x" and "x&", to show that the long text arrived with
    // its decoded first and last characters in place.
    QCOMPARE(column(*m_db, "substr(headline, 1, 2) || substr(headline, -2)"), u"<xx&"_s);
}

void TestReportImport::overlongMarkupRefusesTheReport_data()
{
    QTest::addColumn<QByteArray>("third"); // the third line of the report
    QTest::addColumn<bool>("refused");

    const QByteArray over(kLongestReportLine + (1 << 20), 'x');
    const QByteArray under(kLongestReportLine - (1 << 20), 'x');
    QTest::newRow("an attribute longer than a line")
        << "<row campaign=\"" + over + "\" date=\"2007-03-06\"/>" << true;
    QTest::newRow("attributes together longer than a line")
        << "<row campaign=\"" + under + "\" date=\"2007-03-06\" headline=\"" + under + "\"/>"
        << true;
    QTest::newRow("a comment longer than a line") << "<!--" + over + "-->" << true;
    QTest::newRow("an attribute shorter than a line")
        << "<row campaign=\"" + under + "\" date=\"2007-03-06\"/>" << false;
}

// Expat reads an unfinished element again with every buffer; the reader gives it buffers as
// long as what it holds, and refuses it once it passes the longest line.
void TestReportImport::overlongMarkupRefusesTheReport()
{
    QFETCH(QByteArray, third);
    QFETCH(bool, refused);
    const QString path = write("<r><column name=\"campaign\"/><column name=\"date\"/>"
                               "<column name=\"headline\"/>\n"
                               "<row campaign=\"first\" date=\"2007-03-05\"/>\n" +
                               third + "\n<row campaign=\"last\" date=\"2007-03-07\"/>\n</r>");
    const Outcome o = importReport(path, *m_db);
    if (!refused) {
        QVERIFY2(o.message.isEmpty(), qPrintable(o.message));
        QCOMPARE(o.result.stored, 3);
        return;
    }
    QCOMPARE(o.stage, Stage::ParseError);
    QVERIFY2(o.message.contains(u"is longer than %1 bytes, more than any line of a report\n"
                                u"Line #: 3\nLine Position: 1\n"_s.arg(kLongestReportLine)),
             qPrintable(o.message.left(400)));
    QCOMPARE(o.result.stored, 0);
    QCOMPARE(lineCount(*m_db), 0);
}

// SQLite's length() counts characters: "Müller Straße" has 13, though it takes 15 bytes in UTF-8.
// A wrong decoding of ü or ß would change the text or the count.
void TestReportImport::otherEncodingArrivesAsUtf8()
{
    const Outcome o = importReport(fixture("report-latin1.xml"), *m_db);
    QCOMPARE(o.result.stored, 1);
    QCOMPARE(column(*m_db, "Campaign || ',' || length(Campaign)"), u"Müller Straße,13"_s);
}

// The trigger makes the engine itself reject the third line. Unlike a refused value, this ends the
// import: a and b stay, while c, which comes after boom, is not stored.
void TestReportImport::engineFailureKeepsEarlierLines()
{
    insertLine(*m_db, {{u"Campaign"_s, u"before"_s}, {u"GoogleDate"_s, u"2007-01-01"_s}});
    m_db->exec("CREATE TRIGGER failOnBoom BEFORE INSERT ON tblGoogleDays WHEN NEW.Campaign = "
               "'boom' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    const QString path =
        write("<r><column name=\"campaign\"/><column name=\"date\"/>"
              "<row campaign=\"a\" date=\"2007-03-05\"/><row campaign=\"b\" date=\"2007-03-05\"/>"
              "<row campaign=\"boom\" date=\"2007-03-05\"/><row campaign=\"c\" "
              "date=\"2007-03-05\"/></r>");
    const Outcome o = importReport(path, *m_db);
    QVERIFY(!o.result.ok());
    QVERIFY2(o.result.error.contains(path), qPrintable(o.result.error));
    QVERIFY2(o.result.error.contains(u"disk trouble"_s), qPrintable(o.result.error));
    QCOMPARE(o.result.stored, 2);
    QCOMPARE(column(*m_db, "Campaign"), u"before|a|b"_s);

    // With the cause removed, the same file can be imported again: a and b are recognised as
    // already stored, and boom and c are added.
    m_db->exec("DROP TRIGGER failOnBoom");
    const Outcome again = importReport(path, *m_db);
    QVERIFY(again.result.ok());
    QCOMPARE(again.result.stored, 2);
    QCOMPARE(again.result.alreadyStored, 2);
    QCOMPARE(column(*m_db, "Campaign"), u"before|a|b|boom|c"_s);
}

// A database in memory keeps its journal in memory, which has no file to ask for an errno.
void TestReportImport::engineFailureInMemory()
{
    SQLite::Database memory(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    createSchema(memory);
    memory.exec("CREATE TRIGGER failOnBoom BEFORE INSERT ON tblGoogleDays WHEN NEW.Campaign = "
                "'boom' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    const QString path = write("<r><column name=\"campaign\"/><column name=\"date\"/>"
                               "<row campaign=\"a\" date=\"2007-03-05\"/><row campaign=\"boom\" "
                               "date=\"2007-03-05\"/></r>");
    const Outcome o = importReport(path, memory);
    QVERIFY2(o.result.error.contains(u"disk trouble"_s), qPrintable(o.result.error));
    QCOMPARE(o.result.stored, 1);
    QCOMPARE(column(memory, "Campaign"), u"a"_s);
}

void TestReportImport::figureBounds_data()
{
    QTest::addColumn<QByteArray>("row"); // the attributes of the one line after campaign and date
    QTest::addColumn<QString>("reason"); // empty: the line is stored

    const QString count = u"is larger than any figure of a report (10^15)"_s;
    const QString amount = u"is larger than any amount of a report (10^21 millionths)"_s;
    QTest::newRow("clicks beyond 10^15")
        << QByteArray("clicks=\"5000000000000000000\"")
        << u"the \"clicks\" value \"5000000000000000000\" "_s + count;
    QTest::newRow("clicks at 10^15") << QByteArray("clicks=\"1000000000000000\"") << QString();
    QTest::newRow("clicks just above 10^15")
        << QByteArray("clicks=\"1000000000000001\"")
        << u"the \"clicks\" value \"1000000000000001\" "_s + count;
    QTest::newRow("a negative count") << QByteArray("imps=\"-3\"")
                                      << u"the \"imps\" value \"-3\" is negative, which a count "
                                         u"cannot be"_s;
    QTest::newRow("a negative amount") << QByteArray("cost=\"-5\"") << QString();
    QTest::newRow("cost at 10^21 millionths")
        << QByteArray("cost=\"1000000000000000000000\"") << QString();
    QTest::newRow("cost beyond 10^21 millionths")
        << QByteArray("cost=\"2000000000000000000000\"")
        << u"the \"cost\" value \"2000000000000000000000\" "_s + amount;
    QTest::newRow("a position beyond 10^15")
        << QByteArray("pos=\"20000000000000000.5\"")
        << u"the \"pos\" value \"20000000000000000.5\" "_s + count;
}

// Two lines of such a value made every later sum of the file fail: the lines are refused, and
// what is stored can always be summed.
void TestReportImport::figureBounds()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, reason);
    const QString path =
        write("<r><column name=\"campaign\"/><column name=\"date\"/>"
              "<column name=\"clicks\"/><column name=\"imps\"/>"
              "<column name=\"cost\"/><column name=\"pos\"/>\n"
              "<row campaign=\"a\" date=\"2007-03-05\" " +
              row + "/>\n<row campaign=\"b\" date=\"2007-03-05\" " + row + "/>\n</r>");
    const Outcome o = importReport(path, *m_db);
    QCOMPARE(o.stage, Stage::Imported);
    QVERIFY2(o.result.ok(), qPrintable(o.result.error));
    QCOMPARE(o.result.read, 2);
    if (reason.isEmpty()) {
        QCOMPARE(o.result.stored, 2);
        QCOMPARE(o.result.refused, 0);
    } else {
        QCOMPARE(o.result.stored, 0);
        QCOMPARE(o.result.refused, 2);
        QCOMPARE(o.result.refusedLines.at(0).line, 2);
        QCOMPARE(o.result.refusedLines.at(1).line, 3);
        QCOMPARE(o.result.refusedLines.at(0).reason, reason);
    }
    QVERIFY(Rollups::current(*m_db));
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
    QVERIFY(Rollups::rebuild(*m_db).ok());
    const auto groups =
        queryGroupTotals(*m_db, NodeFilter::root(), QDate(2007, 3, 1), QDate(2007, 3, 31));
    QVERIFY2(groups.ok(), qPrintable(groups.error()));
    QCOMPARE(groups.value().size(), size_t(reason.isEmpty() ? 2 : 0));
}

// Lines within the bounds whose sum passes 2^63: the sums become approximate, never a failure.
void TestReportImport::sumsBeyond64BitsStayReadable()
{
    constexpr int kLines = 10'000;
    QByteArray xml = "<r><column name=\"campaign\"/><column name=\"keyword\"/>"
                     "<column name=\"date\"/><column name=\"clicks\"/>\n";
    for (int i = 0; i < kLines; ++i)
        xml += "<row campaign=\"c\" keyword=\"k" + QByteArray::number(i) +
               "\" date=\"2007-03-05\" clicks=\"1000000000000000\"/>\n";
    xml += "</r>";
    const Outcome o = importReport(write(xml), *m_db);
    QVERIFY2(o.result.ok(), qPrintable(o.result.error));
    QCOMPARE(o.result.stored, kLines);
    QVERIFY(Rollups::current(*m_db));
    QVERIFY(Rollups::rebuild(*m_db).ok());
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
    const auto groups =
        queryGroupTotals(*m_db, NodeFilter::root(), QDate(2007, 3, 5), QDate(2007, 3, 5));
    QVERIFY2(groups.ok(), qPrintable(groups.error()));
    QCOMPARE(groups.value().size(), size_t(1));
    QCOMPARE(groups.value().front().clicks, 1e19);
}

// The lines without their sums would leave a file no reader can sum: nothing of it stays.
void TestReportImport::failureWhileSummingTakesTheReportBack()
{
    m_db->exec("CREATE TRIGGER failOnSums BEFORE INSERT ON tblRollupKeywords "
               "BEGIN SELECT RAISE(ABORT, 'sums trouble'); END");
    const QString path = fixture("report-refused-lines.xml");
    const Outcome o = importReport(path, *m_db);
    QVERIFY(!o.result.ok());
    QCOMPARE(o.result.error, u"The report \"%1\" was not stored. sums trouble."_s.arg(path));
    QCOMPARE(o.result.stored, 0);
    QCOMPARE(lineCount(*m_db), 0);
    QVERIFY(Rollups::current(*m_db));
    m_db->exec("DROP TRIGGER failOnSums");
    QCOMPARE(importReport(path, *m_db).result.stored, 3);
    QVERIFY(Rollups::current(*m_db));
}

// How the lines reach the table: appended while the identity index is away (with a filter of
// 64 bits, most lines look like repeats and wait for the index), as they come, held and stored
// in the identity's order a batch of two at a time, or the first three as they come and the
// rest held.
void addStoreOrders()
{
    QTest::addColumn<qint64>("directLines");
    QTest::addColumn<qint64>("filterBits");
    QTest::newRow("appended to a file without lines")
        << qint64(kDirectWhileCacheHolds) << qint64(0);
    QTest::newRow("appended, most waiting for the index")
        << qint64(kDirectWhileCacheHolds) << qint64(64);
    QTest::newRow("stored as they come") << qint64(kStoreAsTheyCome) << qint64(0);
    QTest::newRow("held in sorted batches") << qint64(0) << qint64(0);
    QTest::newRow("as they come, then held") << qint64(3) << qint64(0);
}

void TestReportImport::firstLineWinsAcrossSortedBatches_data()
{
    addStoreOrders();
}

// A repeat is dropped whether it sorts before its first line, shares its batch or comes in a
// later one, and the sums count only the line that stayed.
void TestReportImport::firstLineWinsAcrossSortedBatches()
{
    QFETCH(qint64, directLines);
    QFETCH(qint64, filterBits);
    ReportColumns columns;
    for (const char* c : {"campaign", "date", "clicks"})
        QVERIFY(columns.declare(c));
    struct Line
    {
        const char* campaign;
        const char* clicks;
    };
    // Batches of two: "B" sorts before "b" byte by byte, " a " only once trimmed.
    const Line lines[] = {{"b", "1"}, {"B", "2"},     {"a", "3"}, {" a ", "4"},
                          {"c", "5"}, {"bad", "six"}, {"A", "7"}, {"C", "8"}};
    RowImport import(*m_db, columns, m_dir + u"/lines.xml"_s, 2, directLines);
    import.setFilterBits(filterBits);
    QVERIFY(import.begin());
    int64_t number = 0;
    for (const Line& l : lines) {
        const ReportValue values[] = {
            {"campaign", l.campaign}, {"date", "2007-03-05"}, {"clicks", l.clicks}};
        QVERIFY(import.store({values, ++number}));
    }
    const ImportResult r = import.finish();
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.read, 8);
    QCOMPARE(r.stored, 3);
    QCOMPARE(r.alreadyStored, 4);
    QCOMPARE(r.refused, 1);
    QCOMPARE(r.refusedLines.at(0).line, 6);
    const QString stored = u"b:1|a:3|c:5"_s;
    QCOMPARE(column(*m_db, "Campaign || ':' || Clicks"), stored);
    SQLite::Statement sums(*m_db, "SELECT campaign || ':' || clicks || ':' || lines FROM "
                                  "tblRollupCampaignDay ORDER BY campaign");
    QStringList rows;
    while (sums.executeStep())
        rows << QString::fromUtf8(sums.getColumn(0).getText());
    QCOMPARE(rows.join(u'|'), u"a:3:1|b:1:1|c:5:1"_s);
    // Whichever way the lines went in, the identity index is back and keeps later repeats out.
    QCOMPARE(QString::fromStdString(m_db->execAndGet("SELECT sql FROM sqlite_master WHERE name = "
                                                     "'ixGoogleDaysIdentity'")
                                        .getString()),
             QString::fromStdString(identityIndexSql()));
    QVERIFY(Rollups::current(*m_db));
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
}

// The lines are stored on a thread of their own, in batches: refusals of the reader and of the
// store, many batches apart, are the first ones of the file, in its order.
void TestReportImport::refusalsKeptInFileOrder()
{
    ReportColumns columns;
    for (const char* c : {"campaign", "date", "clicks"})
        QVERIFY(columns.declare(c));
    RowImport import(*m_db, columns, m_dir + u"/lines.xml"_s);
    QVERIFY(import.begin());
    constexpr int kLines = 9'000;
    QList<qint64> expected;
    int refused = 0;
    for (int n = 1; n <= kLines; ++n) {
        const std::string campaign = "c" + std::to_string(n);
        const bool readerRefuses = n % 37 == 0, storeRefuses = n % 41 == 0;
        if (readerRefuses || storeRefuses) {
            ++refused;
            if (expected.size() < kKeptRefusals)
                expected << n;
        }
        if (readerRefuses) {
            import.refuse(n, u"it has 2 values where the header names 3 columns"_s);
            continue;
        }
        const ReportValue values[] = {
            {"campaign", campaign}, {"date", "2007-03-05"}, {"clicks", storeRefuses ? "x" : "1"}};
        QVERIFY(import.store({values, n}));
    }
    const ImportResult r = import.finish();
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.read, kLines);
    QCOMPARE(r.refused, refused);
    QCOMPARE(r.stored, kLines - refused);
    QList<qint64> kept;
    for (const RefusedLine& l : r.refusedLines)
        kept << l.line;
    QCOMPARE(kept, expected);
    QCOMPARE(r.refusedLines.front().reason, u"it has 2 values where the header names 3 columns"_s);
    QCOMPARE(r.refusedLines[1].reason, u"the \"clicks\" value \"x\" is not a number"_s);
    QCOMPARE(lineCount(*m_db), kLines - refused);
}

void TestReportImport::sumsTakeWhatIsStored_data()
{
    addStoreOrders();
}

// The sums group names as the tree merges them: another ASCII letter case is the same name,
// another case of a non-ASCII letter is not; a repeat of a stored line adds nothing, and a
// second report adds only its new lines.
void TestReportImport::sumsTakeWhatIsStored()
{
    QFETCH(qint64, directLines);
    QFETCH(qint64, filterBits);
    ReportColumns columns;
    for (const char* c : {"campaign", "keyword", "date", "clicks", "imps", "pos"})
        QVERIFY(columns.declare(c));
    struct Line
    {
        const char* campaign;
        const char* keyword;
        const char* date;
        const char* clicks;
        const char* imps;
        const char* pos;
    };
    const auto importLines = [&](std::initializer_list<Line> lines) {
        RowImport import(*m_db, columns, m_dir + u"/lines.xml"_s, 2, directLines);
        import.setFilterBits(filterBits);
        if (!import.begin())
            return ImportResult{};
        int64_t number = 0;
        for (const Line& l : lines) {
            const ReportValue values[] = {{"campaign", l.campaign}, {"keyword", l.keyword},
                                          {"date", l.date},         {"clicks", l.clicks},
                                          {"imps", l.imps},         {"pos", l.pos}};
            if (!import.store({values, ++number}))
                break;
        }
        return import.finish();
    };
    const ImportResult first = importLines({
        {"Acme", "k1", "2007-03-05", "10", "100", "1.5"},
        {"ACME", "k2", "2007-03-05", "20", "200", "0"},
        {" acme ", "K1", "2007-03-05", "400", "4000", "9"}, // a repeat of the first line
        {"Café", "k1", "2007-03-06", "7", "70", "2"},
        {"CAFÉ", "k1", "2007-03-06", "5", "50", "3"},
        {"acme", "k3", "2007-04-01", "1", "10", "4"},
    });
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE((QList<qint64>{first.stored, first.alreadyStored}), (QList<qint64>{5, 1}));
    const ImportResult second = importLines({
        {"ACME", "K2", "2007-03-05", "999", "999", "1"}, // stored by the first report
        {"Acme", "k4", "2007-03-05", "2", "30", "1"},
    });
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE((QList<qint64>{second.stored, second.alreadyStored}), (QList<qint64>{1, 1}));
    const auto rows = [&](const char* sql) {
        SQLite::Statement q(*m_db, sql);
        QStringList out;
        while (q.executeStep())
            out << QString::fromUtf8(q.getColumn(0).getText());
        return out.join(u'|');
    };
    // Acme on 5 March: 10 + 20 + 2 clicks over three lines, 100 + 200 + 30 impressions, of
    // them 130 with a position weighing 1.5 * 100 + 1 * 30 = 180.
    QCOMPARE(rows("SELECT campaign || ':' || day || ':' || lines || ':' || clicks || ':' || "
                  "impressions || ':' || posImpressions || ':' || posWeighted FROM "
                  "tblRollupCampaignDay ORDER BY campaign, day"),
             u"Acme:2007-03-05:3:32:330:130:180|acme:2007-04-01:1:1:10:10:40|"
             u"CAFÉ:2007-03-06:1:5:50:50:150|Café:2007-03-06:1:7:70:70:140"_s);
    QCOMPARE(rows("SELECT campaign || ':' || month || ':' || lines || ':' || clicks FROM "
                  "tblRollupCampaignMonth ORDER BY campaign, month"),
             u"Acme:2007-03:3:32|acme:2007-04:1:1|CAFÉ:2007-03:1:5|Café:2007-03:1:7"_s);
    QCOMPARE(rows("SELECT keyword || ':' || lines FROM tblRollupKeywords ORDER BY campaign, "
                  "keyword"),
             u"k1:1|k2:1|k3:1|k4:1|k1:1|k1:1"_s);
    QCOMPARE(rows("SELECT day || ':' || lines || ':' || clicks FROM tblRollupDay ORDER BY day"),
             u"2007-03-05:3:32|2007-03-06:2:12|2007-04-01:1:1"_s);
    QVERIFY(Rollups::current(*m_db));
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
}

void TestReportImport::segmentsMoveTheSumsOfTheirLine_data()
{
    addStoreOrders();
}

// A segment adds its counts to the line stored before it in the same import: the sums take the
// line as it ends up, in whichever batch each segment comes.
void TestReportImport::segmentsMoveTheSumsOfTheirLine()
{
    QFETCH(qint64, directLines);
    QFETCH(qint64, filterBits);
    ReportColumns columns;
    for (const char* c : {"campaign", "keyword", "date", "clicks", "imps", "pos"})
        QVERIFY(columns.declare(c));
    const char* const lines[][4] = {
        {"k1", "10", "100", "2"}, {"k2", "3", "30", "1"}, {"K1", "5", "50", "4"},
        {"k1", "1", "0", "0"},    {"k3", "2", "20", "5"},
    };
    RowImport import(*m_db, columns, m_dir + u"/lines.csv"_s, 2, directLines);
    import.setFilterBits(filterBits);
    QVERIFY(import.begin());
    QVERIFY(import.sumSegments());
    int64_t number = 0;
    for (const auto& l : lines) {
        const ReportValue values[] = {{"campaign", "Acme"},   {"keyword", l[0]},
                                      {"date", "2007-03-05"}, {"clicks", l[1]},
                                      {"imps", l[2]},         {"pos", l[3]}};
        QVERIFY(import.store({values, ++number}));
    }
    const ImportResult r = import.finish();
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE((QList<qint64>{r.stored, r.summed}), (QList<qint64>{3, 2}));
    // k1: 16 clicks, 150 impressions at (2 * 100 + 4 * 50) / 150; with k2 and k3: 21 clicks,
    // 200 impressions, positions weighing 400 + 30 + 100.
    QCOMPARE(QString::fromStdString(
                 m_db->execAndGet("SELECT lines || ':' || clicks || ':' || impressions || ':' || "
                                  "posImpressions || ':' || round(posWeighted, 6) || ':' || "
                                  "posCount FROM tblRollupCampaignDay")
                     .getString()),
             u"3:21:200:200:530.0:3"_s);
    QVERIFY(Rollups::current(*m_db));
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
}

void TestReportImport::cancelTakesTheWholeReportBack_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<qint64>("directLines");
    QTest::newRow("while the lines are read") << u"reading"_s << qint64(kDirectWhileCacheHolds);
    QTest::newRow("while the lines are read and held") << u"reading"_s << qint64(0);
    QTest::newRow("while the lines read are stored") << u"storing"_s << qint64(0);
    QTest::newRow("once the sums took the lines") << u"summed"_s << qint64(0);
}

void TestReportImport::cancelTakesTheWholeReportBack()
{
    QFETCH(QString, when);
    QFETCH(qint64, directLines);
    // A file that holds a report already, with its sums.
    ReportShape first;
    first.lines = 300;
    const QString earlier = m_dir + u"/earlier.xml"_s;
    QVERIFY(generateReport(earlier, first).lines > 0);
    ReportFile e(earlier);
    QVERIFY(e.open().ok());
    QVERIFY(e.importRows(*m_db).ok());
    const auto before = tableContents(*m_db);
    QVERIFY(before.value(u"tblGoogleDays"_s).startsWith(u"270 "_s)); // 300 lines, 30 repeats

    ReportShape later;
    later.lines = 12'000;
    later.firstLine = 1'000'000;
    const QString path = m_dir + u"/big report.xml"_s;
    const GeneratedReport g = generateReport(path, later);
    QVERIFY(g.lines > 0);
    ReportFile reader(path);
    QVERIFY(reader.open().ok());
    std::atomic<bool> cancel = false;
    ImportWatch watch;
    watch.cancel = &cancel;
    int64_t storedSeen = 0, heldSeen = 0;
    watch.storing = [&](int64_t done, int64_t held) {
        storedSeen = done;
        heldSeen = held;
        if ((when == u"storing"_s && done >= 4096) || (when == u"summed"_s && done == held))
            cancel = true;
    };
    reader.setWatch(watch);
    reader.setDirectLines(directLines);
    const ImportResult r = reader.importRows(*m_db, [&](int64_t bytes) {
        if (when == u"reading"_s && bytes > g.bytes / 2)
            cancel = true;
    });
    QVERIFY(r.cancelled);
    QCOMPARE(r.error, u"Nothing of big report.xml was stored."_s);
    QCOMPARE(r.stored, 0);
    if (when == u"reading"_s) {
        QVERIFY(r.read > 0 && r.read < g.lines); // stopped part way
        QCOMPARE(heldSeen, 0);
    } else {
        QCOMPARE(heldSeen, g.lines); // every line was read and held, repeats too
        // The held lines are stored in one go; a cancel is heeded as soon as that ends.
        QCOMPARE(storedSeen, heldSeen);
    }
    // Lines, sums, their state and the import log are as they were.
    QCOMPARE(tableContents(*m_db), before);
    QVERIFY(Rollups::current(*m_db));
    QVERIFY(Rollups::verify(*m_db).ok());

    // Not cancelled, the same report stores every line.
    ReportFile again(path);
    QVERIFY(again.open().ok());
    again.setDirectLines(directLines);
    const ImportResult whole = again.importRows(*m_db);
    QVERIFY2(whole.ok(), qPrintable(whole.error));
    QCOMPARE(whole.stored, g.uniqueLines);
}

VENTAREL_TEST_MAIN(TestReportImport, QCoreApplication)
#include "tst_reportimport.moc"
