/*
 * Runs the import, stats, chart and export commands on downloads that give figures for a whole
 * period and not for single days, and checks where those figures are counted and where a note says
 * that they are left out. Every test starts with a new folder that holds no database; the first
 * import creates it, or the test does so itself. The helper that runs a command keeps both of its
 * outputs until the next run, and the stored periods are read straight from the file. A report
 * counts in a range only if its period lies wholly inside it.
 */
#include "core/db/DatabaseFile.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// ventarel-cli and reports without days: the days of an "All time" download, the range of a
// stored report's period, and the notes on standard error and under the report's picture.
class TestPeriodCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void allTimeTakesItsPeriod();
    void reportNamingNoDaysTakesTheGivenPeriod();
    void reportRangeShowsItsFigures();
    void partlyOutsideNamedOnStandardError();
    void chartAndReportNameWhatTheChartLeavesOut();
    void wrongPeriodsAreUsageErrors_data();
    void wrongPeriodsAreUsageErrors();

private:
    // Takes the complete command line, subcommand and --db included, and returns the exit code. It
    // returns -1, with both output texts unchanged, when the command did not start or finish in
    // time.
    int run(const QStringList& args);
    // The first column of the first row of any query on m_db, as text, or an empty string when
    // there is no row. The database must already exist.
    QString periods(const QString& sql);

    // Replaced before each test, which deletes the previous folder together with its database.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    QString m_out;
    QString m_err;
};

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/") + QLatin1StringView(name);
}

// The summary row's clicks, impressions and cost of a tsv grid.
QString summary(const QString& tsv)
{
    for (const QString& line : tsv.split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        // Cells 1, 2 and 5 are joined, so a row "Summary, 125, 5000, x, y, 60" becomes
        // "125|5000|60". The size is checked before cell 5 is read. A blank line still splits into
        // one empty cell, so first() always has something to read, and a grid without this row
        // gives an empty string that no test expects.
        if (cells.first() == u"Summary"_s && cells.size() > 5)
            return cells[1] + u'|' + cells[2] + u'|' + cells[5];
    }
    return {};
}

} // namespace

// Qt Test calls this before each test function and before each data row, so no row sees the
// periods stored by another.
void TestPeriodCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = m_dir->filePath(u"periods.vtr"_s);
}

int TestPeriodCli::run(const QStringList& args)
{
    QProcess cli;
    cli.start(QStringLiteral(VENTAREL_CLI), args);
    if (!cli.waitForFinished(60000))
        return -1;
    m_out = QString::fromUtf8(cli.readAllStandardOutput());
    m_err = QString::fromUtf8(cli.readAllStandardError());
    return cli.exitCode();
}

QString TestPeriodCli::periods(const QString& sql)
{
    // Opened read-only, SQLiteCpp's default, and closed on return, so it does not stand in the way
    // of the next command.
    SQLite::Database db(m_db.toStdString());
    SQLite::Statement st(db, sql.toStdString());
    return st.executeStep() ? QString::fromUtf8(st.getColumn(0).getText()) : QString();
}

void TestPeriodCli::allTimeTakesItsPeriod()
{
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, u"--period"_s, u"2026-01-01..2026-04-30"_s,
                  fixture("csv-period-all-time.csv")}),
             0);
    QVERIFY2(
        m_out.endsWith(u"csv-period-all-time.csv: 1 lines read, 1 stored, 0 already stored, "
                       u"0 refused, stored as a report without days (1 Jan – 30 Apr 2026)\n"_s),
        qPrintable(m_out));
    // Without --period it covers the days up to the import day, from the account's start.
    const QDate before = QDate::currentDate();
    // The same download under another period is a second report and not a repeat. That is why All
    // shows both further down.
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, fixture("csv-period-all-time.csv")}), 0);
    // The date is taken on both sides of the import because midnight may pass while it runs.
    // Either day is then accepted as the end of the period.
    const QDate after = QDate::currentDate();
    // The inner query sorts by id, so the joined text names the periods in the order of the two
    // imports.
    const QString stored =
        periods(u"SELECT group_concat(p, ';') FROM (SELECT GoogleDate || '..' || GoogleLastDate "
                u"AS p FROM tblGooglePeriods ORDER BY GooglePeriodId)"_s);
    QVERIFY2(
        stored == u"2026-01-01..2026-04-30;1989-01-01..%1"_s.arg(before.toString(Qt::ISODate)) ||
            stored == u"2026-01-01..2026-04-30;1989-01-01..%1"_s.arg(after.toString(Qt::ISODate)),
        qPrintable(stored));
    // The message ends in a date that is left out here, as it depends on the day of the run.
    QVERIFY2(m_out.contains(u"stored as a report without days (up to "_s), qPrintable(m_out));
    // Counted in All only: 125 clicks, 5000 impressions, 60.00 of each period line.
    QCOMPARE(run({u"stats"_s, u"--db"_s, m_db, u"--range"_s, u"all"_s, u"--format"_s, u"tsv"_s}),
             0);
    // Twice the figures of one download: 2 * 125, 2 * 5000 and 2 * 60.
    QCOMPARE(summary(m_out), u"250|10000|120"_s);
    // Only the first import fits into this range. The second begins in 1989 and so reaches beyond
    // it, which halves the sums.
    QCOMPARE(run({u"stats"_s, u"--db"_s, m_db, u"--range"_s, u"report:2026-01-01..2026-04-30"_s,
                  u"--format"_s, u"tsv"_s}),
             0);
    QCOMPARE(summary(m_out), u"125|5000|60"_s);
}

