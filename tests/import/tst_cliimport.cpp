/*
 * Runs the command-line program as a process of its own and judges each import by its exit status,
 * its two output streams and the database it leaves. initTestCase() generates one report that many
 * tests share, and init() gives every test and data row its own start in a work folder. Plain runs
 * go through runCli(); tests that need a terminal, a pipe or a kill at some moment drive QProcess
 * themselves. The kill tests take the appearance of SQLite's journal file as the sign that writing
 * has begun.
 */
#include "core/db/CleanClose.h"
#include "core/db/DatabaseFile.h"
#include "support/DamagedCopy.h"
#include "support/ReportGenerator.h"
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
#include <limits>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    // Stays -1 when the program did not start, ran too long or was ended by a signal. No program
    // can exit with -1 here, so such a run fails every comparison with an expected status.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to two minutes for the program to end. Both streams are gathered while it waits, so a
// long output cannot fill a pipe and stall the program. On a run that did not end normally both
// texts stay empty.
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
    void namedCampaignHoldsTheLines();
    void refusesOtherDatabases();
    void progressBarOnlyOnTerminal();
    void killedImportLeavesUsableFile_data();
    void killedImportLeavesUsableFile();
    void killedImportIsCheckedOnNextOpen();
    void reportFromAPipe_data();
    void reportFromAPipe();
    void interruptedPipeLeavesNothing();
    void inMemoryDatabaseRefused();
    void csvTwinShowsTheFiguresOfItsXml_data();
    void csvTwinShowsTheFiguresOfItsXml();

private:
    QString m_dir;
    QString m_small; // a generated report of 1000 lines
    // The report repeats some of its lines: a first import stores uniqueLines of them and counts
    // the others as already stored.
    GeneratedReport m_smallReport;
};

void TestCliImport::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(VENTAREL_CLI)));
    ReportShape shape;
    shape.lines = 1000;
    // Kept outside m_dir, which init() sets anew for each test: the report is made once and read
    // by many of them.
    m_small = qEnvironmentVariable("HOME") + u"/small.xml"_s;
    m_smallReport = generateReport(m_small, shape);
    QCOMPARE(m_smallReport.lines, 1000);
}

void TestCliImport::init()
{
    m_dir = freshWorkFolder();
    QVERIFY(!m_dir.isEmpty());
}

