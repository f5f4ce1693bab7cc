/*
 * Feeds XML reports, well-formed and broken, to importReport and checks the message, the counts
 * and the rows left in tblGoogleDays. init gives each data row a new database that already holds
 * one line, "before". A test then builds its bytes with report() and row(), puts them on disk with
 * write(), imports them and reads the table back through column(). A report taken back whole thus
 * shows as a table with that one line left, not as an empty one.
 */
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "support/ImportOutcome.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/WorkFolder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// The expression is pasted into the SELECT, so it can be a column or a computed text such as
// "Campaign || ':' || Clicks". Rows come in the order of their ids, which lets a test compare the
// whole table with one string.
QString column(SQLite::Database& db, const char* expression)
{
    SQLite::Statement q(db, std::string("SELECT ") + expression +
                                " FROM tblGoogleDays ORDER BY GoogleDayId");
    QStringList values;
    while (q.executeStep())
        values << QString::fromUtf8(q.getColumn(0).getText());
    return values.join(u'|');
}

// A report of the service's layout: the prologue on line 1, the declarations on line 2, the
// lines from line 4.
QByteArray report(const QByteArray& lines, const QByteArray& prologue = "<?xml version=\"1.0\"?>")
{
    return prologue +
           "\n<report><table><columns><column name=\"campaign\"/><column name=\"date\"/>"
           "<column name=\"clicks\"/></columns>\n<rows>\n" +
           lines + "</rows></table></report>\n";
}

// The values go in without escaping, so a test can place raw bytes, a "<" or an entity reference
// inside the attribute.
QByteArray row(const QByteArray& campaign, const QByteArray& clicks = "1")
{
    return "<row campaign=\"" + campaign + "\" date=\"2007-03-05\" clicks=\"" + clicks + "\"/>\n";
}

QByteArray utf16WithByteOrderMark(const QByteArray& utf8)
{
    // The encoder writes the byte-order mark ahead of the first character; the XML declaration in
    // the text names no encoding, so the mark is what tells the parser it is UTF-16.
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return toUtf16.encode(QString::fromUtf8(utf8));
}

} // namespace

class TestReportReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void oneAnswerForEveryInput_data();
    void oneAnswerForEveryInput();
    void declarationsAfterTheFirstLine_data();
    void declarationsAfterTheFirstLine();
    void lateParseErrorStoresNothing_data();
    void lateParseErrorStoresNothing();
    void tooLongValueRefusesItsLine_data();
    void tooLongValueRefusesItsLine();

private:
    QString write(const QByteArray& xml);
    QString m_dir;
    DatabasePtr m_db;
};

void TestReportReader::init()
{
    // Lets go of the previous data row's database before the work folder is renewed.
    m_db.reset();
    m_dir = freshWorkFolder();
    QVERIFY(!m_dir.isEmpty());
    QVERIFY(createDatabaseFile(m_dir + u"/test.vtr"_s).ok());
    m_db = openDatabaseFile(m_dir + u"/test.vtr"_s).take();
    // Names no clicks; the tests that print them read this line back as "before:0".
    insertLine(*m_db, {{u"Campaign"_s, u"before"_s}, {u"GoogleDate"_s, u"2007-01-01"_s}});
}

QString TestReportReader::write(const QByteArray& xml)
{
    // Returns an empty path if the file cannot be opened or takes fewer bytes than given. The file
    // is closed as f goes out of scope, so its bytes are on disk before the importer opens the
    // path.
    const QString path = m_dir + u"/report.xml"_s;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        return {};
    return path;
}