void TestPeriodCli::reportNamingNoDaysTakesTheGivenPeriod()
{
    // No Day column, no date line, no dates in its title or file name: refused without --period.
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, fixture("csv-no-day-no-period.csv")}), 2);
    QVERIFY2(m_err.contains(u"download it segmented by Day"_s), qPrintable(m_err));
    // The refused attempt must have stored nothing, or this import would report the line as
    // already stored.
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, u"--period"_s, u"2026-03-01..2026-03-31"_s,
                  fixture("csv-no-day-no-period.csv")}),
             0);
    QVERIFY2(m_out.endsWith(u"1 lines read, 1 stored, 0 already stored, 0 refused, stored as a "
                            u"report without days (1 Mar – 31 Mar 2026)\n"_s),
             qPrintable(m_out));
    // The fixture's one line: 10 clicks, 100 impressions, 5.00, counted in March.
    QCOMPARE(run({u"stats"_s, u"--db"_s, m_db, u"--from"_s, u"2026-03-01"_s, u"--to"_s,
                  u"2026-03-31"_s, u"--format"_s, u"tsv"_s}),
             0);
    // An ordinary --from and --to range counts the report as well, since its period of 1 to 31
    // March lies wholly inside.
    QCOMPARE(summary(m_out), u"10|100|5"_s);
}

void TestPeriodCli::reportRangeShowsItsFigures()
{
    // The order of the files matters: the device rows come last, when the lines they belong to are
    // already stored.
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, fixture("csv-period-may-1-8.csv"),
                  fixture("csv-period-may-9-15.csv"), fixture("csv-period-device-segments.csv")}),
             0);
    // Both device rows of winter boots belong to the line the first download stored: the sums
    // of one import never reach a line of another.
    QVERIFY2(m_out.contains(u"csv-period-device-segments.csv: 2 lines read, 0 stored, 2 already "
                            u"stored, 0 refused"_s),
             qPrintable(m_out));
    // 50 + 20 + 9 clicks, 1000 + 400 + 300 impressions, 25 + 8 + 4.5.
    QCOMPARE(run({u"stats"_s, u"--db"_s, m_db, u"--range"_s, u"report:2026-05-01..2026-05-08"_s,
                  u"--format"_s, u"tsv"_s}),
             0);
    QCOMPARE(summary(m_out), u"79|1700|37.5"_s);
    // The report of 9 to 15 May lies wholly outside this range, and that gives no note. Only a
    // partial overlap does.
    QCOMPARE(m_err, QString());
    // The later period, narrowed down to one keyword by its full path of campaign, ad group and
    // network.
    QCOMPARE(run({u"stats"_s, u"--db"_s, m_db, u"--campaign"_s, u"Shoes"_s, u"--adgroup"_s,
                  u"Group 1"_s, u"--network"_s, u"search"_s, u"--keyword"_s, u"red shoes"_s,
                  u"--range"_s, u"report:2026-05-09..2026-05-15"_s, u"--format"_s, u"tsv"_s}),
             0);
    QCOMPARE(summary(m_out), u"30|600|12"_s);
}

