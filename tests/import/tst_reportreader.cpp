#include "ReportGenerator.h"
#include "db/DatabaseFile.h"
#include "import/ReportColumns.h"
#include "import/ReportDocument.h"
#include "import/ReportReader.h"
#include "import/RowImporter.h"
#include "import/RowRegion.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <pugixml.hpp>

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + name;
}

// Every stored value with its type, line by line in the order stored.
QString table(SQLite::Database& db)
{
    SQLite::Statement q(db, "SELECT * FROM tblGoogleDays ORDER BY GoogleDayId");
    QStringList lines;
    while (q.executeStep()) {
        QStringList cells;
        for (int i = 0; i < q.getColumnCount(); ++i)
            cells << QString::number(q.getColumn(i).getType()) + u':' +
                         QString::fromUtf8(q.getColumn(i).getText());
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

QString outcome(const ImportResult& r)
{
    QString text = u"read %1 stored %2 already %3 refused %4 error %5"_s.arg(r.read)
                       .arg(r.stored)
                       .arg(r.alreadyStored)
                       .arg(r.refused)
                       .arg(r.error);
    for (const RefusedLine& l : r.refusedLines)
        text += u"\nline %1: %2"_s.arg(l.line).arg(l.reason);
    return text;
}

// The whole file parsed at once, then walked: the reference for the reader.
ImportResult importWhole(const QString& path, SQLite::Database& db, int64_t* rowCount = nullptr)
{
    pugi::xml_document doc;
    if (Status s = loadReport(doc, path); !s) {
        ImportResult r;
        r.error = s.error;
        return r;
    }
    ReportScan scan;
    scanColumns(doc, scan);
    if (rowCount)
        *rowCount = scan.rowCount;
    return importRows(scan, path, db);
}

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report><table><columns>"
                         "<column name=\"campaign\"/><column name=\"date\"/>"
                         "<column name=\"clicks\"/></columns>\n<rows>\n";
const QByteArray kTail = "</rows></table></report>\n";

QByteArray line(int i, const QByteArray& extra = {})
{
    return "<row campaign=\"c" + QByteArray::number(i % 7) + "\" date=\"2007-03-" +
           QByteArray::number(i % 28 + 1).rightJustified(2, '0') + "\" clicks=\"" +
           QByteArray::number(i) + "\"" + extra + "/>\n";
}

QByteArray lines(int from, int to)
{
    QByteArray text;
    for (int i = from; i < to; ++i)
        text += line(i);
    return text;
}

} // namespace

class TestReportReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rowRegion_data();
    void rowRegion();
    void piecesStoreWhatTheWholeParseStores_data();
    void piecesStoreWhatTheWholeParseStores();
    void valueThatLooksLikeLines();
    void lateParseErrorStoresNothing_data();
    void lateParseErrorStoresNothing();

private:
    QString write(const QByteArray& xml);
    DatabasePtr database(const QString& name);
    QString m_dir;
};

void TestReportReader::init()
{
    m_dir = qEnvironmentVariable("HOME") + u"/work-"_s +
            QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
            QString::number(qHash(QString::fromLatin1(QTest::currentDataTag())));
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

QString TestReportReader::write(const QByteArray& xml)
{
    const QString path = m_dir + u"/report.xml"_s;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        return {};
    return path;
}

DatabasePtr TestReportReader::database(const QString& name)
{
    const QString path = m_dir + u'/' + name;
    if (!createDatabaseFile(path).ok())
        return {};
    return openDatabaseFile(path).take();
}

void TestReportReader::rowRegion_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("rows");

    const QByteArray body = lines(0, 3);
    QTest::newRow("service layout") << kHead + body + kTail << true << 3;
    QTest::newRow("no declaration") << "<r><rows>" + body + "</rows></r>" << true << 3;
    QTest::newRow("UTF-8 byte-order mark") << "\xEF\xBB\xBF" + kHead + body + kTail << true << 3;
    QTest::newRow("utf-8 in small letters")
        << "<?xml version='1.0' encoding='utf-8'?><r>" + body + "</r>" << true << 3;
    QTest::newRow("Latin-1 declaration")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>" + body + "</r>" << false << 0;
    QTest::newRow("UTF-16 byte-order mark") << "\xFF\xFE<\0r\0>\0"_ba << false << 0;
    QTest::newRow("comment before the lines")
        << "<r><!-- <row campaign=\"x\"/> -->" + body + "</r>" << false << 0;
    QTest::newRow("comment among the lines")
        << "<r>" + body + "<!-- x -->" + body + "</r>" << false << 0;
    QTest::newRow("CDATA among the lines")
        << "<r>" + body + "<![CDATA[<row/>]]>" + body + "</r>" << false << 0;
    QTest::newRow("instruction among the lines")
        << "<r>" + body + "<?note x?>" + body + "</r>" << false << 0;
    QTest::newRow("DOCTYPE") << "<!DOCTYPE r><r>" + body + "</r>" << false << 0;
    QTest::newRow("comment after the lines") << "<r>" + body + "</rows><!-- x --></r>" << true << 3;
    QTest::newRow("rows and rowx are not lines")
        << "<r><rows><rowx/>" + body + "<rowy/></rows></r>" << true << 3;
    QTest::newRow("no lines") << kHead + kTail << false << 0;
    QTest::newRow("lines to the end of the file") << kHead + body << false << 0;
}