void TestReportReader::oneAnswerForEveryInput_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("errorLine");  // 0: the file imports
    QTest::addColumn<QString>("reason"); // part of the parse error's reason
    QTest::addColumn<QString>("stored"); // the campaigns stored, after the one stored before

    const QByteArray ab = row("a") + row("b");
    QTest::newRow("well-formed") << report(ab) << 0 << QString() << u"a|b"_s;
    // The NUL is built by length because a string literal passed as a C string would end at it.
    QTest::newRow("NUL byte between lines")
        << report(ab + QByteArray(1, '\0') + row("c")) << 6 << u"(a NUL character)"_s << QString();
    QTest::newRow("raw < in a value")
        << report(ab + row("<row x>")) << 6 << u"not well-formed"_s << QString();
    QTest::newRow("truncated inside a line")
        << report(ab).left(report(ab).indexOf("<row campaign=\"b") + 20) << 5 << u"unclosed token"_s
        << QString();
    QTest::newRow("truncated after the lines") << report(ab).left(report(ab).indexOf("</rows>"))
                                               << 6 << u"no element found"_s << QString();

    const QString notUtf8 = u"the text is not valid UTF-8"_s;
    QTest::newRow("invalid UTF-8 in a value")
        << report(ab + row("c\xff")) << 6 << notUtf8 << QString();
    // C0 AF is a two-byte form of "/", which UTF-8 allows in one byte only. The bad line comes
    // first here, so the good lines after it must not be stored either.
    QTest::newRow("overlong UTF-8") << report(row("\xc0\xaf") + ab) << 4 << notUtf8 << QString();
    // ED A0 80 would decode to U+D800, half of a UTF-16 pair and no character of its own.
    QTest::newRow("UTF-8 of a surrogate")
        << report(ab + row("\xed\xa0\x80")) << 6 << notUtf8 << QString();
    QTest::newRow("Latin-1 without a declaration")
        << report(row("M\xfcller")) << 4 << notUtf8 << QString();
    QTest::newRow("Latin-1 declared")
        << report(row("M\xfcller \xa3"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") << 0
        << QString() << u"Müller £"_s;
    // The bytes 80, 93 and 94 are control characters in Latin-1, so this case fails if
    // windows-1252 is read as Latin-1.
    QTest::newRow("windows-1252 declared")
        << report(row("\x80 \x93quoted\x94 \xe9t\xe9"),
                  "<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
        << 0 << QString() << u"€ “quoted” été"_s;
    QTest::newRow("a byte windows-1252 leaves undefined")
        << report(row("a\x81"), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>") << 4
        << u"not well-formed"_s << QString();
    QTest::newRow("an encoding Ventarel cannot read")
        << report(ab, "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>") << 1
        << u"unknown encoding"_s << QString();
    QTest::newRow("UTF-16 with a byte-order mark")
        << utf16WithByteOrderMark(report(row("Müller 中"))) << 0 << QString() << u"Müller 中"_s;

    QTest::newRow("undefined entity")
        << report(ab + row("&nowhere;")) << 6 << u"undefined entity"_s << QString();
    QTest::newRow("entity defined in the document")
        << report(row("&co;"), "<!DOCTYPE report [<!ENTITY co \"Shoes &amp; Co\">]>") << 0
        << QString() << u"Shoes & Co"_s;
    QTest::newRow("parameter entity")
        << report(row("&co;"), "<!DOCTYPE report [<!ENTITY % p \"\">]>") << 1
        << u"parameter entity \"%p;\""_s << QString();
    QTest::newRow("parameter entity that is not declared")
        << report(row("&co;"), "<!DOCTYPE report [%p;]>") << 1 << u"undefined entity \"%p;\""_s
        << QString();
    QTest::newRow("external document type")
        << report(ab, "<!DOCTYPE report SYSTEM \"report.dtd\">") << 1
        << u"refers to the file \"report.dtd\""_s << QString();
    QTest::newRow("external entity among the lines")
        << report(ab + "&more;\n", "<!DOCTYPE report [<!ENTITY more SYSTEM \"more.xml\">]>") << 6
        << u"refers to the file \"more.xml\""_s << QString();
    QByteArray laughs = "<!DOCTYPE report [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                  QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    QTest::newRow("billion laughs")
        << report(row("a") + row("&l9;"), laughs + "]>") << 5 << u"amplification"_s << QString();
}

void TestReportReader::oneAnswerForEveryInput()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, errorLine);
    QFETCH(QString, reason);
    QFETCH(QString, stored);
    const Outcome o = importReport(write(xml), *m_db);
    if (errorLine == 0) {
        QCOMPARE(o.message, QString());
        QCOMPARE(o.result.refused, 0);
        QCOMPARE(o.result.stored, o.result.read);
    } else {
        // The line break after the number keeps an expected 6 from matching 60.
        QVERIFY2(o.message.contains(u"\nLine #: %1\n"_s.arg(errorLine)), qPrintable(o.message));
        QVERIFY2(o.message.section(u'\n', 1, 1).contains(reason), qPrintable(o.message));
        QCOMPARE(o.result.stored, 0);
    }
    // One comparison serves both outcomes: a refused file has an empty stored column and must
    // leave "before" alone.
    QCOMPARE(column(*m_db, "Campaign"), stored.isEmpty() ? u"before"_s : u"before|"_s + stored);
    QCOMPARE(m_db->execAndGet("PRAGMA integrity_check").getString(), std::string("ok"));
}

void TestReportReader::declarationsAfterTheFirstLine_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("stored"); // campaign:clicks of the lines stored

    // XML attribute names differ by case, so a row can carry both clicks and CLICKS. Their figures
    // differ (1 and 2 against 7 and 8), which shows the declaration the stored clicks came from.
    const QByteArray lines = "<row campaign=\"a\" date=\"2007-03-05\" clicks=\"1\" CLICKS=\"7\"/>"
                             "<row campaign=\"b\" date=\"2007-03-05\" clicks=\"2\" CLICKS=\"8\"/>";
    const QByteArray required = "<column name=\"campaign\"/><column name=\"date\"/>";
    QTest::newRow("every declaration after the lines")
        << "<r><rows>" + lines + "</rows>" + required + "<column name=\"clicks\"/></r>"
        << u"a:1|b:2"_s;
    QTest::newRow("one required column after the lines")
        << "<r><column name=\"campaign\"/><rows>" + lines +
               "</rows><column name=\"date\"/><column name=\"clicks\"/></r>"
        << u"a:1|b:2"_s;
    QTest::newRow("a column first declared after the lines")
        << "<r>" + required + "<rows>" + lines + "</rows><column name=\"clicks\"/></r>"
        << u"a:1|b:2"_s;
    // Both declarations name the same column apart from case. The last one decides, even for lines
    // already read, so 7 and 8 replace 1 and 2.
    QTest::newRow("a later declaration after the lines wins")
        << "<r>" + required + "<column name=\"clicks\"/><rows>" + lines +
               "</rows><column name=\"CLICKS\"/></r>"
        << u"a:7|b:8"_s;
    QTest::newRow("the same declaration again after the lines")
        << "<r>" + required + "<column name=\"clicks\"/><rows>" + lines +
               "</rows><column name=\"clicks\"/></r>"
        << u"a:1|b:2"_s;
}