// The arguments and patterns hold words that exitStatus() replaces: DB and SMALL by paths, STORED
// and ALREADY by the counts of the small report. In "stored", -2 stands for that report's unique
// lines. The rows expect status 0 when every line was taken, 1 when some were refused, 2 when a
// report was not imported at all and 64 when the arguments are wrong.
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
        << u"^Usage: ventarel-cli import --db FILE \\[--period FIRST\\.\\.LAST\\] "
           u"\\[--campaign NAME \\[--adgroup NAME\\]\\]\n +REPORT\\.\\.\\..*CSV.*--db FILE.*"
           u"--period FIRST\\.\\.LAST.*--campaign NAME.*--adgroup NAME.*--help"_s
        << u"^$"_s << qint64(-1);
    QTest::newRow("no arguments") << QStringList{u"import"_s} << 64 << u"^$"_s
                                  << u"required.*Usage:"_s << qint64(-1);
    // A report that cannot be opened is found out only after the database has been made, so the
    // file exists and holds no lines: 0 here, not -1.
    QTest::newRow("a report that is not there")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"csv/not-there.csv"_s)} << 2
        << u"not-there.csv: not imported, it cannot be read as a report\n$"_s
        << u"^[^\n]*not-there\\.csv: no such file\n\n$"_s << qint64(0);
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
    // Refused lines do not hold back the others: 10 read = 3 stored + 0 already stored + 7
    // refused, and the status is 1 rather than 2.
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
    // The summary counts one line stored, yet 0 is expected in the database: a line covering
    // several days goes to the table of periods, which lineCount() leaves out.
    QTest::newRow("csv download over several days without a Day column")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s,
                       fixture(u"csv/csv-no-day-several-days.csv"_s)}
        << 0
        << u"csv-no-day-several-days.csv: 1 lines read, 1 stored, 0 already stored, 0 refused, "
           u"stored as a report without days \\(31 Mar – 27 Apr 2026\\)\n$"_s
        << u"^$"_s << qint64(0);
    QTest::newRow("csv download without a Day column or a period")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"csv/csv-no-day-no-period.csv"_s)}
        << 2 << u"csv-no-day-no-period.csv: not imported, the report is refused\n$"_s
        << u"has no Day column and names its days neither in a date line, nor in its title or file "
           u"name"_s
        << qint64(0);
    QTest::newRow("csv without a Campaign column")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s,
                       fixture(u"csv/csv-no-campaign-column.csv"_s)}
        << 2 << u"csv-no-campaign-column.csv: not imported, the report is refused\n$"_s
        << u"^[^\n]*csv-no-campaign-column.csv has no Campaign column \\(it was downloaded from "
           u"inside one campaign\\): name the campaign with --campaign NAME\\.\n\n$"_s
        << qint64(0);
    // This report lacks both columns, so naming the campaign alone only moves the refusal on to
    // the ad group.
    QTest::newRow("csv without Campaign and Ad group columns, the campaign named")
        << QStringList{u"import"_s,     u"--db"_s,    u"DB"_s,
                       u"--campaign"_s, u"Flowers"_s, fixture(u"csv/csv-title-date-2016.csv"_s)}
        << 2 << u"csv-title-date-2016.csv: not imported, the report is refused\n$"_s
        << u"^[^\n]*csv-title-date-2016.csv has no Ad group column \\(it was downloaded from "
           u"inside one ad group\\): name the ad group with --adgroup NAME\\.\n\n$"_s
        << qint64(0);
    QTest::newRow("csv without Campaign and Ad group columns, both named")
        << QStringList{u"import"_s,
                       u"--db"_s,
                       u"DB"_s,
                       u"--campaign"_s,
                       u"Flowers"_s,
                       u"--adgroup=Cairns"_s,
                       fixture(u"csv/csv-title-date-2016.csv"_s)}
        << 0 << u"csv-title-date-2016.csv: 2 lines read, 2 stored, 0 already stored, 0 refused\n$"_s
        << u"^$"_s << qint64(2);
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
    // A report that is refused does not stop the ones after it, and the status tells the worst
    // outcome, 2, not that of the last report.
    QTest::newRow("a good and a broken report")
        << QStringList{u"import"_s, u"--db"_s, u"DB"_s, fixture(u"report-not-xml.xml"_s), small}
        << 2 << u"report-not-xml.xml: not imported.*\n.*small.xml: 1000 lines read"_s
        << u"report-not-xml.xml is a campaign report: Ventarel reads keyword reports."_s
        << qint64(-2);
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
    // The replacement respects case, so "--db=DB" becomes "--db=" and the path, with the option's
    // name left alone. It also works inside a longer argument, so a new row must not have DB or
    // SMALL in a file name.
    for (QString& a : args)
        a.replace(u"DB"_s, db).replace(u"SMALL"_s, m_small);
    // If 990 of the 1000 lines were unique, the pattern would ask for 990 stored and 10 already
    // stored.
    out.replace(u"ALREADY"_s, QString::number(1000 - m_smallReport.uniqueLines))
        .replace(u"STORED"_s, QString::number(m_smallReport.uniqueLines));
    const Run r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    // Lets ".*" run across line breaks, which patterns such as "required.*Usage:" count on. "^"
    // and "$" still stand for the ends of the whole output, so "^$" means that nothing was
    // written.
    const auto dotAll = QRegularExpression::DotMatchesEverythingOption;
    QVERIFY2(QRegularExpression(out, dotAll).match(r.out).hasMatch(), qPrintable(r.out));
    QVERIFY2(QRegularExpression(err, dotAll).match(r.err).hasMatch(), qPrintable(r.err));
    // Wrong arguments have to be noticed before anything is made on the disk.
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
    // Lines repeated within the report are already stored as well this time, so all 1000 count as
    // such and not just the unique ones.
    QCOMPARE(again.out, u"%1: 1000 lines read, 0 stored, 1000 already stored, 0 refused\n"_s.arg(
                            QDir::toNativeSeparators(m_small)));
    QCOMPARE(lineCount(*openDatabaseFile(db).take()), m_smallReport.uniqueLines);
}

