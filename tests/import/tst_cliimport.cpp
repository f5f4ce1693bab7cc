#include "ReportGenerator.h"
#include "db/DatabaseFile.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/WorkFolder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), args);
    Run r;
    if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + name;
}

} // namespace

class TestCliImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void exitStatus_data();
    void exitStatus();
    void reimportStoresNothing();
    void refusesOtherDatabases();
    void progressBarOnlyOnTerminal();
    void killedImportLeavesUsableFile();
    void csvTwinShowsTheFiguresOfItsXml_data();
    void csvTwinShowsTheFiguresOfItsXml();

private:
    QString m_dir;
    QString m_small; // a generated report of 1000 lines
    GeneratedReport m_smallReport;
};

void TestCliImport::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(VENTAREL_CLI)));
    ReportShape shape;
    shape.lines = 1000;
    m_small = qEnvironmentVariable("HOME") + u"/small.xml"_s;
    m_smallReport = generateReport(m_small, shape);
    QCOMPARE(m_smallReport.lines, 1000);
}

void TestCliImport::init()
{
    m_dir = freshWorkFolder();
    QVERIFY(!m_dir.isEmpty());
}

void TestCliImport::exitStatus_data()
{
    QTest::addColumn<QStringList>("args"); // "DB" stands for a database not made yet
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");   // a pattern the standard output matches
    QTest::addColumn<QString>("err");   // a pattern the standard error matches
    QTest::addColumn<qint64>("stored"); // lines in the database afterwards, -1: no database

    const QString small = u"SMALL"_s;
    QTest::newRow("help")
        << QStringList{u"import"_s, u"--help"_s} << 0
        << u"^Usage: ventarel-cli import --db FILE REPORT\\.\\.\\..*CSV.*--db FILE.*--help"_s
        << u"^$"_s << qint64(-1);
    QTest::newRow("no arguments") << QStringList{u"import"_s} << 64 << u"^$"_s
                                  << u"required.*Usage:"_s << qint64(-1);
    QTest::newRow("no database") << QStringList{u"import"_s, small} << 64 << u"^$"_s
                                 << u"'--db FILE' is required.*Usage:"_s << qint64(-1);
    QTest::newRow("no report") << QStringList{u"import"_s, u"--db"_s, u"DB"_s} << 64 << u"^$"_s
                               << u"no report file given"_s << qint64(-1);
    QTest::newRow("unknown option")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, u"--fast"_s, small} << 64 << u"^$"_s
        << u"unknown option '--fast'"_s << qint64(-1);
    QTest::newRow("a report")
        << QStringList{u"import"_s, u"--db=DB"_s, small} << 0
        << u"small.xml: 1000 lines read, STORED stored, ALREADY already stored, 0 "
           u"refused\n$"_s
        << u"^$"_s << qint64(-2);
    QTest::newRow("refused lines")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"report-refused-lines.xml"_s)} << 1
        << u"report-refused-lines.xml: 10 lines read, 3 stored, 0 already stored, 7 refused"_s
        << u"7 of the 10 lines.*Line 14: it has no \"campaign\" value"_s << qint64(3);
    QTest::newRow("parse error") << QStringList{u"import"_s, u"--db"_s, u"DB"_s,
                                                fixture(u"report-truncated.xml"_s)}
                                 << 2 << u"report-truncated.xml: not imported"_s
                                 << u"Your XML Document failed to load"_s << qint64(0);
    QTest::newRow("parse error among the lines")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"report-broken-attribute.xml"_s)}
        << 2
        << u"^[^\n]*report-broken-attribute.xml: not imported, it cannot be read as a report\n$"_s
        << u"Your XML Document failed to load.*\nLine #: 10\nLine Position: 28\n"_s << qint64(0);
    QTest::newRow("missing columns")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"report-capitalised-column.xml"_s)}
        << 2 << u"not imported"_s
        << u"Cannot load the XML file due to missing some report columns."_s << qint64(0);
    QTest::newRow("csv download with refused lines")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"csv/csv-refused-lines.csv"_s)}
        << 1 << u"csv-refused-lines.csv: 6 lines read, 2 stored, 0 already stored, 4 refused\n$"_s
        << u"4 of the 6 lines.*\nLine 5: the \"Impr.\" value \"1O0\" is not a number."_s
        << qint64(2);
    QTest::newRow("csv download over several days without a Day column")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s,
                       fixture(u"csv/csv-no-day-several-days.csv"_s)}
        << 2 << u"csv-no-day-several-days.csv: not imported, the report is refused\n$"_s
        << u"^This report covers several days but has no Day column"_s << qint64(0);
    // Two such lines once made every later sum, stats and import of the file fail.
    QTest::newRow("figures beyond a report line, then a report")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s,
                       fixture(u"report-clicks-overflow-the-sums.xml"_s), small}
        << 1
        << u"report-clicks-overflow-the-sums.xml: 2 lines read, 0 stored, 0 already stored, 2 "
           u"refused\n.*small.xml: 1000 lines read, STORED stored"_s
        << u"2 of the 2 lines.*\nLine 10: the \"clicks\" value \"5000000000000000000\" is "
           u"larger than any figure of a report \\(10\\^15\\)\\."_s
        << qint64(-2);
    QTest::newRow("a good and a broken report")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"report-not-xml.xml"_s), small}
        << 2 << u"report-not-xml.xml: not imported.*\n.*small.xml: 1000 lines read"_s
        << u"names no Campaign and Keyword columns"_s << qint64(-2);
}