void TestReportReader::declarationsAfterTheFirstLine()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, stored);
    const Outcome o = importReport(write(xml), *m_db);
    QCOMPARE(o.message, QString());
    QCOMPARE(o.result.read, 2);
    QCOMPARE(o.result.stored, 2);
    QCOMPARE(column(*m_db, "Campaign || ':' || Clicks"), u"before:0|"_s + stored);
}

void TestReportReader::lateParseErrorStoresNothing_data()
{
    QTest::addColumn<QByteArray>("broken"); // what replaces clicks="1900"
    QTest::addColumn<int>("errorLine");     // line of the file the message names
    QTest::addColumn<int>("errorPosition"); // and the position in that line

    // The line of clicks 1900 is line 1904 of the file; "clicks=" ends at its 44th character.
    QTest::newRow("attribute without quotes") << "clicks=12"_ba << 1904 << 45;
    // The value runs on to the next line, where its first character is a raw "<".
    QTest::newRow("quote left open") << "clicks=\"12"_ba << 1905 << 1;
    // The value's closing quote is character 48 and the blank 49, which puts the "#" at 50.
    QTest::newRow("stray character") << "clicks=\"12\" #"_ba << 1904 << 50;
}

void TestReportReader::lateParseErrorStoresNothing()
{
    QFETCH(QByteArray, broken);
    QFETCH(int, errorLine);
    QFETCH(int, errorPosition);
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += row("c" + QByteArray::number(i % 7), QByteArray::number(i));
    // The campaign must be c3, as 1900 % 7 is 3; with another name replace() would find nothing
    // and the report would import whole.
    lines.replace(row("c3", "1900"), row("c3", "1900").replace("clicks=\"1900\"", broken));
    const Outcome o = importReport(write(report(lines)), *m_db);
    QVERIFY2(o.message.contains(
                 u"\nLine #: %1\nLine Position: %2\n"_s.arg(errorLine).arg(errorPosition)),
             qPrintable(o.message));
    QCOMPARE(o.result.stored, 0);
    QCOMPARE(lineCount(*m_db), 1);
    QCOMPARE(m_db->execAndGet("PRAGMA integrity_check").getString(), std::string("ok"));
}