void TestCliImport::namedCampaignHoldsTheLines()
{
    const QString db = m_dir + u"/data.vtr"_s;
    const QString report = fixture(u"csv/csv-title-date-2016.csv"_s);
    const QStringList args{u"import"_s,  u"--db"_s,      db,          u"--campaign"_s,
                           u"Flowers"_s, u"--adgroup"_s, u"Cairns"_s, report};
    QCOMPARE(runCli(args).exitCode, 0);
    // The named campaign holds the report's figures: 6 + 9 impressions, 2 + 1 clicks, 1.22 + 0.50.
    const QString sql = u"SELECT Campaign || '|' || Adgroup || '|' || sum(Impressions) || '|' || "
                        u"sum(Clicks) || '|' || sum(cost) FROM tblGoogleDays GROUP BY Campaign"_s;
    // Opens the file for each call and closes it on return, so no connection of the test is open
    // while the program imports again.
    const auto text = [&] {
        auto opened = openDatabaseFile(db);
        SQLite::Statement st(*opened.value(), sql.toStdString());
        return st.executeStep() ? QString::fromUtf8(st.getColumn(0).getText()) : QString();
    };
    // The cost is held in millionths: 1.22 + 0.50 = 1.72 becomes 1720000.
    QCOMPARE(text(), u"Flowers|Cairns|15|3|1720000"_s);
    // Importing again stores nothing new.
    const Run again = runCli(args);
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains(u"2 lines read, 0 stored, 2 already stored"_s),
             qPrintable(again.out));
    QCOMPARE(text(), u"Flowers|Cairns|15|3|1720000"_s);
}

void TestCliImport::refusesOtherDatabases()
{
    const QString other = m_dir + u"/other.vtr"_s;
    {
        // The inner block closes this connection before the program opens the file.
        SQLite::Database db(other.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE t (x)");
    }
    const Run r = runCli({u"import"_s, u"--db"_s, other, m_small});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(u"It is not a Ventarel database."_s), qPrintable(r.err));
    // The database is refused before any report is looked at, so there is no summary line, unlike
    // the "not imported" line a refused report gets.
    QCOMPARE(r.out, QString());
}