void TestReportReader::rowRegion()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, found);
    QFETCH(int, rows);
    const std::optional<RowRegion> region = findRowRegion(write(xml));
    QCOMPARE(region.has_value(), found);
    if (!found)
        return;
    QCOMPARE(region->rows, rows);
    QCOMPARE(xml.mid(region->begin, 5), "<row "_ba);
    QVERIFY(xml.mid(region->end, 5) != "<row "_ba);
    QCOMPARE(xml.mid(region->begin, region->end - region->begin).count("<row "), rows);
}

void TestReportReader::piecesStoreWhatTheWholeParseStores_data()
{
    QTest::addColumn<QString>("file"); // a fixture, "GENERATED", or empty for xml
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("streamed"); // read in pieces rather than whole

    QTest::newRow("generated report") << u"GENERATED"_s << QByteArray() << true;
    for (const char* name : {"report-refused-lines.xml", "report-quotes-and-markup.xml",
                             "report-capitalised-column.xml"})
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray() << true;
    QTest::newRow("no lines") << u"report-no-lines.xml"_s << QByteArray() << false;
    QTest::newRow("lines written ROW") << u"report-upper-case-row.xml"_s << QByteArray() << false;
    QTest::newRow("Latin-1 file") << u"report-latin1.xml"_s << QByteArray() << false;
    QTest::newRow("declarations after the lines")
        << QString()
        << "<r><rows>" + lines(0, 40) +
               "</rows><column name=\"campaign\"/><column name=\"date\"/>"
               "<column name=\"clicks\"/></r>"
        << true;
    QTest::newRow("a later declaration wins")
        << QString() << kHead + lines(0, 40) + "</rows><column name=\"CLICKS\"/></table></report>"
        << true;
    QTest::newRow("lines in a second table")
        << QString()
        << kHead + lines(0, 30) + "</rows></table><table><rows>" + lines(20, 60) + kTail << true;
    QTest::newRow("UTF-8 byte-order mark")
        << QString() << "\xEF\xBB\xBF" + kHead + lines(0, 30) + kTail << true;
    QTest::newRow("comment after the lines")
        << QString() << kHead + lines(0, 30) + "</rows><!-- <row/> --></table></report>" << true;
    QTest::newRow("text between lines")
        << QString() << kHead + line(1) + "some text" + line(2) + "&amp;" + line(3) + kTail << true;
    QTest::newRow("comment among the lines")
        << QString()
        << kHead + lines(0, 20) + "<!-- <row campaign=\"x\"/> -->" + lines(20, 40) + kTail << false;
    QTest::newRow("CDATA among the lines")
        << QString() << kHead + lines(0, 20) + "<![CDATA[ x ]]>" + lines(20, 40) + kTail << false;
    QTest::newRow("lines with content")
        << QString()
        << kHead + lines(0, 5) + "<row campaign=\"n\" date=\"2007-03-05\"><x/></row>" +
               lines(5, 10) + kTail
        << false;
    QTest::newRow("raw < in a value, as the parser lets through")
        << QString() << kHead + line(1) + line(2, " kw=\"a<b\"") + line(3) + kTail << false;
}