void TestReportReader::tooLongValueRefusesItsLine_data()
{
    QTest::addColumn<QByteArray>("values"); // the attributes of the middle line
    QTest::addColumn<QString>("reason");

    // Each value of 600 bytes passes the limit of 1000; the two together, 1200, do not.
    const QByteArray long600(600, 'x');
    QTest::newRow("one value too long") << "headline=\"" + QByteArray(1001, 'x') + "\""
                                        << u"the \"headline\" value is longer than 1000 bytes"_s;
    QTest::newRow("a line too long") << "headline=\"" + long600 + "\" desc1=\"" + long600 + "\""
                                     << u"its values together are longer than 1000 bytes"_s;
}

void TestReportReader::tooLongValueRefusesItsLine()
{
    QFETCH(QByteArray, values);
    QFETCH(QString, reason);
    // The engine's limit lowered from 10^9 bytes, so that a test can pass it; the sums of the
    // line before are current, and must stay so under that limit.
    QVERIFY(Rollups::rebuild(*m_db).ok());
    // The limit belongs to this connection, so it acts on the import because that runs on the same
    // handle.
    sqlite3_limit(m_db->getHandle(), SQLITE_LIMIT_LENGTH, 1000);
    const QByteArray xml =
        "<r><column name=\"campaign\"/><column name=\"date\"/><column name=\"headline\"/>"
        "<column name=\"desc1\"/>\n"
        "<row campaign=\"a\" date=\"2007-03-05\" headline=\"" +
        QByteArray(900, 'h') +
        "\"/>\n"
        "<row campaign=\"b\" date=\"2007-03-05\" " +
        values + "/>\n<row campaign=\"c\" date=\"2007-03-05\"/>\n</r>";
    const Outcome o = importReport(write(xml), *m_db);
    // A refused line is not a failed report: the message stays empty and the lines around it are
    // stored.
    QCOMPARE(o.message, QString());
    QCOMPARE(o.result.read, 3);
    QCOMPARE(o.result.stored, 2);
    QCOMPARE(o.result.refused, 1);
    QCOMPARE(o.result.refusedLines.size(), size_t(1));
    QCOMPARE(o.result.refusedLines[0].line, 3);
    QCOMPARE(o.result.refusedLines[0].reason, reason);
    // In SQL, joining a NULL gives NULL, so "c:0" also shows that a headline the report leaves out
    // reads as empty text.
    QCOMPARE(column(*m_db, "Campaign || ':' || length(headline)"), u"before:0|a:900|c:0"_s);
    // The sums took the lines under the same limit.
    QVERIFY(Rollups::current(*m_db));
    // Raised again before verify, so that its own queries do not run under the lowered limit.
    sqlite3_limit(m_db->getHandle(), SQLITE_LIMIT_LENGTH, 1'000'000'000);
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
}

VENTAREL_TEST_MAIN(TestReportReader, QCoreApplication)
#include "tst_reportreader.moc"