void TestCliImport::progressBarOnlyOnTerminal()
{
    int master = -1, slave = -1;
    // The child gets the slave end as its standard error and so finds a terminal there, while the
    // test reads from the master end what was written to it.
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
    // The test itself still holds the slave end open, so a blocking read would wait for ever once
    // the output is used up.
    fcntl(master, F_SETFL, O_NONBLOCK);
    QElapsedTimer waited;
    waited.start();
    // A carriage return and "erase to the end of the line" are the last thing the bar writes, so
    // they show that all of it has arrived. The five seconds bound the wait if they never come.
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
    // What is read here are the bytes sent, not the screen, so the full bar is still found
    // although it was wiped afterwards.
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

void TestCliImport::killedImportLeavesUsableFile_data()
{
    QTest::addColumn<bool>("earlierLines");
    // A file without lines takes the report with its identity index away until the end.
    QTest::newRow("into a file without lines") << false;
    QTest::newRow("into a file with lines") << true;
}

// Kills an import of 20,000 lines at 36 moments, each in a fresh copy of the same earlier
// database. After each kill the file has to open, pass SQLite's integrity check and hold either
// the whole report or none of it, with the earlier lines untouched. A second import must then
// complete it.
void TestCliImport::killedImportLeavesUsableFile()
{
    QFETCH(bool, earlierLines);
    ReportShape shape;
    shape.lines = 20'000;
    shape.firstYear = 2010; // none of its lines is one of the earlier ones
    const QString report = m_dir + u"/large.xml"_s;
    const GeneratedReport g = generateReport(report, shape);
    QCOMPARE(g.lines, shape.lines);
    // The earlier lines: another year's report, imported before.
    const QString earlierDb = m_dir + (earlierLines ? u"/earlier.vtr"_s : u"/without-lines.vtr"_s);
    QVERIFY(createDatabaseFile(earlierDb).ok());
    if (earlierLines)
        QCOMPARE(runCli({u"import"_s, u"--db"_s, earlierDb, m_small}).exitCode, 0);
    // Lines are appended, so after every kill the table's text has to begin with this one.
    const QString earlier = tableText(*openDatabaseFile(earlierDb).take());
    const qint64 before = earlierLines ? m_smallReport.uniqueLines : 0;

    // The seed is part of every failure message, so that the random moments of a failed run can be
    // drawn again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Timed as the killed runs go: into a copy of the earlier file, whose creation and first
    // check would otherwise lengthen the measure and put most moments after the end.
    // The shortest of three, so that a busy machine during one of them does not put most
    // moments after the end.
    qint64 importMs = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3; ++run) {
        const QString timed = m_dir + u"/timed-%1.vtr"_s.arg(run);
        QVERIFY(QFile::copy(earlierDb, timed));
        QElapsedTimer whole;
        whole.start();
        QCOMPARE(runCli({u"import"_s, u"--db"_s, timed, report}).exitCode, 0);
        // At least 10 ms, so that the range the moments are drawn from is never empty.
        importMs = std::min(importMs, std::max<qint64>(whole.elapsed(), 10));
    }

    // Moment 0: as soon as the journal shows that lines are being written; then random moments
    // from the start of the process to a little after a whole import takes.
    const int moments = 36;
    // Counts the runs that a kill really cut short; at the end at least 18 of the 36 are required.
    int killed = 0;
    for (int moment = 0; moment < moments; ++moment) {
        const QString db = m_dir + u"/data.vtr"_s;
        QFile::remove(db);
        // A journal left from the moment before would be played back into the new copy by SQLite
        // and spoil it.
        QFile::remove(db + u"-journal"_s);
        QVERIFY(QFile::copy(earlierDb, db));
        // importMs is in milliseconds and the wait in microseconds, so the factor 1100 reaches a
        // tenth past the whole import: 500 ms gives waits below 550,000 us. Moment 0 watches for
        // the journal instead and has no wait of its own.
        qint64 killAfterUs = moment == 0 ? -1 : random.bounded(importMs * 1100);
        QString where;
        // A run that ends before its moment (the machine got faster than when timed) is run
        // again with half the wait, twice at most: an import that ended proves little.
        for (int attempt = 0; attempt < 3; ++attempt, killAfterUs /= 2) {
            where = u"moment %1 (%2 us, seed %3)"_s.arg(moment).arg(killAfterUs).arg(seed);
            QProcess p;
            p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, report});
            QVERIFY(p.waitForStarted());
            if (moment == 0) {
                // Also ends when the program does, as the journal may come and go between two
                // looks.
                while (!QFile::exists(db + u"-journal"_s) && p.state() == QProcess::Running)
                    QThread::usleep(200);
            } else {
                QThread::usleep(static_cast<unsigned long>(killAfterUs));
            }
            // kill() sends SIGKILL, which the program cannot catch, so nothing of its own tidies
            // up; the file has to recover by what is already on the disk.
            p.kill();
            if (p.state() != QProcess::NotRunning)
                QVERIFY(p.waitForFinished());
            // CrashExit means that a signal ended the process. NormalExit means the import was
            // over before the kill came.
            if (p.exitStatus() == QProcess::CrashExit) {
                ++killed;
                break;
            }
            // Moment 0 has no wait to halve, so a run that ended first is taken as it is and still
            // goes through the checks below.
            if (moment == 0)
                break;
            // Start again from the earlier lines alone.
            QVERIFY(QFile::remove(db));
            QFile::remove(db + u"-journal"_s);
            QVERIFY(QFile::copy(earlierDb, db));
        }

        {
            // The first open after the kill: SQLite finds a journal left behind and rolls the
            // unfinished transaction back before anything is read.
            auto opened = openDatabaseFile(db);
            QVERIFY2(opened.ok(), qPrintable(where + u": "_s + opened.error()));
            SQLite::Database& d = *opened.value();
            QVERIFY2(d.execAndGet("PRAGMA integrity_check").getString() == "ok", qPrintable(where));
            // The identity index, away while lines were appended, is there whatever the moment.
            QVERIFY2(d.execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                  "'ixGoogleDaysIdentity'")
                             .getInt() == 1,
                     qPrintable(where));
            // One transaction: the report is stored whole or not at all.
            const qint64 lines = lineCount(d);
            QVERIFY2(lines == before || lines == before + g.uniqueLines,
                     qPrintable(where + u": %1 lines"_s.arg(lines)));
            QVERIFY2(tableText(d).startsWith(earlier), qPrintable(where));
        }
        // Has to work from either state: it stores the whole report if the killed run left nothing
        // and finds every line already stored if that run had committed. Both end with the same
        // count.
        const Run again = runCli({u"import"_s, u"--db"_s, db, report});
        QVERIFY2(again.exitCode == 0, qPrintable(where + u": "_s + again.err));
        auto opened = openDatabaseFile(db);
        QVERIFY(opened.ok());
        QVERIFY2(lineCount(*opened.value()) == before + g.uniqueLines, qPrintable(where));
        QVERIFY2(opened.value()->execAndGet("PRAGMA integrity_check").getString() == "ok",
                 qPrintable(where));
    }
    // Most moments fall before the import's end, or the test would prove little.
    QVERIFY2(killed >= moments / 2, qPrintable(u"%1 of %2 killed"_s.arg(killed).arg(moments)));
}

