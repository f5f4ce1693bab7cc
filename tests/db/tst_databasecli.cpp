/*
 * Runs the command-line program as a child process and checks its exit code, both output streams
 * and the database file it leaves behind. The import and check tests are table driven: a row names
 * a starting state, the test builds that state in a new folder, runs the program through runCli
 * and compares the result with the row's texts after filling in placeholders. Two further tests
 * start processes themselves, one on a tiny file system and one with two imports at once. The
 * generated reports are written once, before the first test, and are only read after that.
 */
#include "core/db/DatabaseCheck.h"
#include "core/db/DatabaseFile.h"
#include "support/DamagedCopy.h"
#include "support/ReportGenerator.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/WorkFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The result of one program run. An exitCode of -1 with empty texts means the program did not
// start, did not end in time or was killed by a signal; a normal exit gives 0 to 255, so the two
// cannot be confused.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// fileSizeLimit > 0 runs the program under that RLIMIT_FSIZE, as a full disk would stop it.
// temporaryFolder, when given, is the program's TMPDIR.
Run runCli(const QStringList& args, rlim_t fileSizeLimit = 0, const QString& temporaryFolder = {})
{
    QProcess p;
    if (!temporaryFolder.isEmpty()) {
        // Setting an environment replaces the whole inherited one, so the change starts from a
        // copy of the system's. SQLite looks at SQLITE_TMPDIR before TMPDIR, so a value left there
        // would send the temporary files elsewhere.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"SQLITE_TMPDIR"_s);
        env.insert(u"TMPDIR"_s, temporaryFolder);
        p.setProcessEnvironment(env);
    }
    if (fileSizeLimit > 0)
        p.setChildProcessModifier([fileSizeLimit] {
            // This runs in the child between fork and exec, so the test process keeps its own
            // limit. The limit holds for each file separately, not for their sum. Both the soft
            // and the hard value are set.
            const rlimit small{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &small);
        });
    p.start(QStringLiteral(VENTAREL_CLI), args);
    Run r;
    // A write past the size limit raises SIGXFSZ. If that signal killed the program, this would
    // return -1 and not the exit code 2 that the rows expect.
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

// Gives an empty array for a file that cannot be opened, the same as for an empty file.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs initTestCase once and init before each test function and each data row, so the
// reports are shared while m_dir is set anew for every row.
class TestDatabaseCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void importInto_data();
    void importInto();
    void check_data();
    void check();
    void fullDiskStoresNothing();
    void racingCreationsLoseNothing();

private:
    QString m_dir;
    QString m_report; // a generated report of 1000 lines
    GeneratedReport m_generated;
    QString m_large; // one of 30,000 lines, whose held lines outgrow SQLite's memory
};

void TestDatabaseCli::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(VENTAREL_CLI)));
    ReportShape shape;
    shape.lines = 1000;
    // The reports lie outside m_dir because init sets that folder only later, and again for each
    // row.
    m_report = qEnvironmentVariable("HOME") + u"/report.xml"_s;
    // The result is kept because uniqueLines is needed later to work out how many lines count as
    // already stored.
    m_generated = generateReport(m_report, shape);
    QCOMPARE(m_generated.lines, 1000);
    shape.lines = 30'000;
    m_large = qEnvironmentVariable("HOME") + u"/large.xml"_s;
    QCOMPARE(generateReport(m_large, shape).lines, 30'000);
}

void TestDatabaseCli::init()
{
    m_dir = freshWorkFolder();
    QVERIFY(!m_dir.isEmpty());
}