void TestReportReader::piecesStoreWhatTheWholeParseStores()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, xml);
    QFETCH(bool, streamed);
    QString path;
    if (file == u"GENERATED"_s) {
        ReportShape shape;
        shape.lines = 3000;
        path = m_dir + u"/generated.xml"_s;
        QCOMPARE(generateReport(path, shape).lines, 3000);
    } else {
        path = file.isEmpty() ? write(xml) : fixture(file);
    }
    DatabasePtr reference = database(u"whole.vtr"_s);
    int64_t wholeRowCount = -1;
    const QString expected = outcome(importWhole(path, *reference, &wholeRowCount));
    QVERIFY2(reference->execAndGet("SELECT COUNT(*) FROM tblGoogleDays").getInt64() > 0 ||
                 file == u"report-no-lines.xml"_s || file == u"report-upper-case-row.xml"_s ||
                 file == u"report-capitalised-column.xml"_s,
             qPrintable(expected));

    // Pieces of one line each, of a few lines, and of the usual size.
    for (const int64_t pieceBytes :
         {int64_t(1), int64_t(200), int64_t(4096), ReportReader::kPieceBytes}) {
        DatabasePtr db = database(u"pieces-%1.vtr"_s.arg(pieceBytes));
        pugi::xml_document doc;
        ReportReader reader(doc, pieceBytes);
        QVERIFY(reader.open(path).ok());
        QCOMPARE(reader.streamed(), streamed);
        QCOMPARE(reader.rowCount(), wholeRowCount);
        int64_t lineDoneCalls = 0;
        const ImportResult r = reader.importRows(*db, [&] { ++lineDoneCalls; });
        QCOMPARE(outcome(r), expected);
        QCOMPARE(lineDoneCalls, r.read);
        QCOMPARE(table(*db), table(*reference));
    }
}

void TestReportReader::valueThatLooksLikeLines()
{
    // Not well-formed, but the parser lets a raw "<" in a value through: pieces cut inside the
    // value must not change what is stored.
    const QString path =
        write(kHead + lines(0, 10) + line(10, " kw=\"x/>\n<row y\"") + lines(11, 20) + kTail);
    DatabasePtr reference = database(u"whole.vtr"_s);
    const ImportResult whole = importWhole(path, *reference);
    QCOMPARE(whole.stored, 20);
    for (const int64_t pieceBytes : {int64_t(1), ReportReader::kPieceBytes}) {
        DatabasePtr db = database(u"pieces-%1.vtr"_s.arg(pieceBytes));
        pugi::xml_document doc;
        ReportReader reader(doc, pieceBytes);
        QVERIFY(reader.open(path).ok());
        QVERIFY(reader.streamed());
        int64_t lineDoneCalls = 0;
        const ImportResult r = reader.importRows(*db, [&] { ++lineDoneCalls; });
        QCOMPARE(outcome(r), outcome(whole));
        QCOMPARE(lineDoneCalls, r.read);
        QCOMPARE(table(*db), table(*reference));
    }
}

void TestReportReader::lateParseErrorStoresNothing_data()
{
    QTest::addColumn<QByteArray>("broken"); // what replaces clicks="1900"
    QTest::addColumn<int>("errorLine");     // line of the file the message names

    // The head takes 3 lines of the file, so the line of clicks 1900 is line 1904 of the file.
    QTest::newRow("attribute without quotes") << "clicks=12"_ba << 1904;
    QTest::newRow("quote left open") << "clicks=\"12"_ba << 1905;
    QTest::newRow("stray character") << "clicks=\"12\" #"_ba << 1904;
}

void TestReportReader::lateParseErrorStoresNothing()
{
    QFETCH(QByteArray, broken);
    QFETCH(int, errorLine);
    QByteArray body = lines(0, 2000);
    const QByteArray good = line(1900);
    QByteArray bad = good;
    bad.replace("clicks=\"1900\"", broken);
    body.replace(good, bad);
    const QString path = write(kHead + body + kTail);
    pugi::xml_document whole;
    const Status wholeStatus = loadReport(whole, path);
    QVERIFY(!wholeStatus.ok());
    QVERIFY2(wholeStatus.error.contains(u"\nLine #: %1\n"_s.arg(errorLine)),
             qPrintable(wholeStatus.error));

    for (const int64_t pieceBytes : {int64_t(1), int64_t(4096), ReportReader::kPieceBytes}) {
        DatabasePtr db = database(u"pieces-%1.vtr"_s.arg(pieceBytes));
        insertLine(*db, {{u"Campaign"_s, u"before"_s}, {u"GoogleDate"_s, u"2007-01-01"_s}});
        pugi::xml_document doc;
        ReportReader reader(doc, pieceBytes);
        QVERIFY(reader.open(path).ok());
        QVERIFY(reader.streamed());
        const ImportResult r = reader.importRows(*db);
        QVERIFY(r.unreadable);
        QCOMPARE(r.error, wholeStatus.error);
        QCOMPARE(r.stored, 0);
        QCOMPARE(lineCount(*db), 1);
        QCOMPARE(db->execAndGet("PRAGMA integrity_check").getString(), std::string("ok"));
    }
}

VENTAREL_TEST_MAIN(TestReportReader, QCoreApplication)
#include "tst_reportreader.moc"