void TestCliImport::exitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(qint64, stored);
    // The database goes into a folder that does not exist yet.
    const QString db = m_dir + u"/new/folder/data.vtr"_s;
    for (QString& a : args)
        a.replace(u"DB"_s, db).replace(u"SMALL"_s, m_small);
    out.replace(u"ALREADY"_s, QString::number(1000 - m_smallReport.uniqueLines))
        .replace(u"STORED"_s, QString::number(m_smallReport.uniqueLines));
    const Run r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    const auto dotAll = QRegularExpression::DotMatchesEverythingOption;
    QVERIFY2(QRegularExpression(out, dotAll).match(r.out).hasMatch(), qPrintable(r.out));
    QVERIFY2(QRegularExpression(err, dotAll).match(r.err).hasMatch(), qPrintable(r.err));
    if (stored == -1) {
        QVERIFY(!QFile::exists(db));
        return;
    }
    auto opened = openDatabaseFile(db);
    QVERIFY2(opened.ok(), qPrintable(opened.error()));
    QCOMPARE(lineCount(*opened.value()), stored == -2 ? m_smallReport.uniqueLines : stored);
}

void TestCliImport::reimportStoresNothing()
{
    const QString db = m_dir + u"/data.vtr"_s;
    QCOMPARE(runCli({u"import"_s, u"--db"_s, db, m_small}).exitCode, 0);
    const Run again = runCli({u"import"_s, u"--db"_s, db, m_small});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, u"%1: 1000 lines read, 0 stored, 1000 already stored, 0 refused\n"_s.arg(
                            QDir::toNativeSeparators(m_small)));
    QCOMPARE(lineCount(*openDatabaseFile(db).take()), m_smallReport.uniqueLines);
}

void TestCliImport::refusesOtherDatabases()
{
    const QString other = m_dir + u"/other.vtr"_s;
    {
        SQLite::Database db(other.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE t (x)");
    }
    const Run r = runCli({u"import"_s, u"--db"_s, other, m_small});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(u"It is not a Ventarel database."_s), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

void TestCliImport::progressBarOnlyOnTerminal()
{
    int master = -1, slave = -1;
    QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    QProcess p;
    // Standard error goes to the terminal; standard output stays a pipe.
    p.setChildProcessModifier([slave] { dup2(slave, STDERR_FILENO); });
    p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, m_dir + u"/data.vtr"_s,
                                           fixture(u"report-quotes-and-markup.xml"_s)});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    // The terminal hands its output over in parts, some after the process has ended.
    QByteArray terminal;
    fcntl(master, F_SETFL, O_NONBLOCK);
    QElapsedTimer waited;
    waited.start();
    while (!terminal.endsWith("\r\033[K") && waited.elapsed() < 5000) {
        char part[4096];
        const ssize_t n = read(master, part, sizeof part);
        if (n > 0)
            terminal.append(part, n);
        else
            QThread::msleep(10);
    }
    close(slave);
    close(master);
    QVERIFY(!terminal.isEmpty());
    QVERIFY2(terminal.contains("100% [########################################] "
                               "report-quotes-and-markup.xml"),
             terminal.constData());
    QVERIFY(terminal.endsWith("\r\033[K"));
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput())
                .endsWith(u": 1 lines read, 1 stored, 0 already stored, 0 refused\n"_s));
}