void TestDatabaseCli::importInto_data()
{
    // "new", "old", "damaged", "sound" or "index changed" (the report stored, then a byte of its
    // line in the identity index changed)
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("report"); // a fixture, or GENERATED
    // In bytes; 0 means no limit.
    QTest::addColumn<int>("fileSizeLimit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what standard output ends with
    QTest::addColumn<QString>("err"); // a pattern, DB standing for the database
    // The number of lines the database must hold afterwards. -1 means the import must leave the
    // file unchanged byte for byte.
    QTest::addColumn<qint64>("lines");

    const QString sameDay = u"report-search-and-content-same-day.xml"_s;
    QTest::newRow("both networks stored, a true repeat not")
        << u"new"_s << sameDay << 0 << 0
        << u"5 lines read, 4 stored, 1 already stored, 0 refused\n"_s << u"^$"_s << qint64(4);
    // The old file holds 3 lines. Of the 5 lines read, those 3 and the report's own repeat count
    // as already stored and 1 is new, which makes 4 lines in the end.
    QTest::newRow("a file of version 1 gets the content line it lost")
        << u"old"_s << sameDay << 0 << 0
        << u"5 lines read, 1 stored, 4 already stored, 0 refused\n"_s
        << u"^ventarel-cli: building the sums of DB from its lines\\.\\.\\.\n$"_s << qint64(4);
    QTest::newRow("a damaged file is not written")
        << u"damaged"_s << sameDay << 0 << 2 << QString()
        << u"^DB is damaged: Page 2: [^\n]+\\. Nothing was imported\\. Make a copy of the file "
           u"before trying to repair it\\.\n$"_s
        << qint64(-1);
    QTest::newRow("a changed byte in the identity index is seen: the line is not stored twice")
        << u"index changed"_s << u"csv/csv-usd.csv"_s << 0 << 2 << QString()
        << u"^DB is damaged: [^\n]+ixGoogleDaysIdentity[^\n]*\\. Nothing was imported\\. Make a "
           u"copy of the file before trying to repair it\\.\n$"_s
        << qint64(-1);
    // Into a file whose identity index outgrows the page cache the lines are held in SQLite's
    // temporary files, sorted, before the database grows.
    QTest::newRow("the temporary files reach the size limit first: TMPDIR is named")
        << u"many lines"_s << u"LARGE"_s << (1 << 20) << 2
        << u" lines read, 0 stored, 0 already stored, 0 refused\n"_s
        << u"^ventarel-cli: building the sums of DB from its lines\\.\\.\\.\n"
           u"The temporary folder \\(TMPDIR\\) TEMPFOLDER is full \\(or a file size limit was "
           u"reached\\) while storing a report in DB: nothing of this report was stored\\. Free "
           u"some space there, or set TMPDIR to a folder with more room\\.\n$"_s
        << qint64(1);
    // 98304 bytes is 96 KiB. The 3 lines expected afterwards are those the fixture started with.
    // Only the line count is compared, not the bytes. Repeats within the report still count as
    // already stored although nothing was stored.
    QTest::newRow("the file size limit is reached")
        << u"sound"_s << u"GENERATED"_s << 98304 << 2
        << u"1000 lines read, 0 stored, ALREADY already stored, 0 refused\n"_s
        << u"^ventarel-cli: building the sums of DB from its lines\\.\\.\\.\n"
           u"The disk is full \\(or a file size limit was reached\\) while writing DB: nothing "
           u"of this report was stored\\.\n$"_s
        << qint64(3);
}

void TestDatabaseCli::importInto()
{
    QFETCH(QString, database);
    QFETCH(QString, report);
    QFETCH(int, fileSizeLimit);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(qint64, lines);
    const QString db = m_dir + u"/data.vtr"_s;
    const QString old = fixture(u"db/version-1-without-network.vtr"_s);
    if (database == u"old"_s || database == u"sound"_s) {
        QVERIFY(QFile::copy(old, db));
        // QFile::copy also copies the permissions, so a read-only fixture would give a database
        // that the import cannot write.
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
    } else if (database == u"damaged"_s) {
        QVERIFY(writeDamagedCopy(old, db, "tblGoogleDays"));
    } else if (database == u"many lines"_s) {
        // One line whose id says ten million came before it.
        QCOMPARE(runCli({u"import"_s, u"--db"_s, db, fixture(u"csv/csv-usd.csv"_s)}).exitCode, 0);
        // The handle lives only in this block, so the database is closed again before its bytes
        // are read and the program opens it.
        auto file = openDatabaseFile(db).take();
        file->exec("DELETE FROM tblGoogleDays WHERE GoogleDayId > 1");
        file->exec("UPDATE tblGoogleDays SET GoogleDayId = 10000000");
    } else if (database == u"index changed"_s) {
        // The same report is imported here and again in the tested run, so its line is already in
        // the table when the index entry is changed.
        QCOMPARE(runCli({u"import"_s, u"--db"_s, db, fixture(report)}).exitCode, 0);
        QVERIFY(changeIndexText(db, "ixGoogleDaysIdentity", "Boots"));
    }
    // Read after the state is prepared, so that only changes made by the tested run count.
    const QByteArray before = bytesOf(db);
    const QString temporary = m_dir + u"/tmp"_s;
    QVERIFY(QDir().mkpath(temporary));
    const QString reportFile = report == u"GENERATED"_s ? m_report
                               : report == u"LARGE"_s   ? m_large
                                                        : fixture(report);
    const Run r =
        runCli({u"import"_s, u"--db"_s, db, reportFile}, rlim_t(fileSizeLimit), temporary);
    QCOMPARE(r.exitCode, exitCode);
    // With 950 unique lines among the 1000, for example, ALREADY becomes 50. Rows without the
    // placeholder are left as they are.
    out.replace(u"ALREADY"_s, QString::number(1000 - m_generated.uniqueLines));
    QVERIFY2(r.out.endsWith(out), qPrintable(r.out));
    // Escaped because the path goes into a pattern, where the dot in data.vtr would match any
    // character.
    const QString shown = QRegularExpression::escape(QDir::toNativeSeparators(db));
    err.replace(u"TEMPFOLDER"_s, QRegularExpression::escape(QDir::toNativeSeparators(temporary)));
    QVERIFY2(QRegularExpression(err.replace(u"DB"_s, shown)).match(r.err).hasMatch(),
             qPrintable(r.err));
    if (lines < 0) {
        QCOMPARE(bytesOf(db), before);
        return;
    }
    QCOMPARE(lineCount(*openDatabaseFile(db).take()), lines);
    QVERIFY(checkDatabaseFile(db).value().isEmpty());
    // A rollback journal left behind would mean a transaction that was neither finished nor
    // undone.
    QVERIFY(!QFile::exists(db + u"-journal"_s));
}

void TestDatabaseCli::check_data()
{
    QTest::addColumn<QString>("database"); // "sound", "damaged", "other" or "missing"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a pattern, DB standing for the database
    QTest::addColumn<QString>("err");

    QTest::newRow("sound") << u"sound"_s << 0 << u"^DB: no damage found.\nDB: the sums [^\n]+\n$"_s
                           << QString();
    QTest::newRow("damaged") << u"damaged"_s << 2
                             << u"^DB is damaged:\n  Page 2: [^\n]+\n(  .*\n)*Make a copy of "
                                u"the file before trying to repair it.\n$"_s
                             << QString();
    QTest::newRow("not a Ventarel file")
        << u"other"_s << 2 << u"^$"_s
        << u"ventarel-cli check: The file \"DB\" cannot be checked. It is not a Ventarel "
           u"database.\n"_s;
    QTest::newRow("missing") << u"missing"_s << 2 << u"^$"_s
                             << u"ventarel-cli check: The file \"DB\" cannot be checked. It does "
                                u"not exist.\n"_s;
}

void TestDatabaseCli::check()
{
    QFETCH(QString, database);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString db = m_dir + u"/data.vtr"_s;
    const QString old = fixture(u"db/version-1-without-network.vtr"_s);
    if (database == u"sound"_s) {
        QVERIFY(QFile::copy(old, db));
    } else if (database == u"damaged"_s) {
        QVERIFY(writeDamagedCopy(old, db, "tblGoogleDays"));
    } else if (database == u"other"_s) {
        // Creating a table makes this a real SQLite file, so the refusal must come from what it
        // holds and not from an unreadable format. The handle closes at the end of the block,
        // before the bytes are read.
        SQLite::Database other(db.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE notes (body TEXT)");
    }
    const QByteArray before = bytesOf(db);
    const Run r = runCli({u"check"_s, u"--db"_s, db});
    QCOMPARE(r.exitCode, exitCode);
    const QString shown = QDir::toNativeSeparators(db);
    QVERIFY2(QRegularExpression(out.replace(u"DB"_s, QRegularExpression::escape(shown)))
                 .match(r.out)
                 .hasMatch(),
             qPrintable(r.out));
    // Compared as plain text, unlike standard output, so the path is put in without escaping.
    QCOMPARE(r.err, QString(err).replace(u"DB"_s, shown));
    // A check must not write to the file, whatever it finds.
    QCOMPARE(bytesOf(db), before);
}

// A real full disk: a small tmpfs in a mount namespace of its own, which needs root.
void TestDatabaseCli::fullDiskStoresNothing()
{
    if (geteuid() != 0 || QStandardPaths::findExecutable(u"unshare"_s).isEmpty())
        QSKIP("a small tmpfs needs root and unshare");
    const QString disk = m_dir + u"/disk"_s;
    QVERIFY(QDir().mkpath(disk));
    // The arguments are $1 the mount folder, $2 the fixture, $3 the program and $4 the report. The
    // import's status is saved at once because the later commands overwrite $?. Check and ls write
    // to standard error, so standard output ends with the import's summary. Exit code 99 is kept
    // for a failed mount.
    const QString script = u"mount -t tmpfs -o size=160k tmpfs \"$1\" || exit 99\n"
                           "cp \"$2\" \"$1/data.vtr\"\n"
                           "\"$3\" import --db \"$1/data.vtr\" \"$4\"\n"
                           "status=$?\n"
                           "\"$3\" check --db \"$1/data.vtr\" >&2\n"
                           "ls -A \"$1\" >&2\n"
                           "exit $status\n"_s;
    QProcess p;
    // With private propagation the mount stays inside the new namespace and goes away with it, so
    // nothing has to be unmounted. The second "sh" only fills $0.
    p.start(u"unshare"_s, {u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s, script,
                           u"sh"_s, disk, fixture(u"db/version-1-without-network.vtr"_s),
                           QStringLiteral(VENTAREL_CLI), m_report});
    QVERIFY(p.waitForFinished(60'000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() == 99)
        QSKIP("tmpfs cannot be mounted here");
    // Inside a chroot the root is no mount point, so no namespace of our own can be made.
    if (err.startsWith(u"unshare: "_s))
        QSKIP(qPrintable(err.trimmed()));
    QVERIFY2(p.exitCode() == 2, qPrintable(u"exit %1: "_s.arg(p.exitCode()) + err));
    QVERIFY2(QString::fromUtf8(p.readAllStandardOutput())
                 .endsWith(u": 1000 lines read, 0 stored, %1 already stored, 0 refused\n"_s.arg(
                     1000 - m_generated.uniqueLines)),
             qPrintable(err));
    // The texts come in script order: two lines from the import, two from the check, then the
    // listing. Because ls -A also shows hidden files, data.vtr alone proves that no journal was
    // left.
    QCOMPARE(err, u"ventarel-cli: building the sums of %1/data.vtr from its lines...\n"
                  u"The disk is full (or a file size limit was reached) while writing "
                  u"%1/data.vtr: nothing of this report was stored.\n%1/data.vtr: no damage "
                  u"found.\n%1/data.vtr: the sums match the lines.\ndata.vtr\n"_s.arg(disk));
}

// Two imports that find the database missing both create it: each line of both reports is
// stored, whichever import makes the file.
void TestDatabaseCli::racingCreationsLoseNothing()
{
    ReportShape shape;
    shape.lines = 300;
    // Without repeats all 300 lines are unique, so both imports must report exactly 300 stored.
    shape.repeatEvery = 0;
    const QString first = m_dir + u"/first.xml"_s;
    const QString second = m_dir + u"/second.xml"_s;
    QCOMPARE(generateReport(first, shape).uniqueLines, 300);
    shape.firstYear = 2008; // other days: no line of one report is a line of the other
    QCOMPARE(generateReport(second, shape).uniqueLines, 300);

    // Whether the two creations really overlap depends on scheduling, so one round could pass
    // without meeting the race.
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        // The round's folder does not exist yet and is not made here, so the imports have to
        // create it as well as the file.
        const QString db = m_dir + u"/round-%1/data.vtr"_s.arg(round);
        QProcess a, b;
        a.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, first});
        // Both processes are started before either is waited for; waiting in between would run
        // them one after the other.
        b.start(QStringLiteral(VENTAREL_CLI), {u"import"_s, u"--db"_s, db, second});
        QVERIFY(a.waitForFinished(60'000) && b.waitForFinished(60'000));
        for (QProcess* p : {&a, &b}) {
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     qPrintable(u"round %1: %2"_s.arg(round).arg(
                         QString::fromUtf8(p->readAllStandardError()))));
            QVERIFY(p->readAllStandardOutput().endsWith(
                "300 lines read, 300 stored, 0 already stored, 0 refused\n"));
        }
        auto opened = openDatabaseFile(db);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        // 300 lines from each report. Fewer would mean that one import replaced or lost the
        // other's work, even though both reported success.
        QCOMPARE(lineCount(*opened.value()), 600);
        // Hidden files are listed too, so a temporary file or journal left by either import would
        // show up here.
        QCOMPARE(QDir(m_dir + u"/round-%1"_s.arg(round)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"data.vtr"_s});
    }
}

VENTAREL_TEST_MAIN(TestDatabaseCli, QCoreApplication)
#include "tst_databasecli.moc"