// A modification time set back, so that the file matches its clean-close record again but for
// the record itself.
bool setModified(const QString& file, int64_t ns)
{
    // The first entry, the access time, is left as it is. The second splits the nanoseconds into
    // seconds and a rest: 1,500,000,000 becomes 1 s and 500,000,000 ns.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
}

// Shows that an import cut short costs the file its clean-close record, and that the next open
// therefore checks it in full. After the kill the test makes the file look unchanged in size,
// change counter and time, but damages an index. Only a full check can find that damage.
void TestCliImport::killedImportIsCheckedOnNextOpen()
{
    const QString db = m_dir + u"/data.vtr"_s;
    const QString oneLine = fixture(u"csv/csv-usd.csv"_s);
    QCOMPARE(runCli({u"import"_s, u"--db"_s, db, oneLine}).exitCode, 0);
    QVERIFY(CleanClose::matches(db));
    // The state after a run that ended properly, kept to compare with and to set the time back to.
    const auto clean = CleanClose::markOf(db);
    QVERIFY(clean);

    ReportShape shape;
    shape.lines = 20'000;
    const QString report = m_dir + u"/large.xml"_s;
    generateReport(report, shape);
    bool killed = false;
    // The import may finish between the journal's appearance and the kill, so it is tried up to 20
    // times until a kill comes in time.
    for (int attempt = 0; attempt < 20 && !killed; ++attempt) {
        QProcess p;
        p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, report});
        QVERIFY(p.waitForStarted());
        while (!QFile::exists(db + u"-journal"_s) && p.state() == QProcess::Running)
            QThread::usleep(200);
        p.kill();
        if (p.state() != QProcess::NotRunning)
            QVERIFY(p.waitForFinished());
        killed = p.exitStatus() == QProcess::CrashExit;
        if (!killed) { // it ended first: start again from the one line
            QVERIFY(QFile::remove(db));
            QCOMPARE(runCli({u"import"_s, u"--db"_s, db, oneLine}).exitCode, 0);
        }
    }
    QVERIFY(killed);
    // Any journal is played back, the file is as it was before the import, and with its time set
    // back only the record's removal before the first write tells that the import did not end.
    {
        SQLite::Database rollBack(db.toStdString(), SQLite::OPEN_READWRITE);
        QCOMPARE(rollBack.execAndGet("SELECT COUNT(*) FROM tblGoogleDays").getInt64(), 1);
    }
    // Has to follow the rollback above and come before setModified(), since writing to the file
    // moves its modification time.
    QVERIFY(changeIndexText(db, "ixGoogleDaysIdentity", "Boots"));
    QVERIFY(setModified(db, clean->modifiedNs));
    auto now = CleanClose::markOf(db);
    QVERIFY(now);
    // Together with the time set back, these two show that the file itself looks as it did after
    // the clean close. That matches() says no can then only be due to the missing record.
    QCOMPARE(now->changeCounter, clean->changeCounter);
    QCOMPARE(now->size, clean->size);
    QVERIFY(!CleanClose::matches(db));

    // The one line is in the table already, so without the check this import would have nothing to
    // store and could pass over the damage.
    const Run again = runCli({u"import"_s, u"--db"_s, db, oneLine});
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains(u"is damaged: row 1 missing from index ixGoogleDaysIdentity"_s),
             qPrintable(again.err));
    SQLite::Database d(db.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(d.execAndGet("SELECT COUNT(*) FROM tblGoogleDays").getInt64(), 1);
}