namespace {

// Every stored value of every line, in the order stored.
QString tableText(SQLite::Database& db)
{
    SQLite::Statement q(db, "SELECT * FROM tblGoogleDays ORDER BY GoogleDayId");
    QStringList lines;
    while (q.executeStep()) {
        QStringList cells;
        for (int i = 0; i < q.getColumnCount(); ++i)
            cells << QString::fromUtf8(q.getColumn(i).getText());
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

} // namespace

void TestCliImport::killedImportLeavesUsableFile()
{
    ReportShape shape;
    shape.lines = 20'000;
    shape.firstYear = 2010; // none of its lines is one of the earlier ones
    const QString report = m_dir + u"/large.xml"_s;
    const GeneratedReport g = generateReport(report, shape);
    QCOMPARE(g.lines, shape.lines);
    // The earlier lines: another year's report, imported before.
    const QString earlierDb = m_dir + u"/earlier.vtr"_s;
    QVERIFY(createDatabaseFile(earlierDb).ok());
    QCOMPARE(runCli({u"import"_s, u"--db"_s, earlierDb, m_small}).exitCode, 0);
    const QString earlier = tableText(*openDatabaseFile(earlierDb).take());
    const qint64 earlierLines = m_smallReport.uniqueLines;
    QVERIFY(earlierLines > 0);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Timed as the killed runs go: into a copy of the earlier file, whose creation and first
    // check would otherwise lengthen the measure and put most moments after the end.
    const QString timed = m_dir + u"/timed.vtr"_s;
    QVERIFY(QFile::copy(earlierDb, timed));
    QElapsedTimer whole;
    whole.start();
    QCOMPARE(runCli({u"import"_s, u"--db"_s, timed, report}).exitCode, 0);
    const qint64 importMs = std::max<qint64>(whole.elapsed(), 10);

    // Moment 0: as soon as the journal shows that lines are being written; then random moments
    // from the start of the process to a little after a whole import takes.
    const int moments = 36;
    int killed = 0;
    for (int moment = 0; moment < moments; ++moment) {
        const QString db = m_dir + u"/data.vtr"_s;
        QFile::remove(db);
        QFile::remove(db + u"-journal"_s);
        QVERIFY(QFile::copy(earlierDb, db));
        const qint64 killAfterUs = moment == 0 ? -1 : random.bounded(importMs * 1100);
        const QString where =
            u"moment %1 (%2 us, seed %3)"_s.arg(moment).arg(killAfterUs).arg(seed);

        QProcess p;
        p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, report});
        QVERIFY(p.waitForStarted());
        if (moment == 0) {
            while (!QFile::exists(db + u"-journal"_s) && p.state() == QProcess::Running)
                QThread::usleep(200);
        } else {
            QThread::usleep(static_cast<unsigned long>(killAfterUs));
        }
        p.kill();
        if (p.state() != QProcess::NotRunning)
            QVERIFY(p.waitForFinished());
        killed += p.exitStatus() == QProcess::CrashExit ? 1 : 0;

        {
            auto opened = openDatabaseFile(db);
            QVERIFY2(opened.ok(), qPrintable(where + u": "_s + opened.error()));
            SQLite::Database& d = *opened.value();
            QVERIFY2(d.execAndGet("PRAGMA integrity_check").getString() == "ok", qPrintable(where));
            // One transaction: the report is stored whole or not at all.
            const qint64 lines = lineCount(d);
            QVERIFY2(lines == earlierLines || lines == earlierLines + g.uniqueLines,
                     qPrintable(where + u": %1 lines"_s.arg(lines)));
            QVERIFY2(tableText(d).startsWith(earlier), qPrintable(where));
        }
        const Run again = runCli({u"import"_s, u"--db"_s, db, report});
        QVERIFY2(again.exitCode == 0, qPrintable(where + u": "_s + again.err));
        auto opened = openDatabaseFile(db);
        QVERIFY(opened.ok());
        QVERIFY2(lineCount(*opened.value()) == earlierLines + g.uniqueLines, qPrintable(where));
        QVERIFY2(opened.value()->execAndGet("PRAGMA integrity_check").getString() == "ok",
                 qPrintable(where));
    }
    // Most moments fall before the import's end, or the test would prove little.
    QVERIFY2(killed >= moments / 2, qPrintable(u"%1 of %2 killed"_s.arg(killed).arg(moments)));
}