void TestPeriodCli::partlyOutsideNamedOnStandardError()
{
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, fixture("csv-period-may-1-8.csv"),
                  fixture("csv-period-may-9-15.csv")}),
             0);
    // 5 to 15 May holds the second report completely but only 5 to 8 May of the first. Its figures
    // are not shared out among days, so the whole first report is left out and named in the note.
    QCOMPARE(run({u"stats"_s, u"--db"_s, m_db, u"--from"_s, u"2026-05-05"_s, u"--to"_s,
                  u"2026-05-15"_s, u"--format"_s, u"tsv"_s}),
             0);
    QCOMPARE(summary(m_out), u"30|600|12"_s);
    QCOMPARE(m_err, u"1 report without days (1 May – 8 May 2026) lies partly outside this range "
                    u"and is not counted.\n"_s);
}

void TestPeriodCli::chartAndReportNameWhatTheChartLeavesOut()
{
    QCOMPARE(run({u"import"_s, u"--db"_s, m_db, fixture("csv-period-may-1-8.csv"),
                  fixture("csv-period-may-9-15.csv")}),
             0);
    // The range spans both stored periods, 1 to 8 and 9 to 15 May, so the note below speaks of 2
    // reports while the export further down, with the first period alone, speaks of 1.
    QCOMPARE(run({u"chart"_s, u"--db"_s, m_db, u"--range"_s, u"report:2026-05-01..2026-05-15"_s,
                  u"--metric"_s, u"Clicks"_s, u"--group"_s, u"days"_s}),
             0);
    // Fifteen bars, each without a figure: no report without days lies on a day.
    const QStringList bars = m_out.trimmed().split(u'\n').mid(1);
    // trimmed() has removed the last line break, which would otherwise count as an empty sixteenth
    // bar, and mid(1) has dropped the line above the bars.
    QCOMPARE(bars.size(), 15);
    for (const QString& bar : bars)
        QVERIFY2(bar.endsWith(u"\t0.00"_s), qPrintable(bar));
    QCOMPARE(m_err, u"Not on the chart: the figures of 2 reports without days.\n"_s);

    const QString report = m_dir->filePath(u"index.html"_s);
    QCOMPARE(run({u"export"_s, u"--db"_s, m_db, u"--range"_s, u"report:2026-05-01..2026-05-08"_s,
                  u"--out"_s, report}),
             0);
    QFile html(report);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    const qsizetype picture = text.indexOf(u"<img src=\"graph.jpg\">"_s);
    const qsizetype note = text.indexOf(
        u"<p class=\"Stil5\">Not on the chart: the figures of 1 report without days.</p>"_s);
    // indexOf() gives -1 for a missing text. With the picture found, the next check proves at once
    // that the note exists and that it stands below the picture.
    QVERIFY(picture > 0);
    QVERIFY2(note > picture, qPrintable(text));
}

void TestPeriodCli::wrongPeriodsAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    // "DB" stands in for the database path, which is not known yet: the rows are built before
    // init() makes the folder of a run.
    QTest::newRow("period backwards") << QStringList{u"import"_s,
                                                     u"--db"_s,
                                                     u"DB"_s,
                                                     u"--period"_s,
                                                     u"2026-05-08..2026-05-01"_s,
                                                     fixture("csv-period-all-time.csv")}
                                      << u"--period takes two days in order"_s;
    // A single day is not taken as a period that begins and ends on it; both ends have to be
    // given.
    QTest::newRow("period of one day only")
        << QStringList{u"import"_s,   u"--db"_s,       u"DB"_s,
                       u"--period"_s, u"2026-05-08"_s, fixture("csv-period-all-time.csv")}
        << u"--period takes two days in order"_s;
    QTest::newRow("report range that is no period")
        << QStringList{u"stats"_s, u"--db"_s, u"DB"_s, u"--range"_s, u"report:May"_s}
        << u"--range report: takes a stored report's period"_s;
}

void TestPeriodCli::wrongPeriodsAreUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    // The database exists beforehand, so the stats row fails because of its range and not for want
    // of a file, and periods() has something to open.
    QVERIFY(createDatabaseFile(m_db).ok());
    // Replaces "DB" inside every argument and minds the case, which spares --db. No other argument
    // of a row may contain these two capitals.
    args.replaceInStrings(u"DB"_s, m_db);
    QCOMPARE(run(args), 64);
    QVERIFY2(m_err.contains(err), qPrintable(m_err));
    // The wrong period was noticed before anything was stored.
    QCOMPARE(periods(u"SELECT count(*) FROM tblGooglePeriods"_s), u"0"_s);
}

VENTAREL_TEST_MAIN(TestPeriodCli, QCoreApplication)
#include "tst_periodcli.moc"