// Three ways to give a report that can be read only once: standard input, a pipe whose writer is
// ready first, and a pipe the program opens before any writer. Each fixture leaves 3 lines stored.
void TestCliImport::reportFromAPipe_data()
{
    QTest::addColumn<QString>("via"); // "stdin", "fifo" or "fifo waiting for its writer"
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("shown"); // the name the summary gives, REPORT for the pipe's path
    QTest::addColumn<int>("stored");
    QTest::newRow("standard input as -, xml")
        << u"stdin"_s << u"report-refused-lines.xml"_s << u"-"_s << 3;
    QTest::newRow("standard input as -, csv")
        << u"stdin"_s << u"csv/csv-device-segments.csv"_s << u"-"_s << 3;
    QTest::newRow("a named pipe, csv: looked at twice, read once")
        << u"fifo"_s << u"csv/csv-device-segments.csv"_s << u"REPORT"_s << 3;
    QTest::newRow("a named pipe whose writer comes later, xml")
        << u"fifo waiting for its writer"_s << u"report-refused-lines.xml"_s << u"REPORT"_s << 3;
}

void TestCliImport::reportFromAPipe()
{
    QFETCH(QString, via);
    QFETCH(QString, report);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFile source(fixture(report));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString db = m_dir + u"/data.vtr"_s;
    const QString fifo = m_dir + u"/report-pipe"_s;
    // The program gets a temporary folder of its own through TMPDIR, so whatever it leaves behind
    // can be told from the files of other programs.
    const QString temp = m_dir + u"/tmp"_s;
    QVERIFY(QDir().mkpath(temp));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TMPDIR"_s, temp);
    p.setProcessEnvironment(env);
    std::unique_ptr<QThread> writer;
    if (via == u"stdin"_s) {
        p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, u"-"_s});
        QVERIFY(p.waitForStarted());
        p.write(bytes);
        // Closing the channel gives the program its end of file; without it the program would go
        // on waiting for more of the report.
        p.closeWriteChannel();
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Decides who comes first. When late, the program starts and waits at the pipe, and the
        // writer tries again every half millisecond until its open succeeds. Otherwise the writer
        // starts first and its blocking open waits for the program.
        const bool late = via != u"fifo"_s;
        if (late)
            p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, fifo});
        // The writer opens the pipe as a shell's redirection would; with the reader waiting,
        // a non-blocking open succeeds only once the reader is there.
        writer.reset(QThread::create([fifo, bytes, late] {
            const QByteArray name = QFile::encodeName(fifo);
            int fd = -1;
            while (late && (fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK)) < 0)
                QThread::usleep(500);
            if (!late)
                fd = ::open(name.constData(), O_WRONLY);
            ::fcntl(fd, F_SETFL, 0);
            // The descriptor blocks again by now, so a full pipe makes write() wait for the reader
            // instead of failing. A write may take only part of the bytes; the next one goes on
            // from there.
            for (qsizetype at = 0; at < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
                if (n <= 0)
                    break;
                at += n;
            }
            ::close(fd);
        }));
        writer->start();
        if (!late)
            p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, fifo});
    }
    QVERIFY(p.waitForFinished(60'000));
    if (writer)
        QVERIFY(writer->wait(10'000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Status 1 is fine here, as one of the fixtures has refused lines; 2 would mean that the
    // report was not imported.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() <= 1, qPrintable(err));
    shown.replace(u"REPORT"_s, fifo);
    QVERIFY2(out.startsWith(shown + u": "_s), qPrintable(out));
    // The space before the number keeps 13 from passing for 3.
    QVERIFY2(out.contains(u" %1 stored,"_s.arg(stored)), qPrintable(out));
    // A message names the report as given, never its copy.
    QVERIFY2(!err.contains(temp), qPrintable(err));
    auto opened = openDatabaseFile(db);
    QVERIFY(opened.ok());
    QCOMPARE(lineCount(*opened.value()), stored);
    // The copy is gone with the import.
    QCOMPARE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Stops the program with Ctrl+C's signal while it waits for the rest of a report from a pipe, and
// checks that neither its temporary copy nor any line stays behind.
void TestCliImport::interruptedPipeLeavesNothing()
{
    const QString db = m_dir + u"/data.vtr"_s;
    const QString fifo = m_dir + u"/report-pipe"_s;
    const QString temp = m_dir + u"/tmp"_s;
    QVERIFY(QDir().mkpath(temp));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TMPDIR"_s, temp);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, fifo});
    QVERIFY(p.waitForStarted());
    // A writer that starts the report and then stalls, as a slow producer does.
    int fd = -1;
    // Opening fails until the program has the pipe open for reading. The loop ends as well if the
    // program does, so the test fails instead of hanging.
    while ((fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK)) < 0 &&
           p.state() == QProcess::Running)
        QThread::usleep(500);
    QVERIFY(fd >= 0);
    const QByteArray start = "Search keyword report\n\"April 1, 2026\"\n";
    QCOMPARE(::write(fd, start.constData(), size_t(start.size())), ssize_t(start.size()));
    // Once the copy holds what was written, Ctrl+C.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The copy lies in a folder of its own under the pipe's name. Once it is as long as
            // what was written, the program has read all there is and is waiting for more.
            const QFileInfoList copies = QDir(temp).entryInfoList(
                {u"ventarel-report-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
            return !copies.isEmpty() &&
                   QFileInfo(copies.first().filePath() + u"/report-pipe"_s).size() == start.size();
        },
        20'000));
    ::kill(pid_t(p.processId()), SIGINT);
    // The pipe's writing end stays open until the program is gone, so it is the signal that ends
    // the wait and not an end of file.
    QVERIFY(p.waitForFinished(20'000));
    ::close(fd);
    // The program clears its copy away and still ends by the signal, so whoever started it can see
    // that it was interrupted.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    auto opened = openDatabaseFile(db);
    QVERIFY(opened.ok());
    QCOMPARE(lineCount(*opened.value()), 0);
}

void TestCliImport::inMemoryDatabaseRefused()
{
    QProcess p;
    // Taken as a plain file name, ":memory:" would make a file in the working directory. In this
    // folder the listing below would show it, hidden files included.
    p.setWorkingDirectory(m_dir);
    p.start(QStringLiteral(VENTAREL_CLI),
            {u"import"_s, u"--db"_s, u":memory:"_s, fixture(u"csv/csv-usd.csv"_s)});
    QVERIFY(p.waitForFinished(60'000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError())
                .startsWith(u"\":memory:\" names a database kept in memory"_s));
    // Nothing made: no file, no folder.
    QCOMPARE(QDir(m_dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList());
}

void TestCliImport::csvTwinShowsTheFiguresOfItsXml_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("utf-8 with commas") << int(ReportLayout::CsvUtf8);
    QTest::newRow("utf-16 with tabs") << int(ReportLayout::CsvUtf16);
}

// Imports the same figures once as XML and once as CSV, each into a database of its own, and
// compares what the program prints from the two.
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
    // The CSV is written without the repeated lines of the XML. Those fall away when the XML is
    // imported, so both databases end up with the same lines.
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
        // Two empty answers would be equal as well, so the XML side first has to show more than
        // three lines.
        QVERIFY2(fromXml.out.count(u'\n') > 3, qPrintable(fromXml.out));
        QCOMPARE(fromCsv.out, fromXml.out);
    }
}

VENTAREL_TEST_MAIN(TestCliImport, QCoreApplication)
#include "tst_cliimport.moc"