void TestCliImport::csvTwinShowsTheFiguresOfItsXml_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("utf-8 with commas") << int(ReportLayout::CsvUtf8);
    QTest::newRow("utf-16 with tabs") << int(ReportLayout::CsvUtf16);
}

void TestCliImport::csvTwinShowsTheFiguresOfItsXml()
{
    QFETCH(int, layout);
    ReportShape shape;
    shape.lines = 3000; // several pieces of the reader, over five days
    shape.campaigns = 4;
    shape.adgroups = 5;
    shape.keywords = 10;
    const QString xml = m_dir + u"/twin.xml"_s, csv = m_dir + u"/twin.csv"_s;
    const GeneratedReport x = generateReport(xml, shape);
    const GeneratedReport c = generateReport(csv, shape, ReportLayout(layout));
    QCOMPARE(c.lines, x.uniqueLines);
    const QString xmlDb = m_dir + u"/xml.vtr"_s, csvDb = m_dir + u"/csv.vtr"_s;
    QCOMPARE(runCli({u"import"_s, u"--db"_s, xmlDb, xml}).exitCode, 0);
    const Run imported = runCli({u"import"_s, u"--db"_s, csvDb, csv});
    QCOMPARE(imported.exitCode, 0);
    QVERIFY2(imported.out.contains(
                 u"%1 stored, 0 already stored, 0 refused, currency EUR"_s.arg(x.uniqueLines)),
             qPrintable(imported.out));

    const QList<QStringList> views = {
        {u"stats"_s, u"--range"_s, u"all"_s},
        {u"stats"_s, u"--campaign"_s, u"Müller's Schuhe"_s, u"--range"_s, u"all"_s},
        {u"stats"_s, u"--campaign"_s, u"Müller's Schuhe"_s, u"--adgroup"_s, u"group 0-0"_s,
         u"--network"_s, u"search"_s, u"--range"_s, u"all"_s},
        {u"stats"_s, u"--campaign"_s, u"Müller's Schuhe"_s, u"--adgroup"_s, u"group 0-4"_s,
         u"--network"_s, u"content"_s, u"--range"_s, u"all"_s},
        {u"chart"_s, u"--range"_s, u"all"_s, u"--metric"_s, u"Costs"_s, u"--group"_s, u"days"_s},
        {u"chart"_s, u"--range"_s, u"all"_s, u"--metric"_s, u"Position"_s, u"--group"_s, u"days"_s},
    };
    for (const QStringList& view : views) {
        const Run fromXml = runCli(QStringList(view) << u"--db"_s << xmlDb);
        const Run fromCsv = runCli(QStringList(view) << u"--db"_s << csvDb);
        QCOMPARE(fromXml.exitCode, 0);
        QVERIFY2(fromXml.out.count(u'\n') > 3, qPrintable(fromXml.out));
        QCOMPARE(fromCsv.out, fromXml.out);
    }
}

VENTAREL_TEST_MAIN(TestCliImport, QCoreApplication)
#include "tst_cliimport.moc"
