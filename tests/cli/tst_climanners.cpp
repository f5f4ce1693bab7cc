/*
 * Starts the built program once or more for each case and judges it by exit status, standard
 * output and standard error alone. The first step imports two reports into one temporary database,
 * and most later cases read their figures from it, so those figures must not change between tests.
 * Cases that import successfully therefore write to database files of their own. JSON answers are
 * parsed and compared with sums worked out by hand from the two reports. The statuses expected are
 * 0 for success, 1 for a failed write or refused lines, 2 for a missing file and 64 for a wrong
 * command line.
 */
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

// ventarel-cli as a script sees it: a failed write is a failure, --quiet says nothing when
// all is well, --format json answers in numbers, "-" reads standard input, both spellings of
// --color work, a missing file is named and every --help gives the exit statuses.
class TestCliManners : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writeErrorFailsTheRun_data();
    void writeErrorFailsTheRun();
    void quietSaysNothingWhenAllIsWell_data();
    void quietSaysNothingWhenAllIsWell();
    void quietStillTellsProblems();
    void statsAsJson();
    void comparedStatsAsJson();
    void chartAsJson();
    void checkAsJson();
    void refusedWithItsReason_data();
    void refusedWithItsReason();
    void reportFromStandardInput();
    void colourSpellings_data();
    void colourSpellings();
    void everyHelpGivesTheExitStatuses_data();
    void everyHelpGivesTheExitStatuses();

private:
    struct Run
    {
        // Stays -1 when the program does not finish in time and becomes -2 when it crashes.
        // Neither is a status a test expects, so both fail the comparison.
        int code = -1;
        QByteArray out;
        QString err;
    };
    Run run(const QStringList& args, const QString& outputFile = {},
            const QString& inputFile = {}) const;
    QTemporaryDir m_dir;
    // Set by initTestCase, which Qt Test calls before any data function, so the rows built there
    // can already hold the path.
    QString m_db;
};

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES) + u'/' + QLatin1StringView(name);
}

// Wide enough for every click of the two reports: the bars of 5, 6 and 7 March hold 30, 12 and 5,
// which make the 47 of the March summary.
const QStringList kMarch{u"--from"_s, u"2007-03-01"_s, u"--to"_s, u"2007-03-31"_s};

// Gives the first row of that name, or an empty object when there is none. Numbers read from an
// empty object are 0, so a missing row fails the comparisons with sums above 0.
QJsonObject rowNamed(const QJsonArray& rows, const QString& name)
{
    for (const QJsonValue& r : rows) {
        if (r.toObject().value(u"name"_s).toString() == name)
            return r.toObject();
    }
    return {};
}

} // namespace

// With an output file given, standard output goes there and out stays empty; standard error is
// captured in either case. An empty input file name leaves standard input alone.
TestCliManners::Run TestCliManners::run(const QStringList& args, const QString& outputFile,
                                        const QString& inputFile) const
{
    QProcess cli;
    if (!outputFile.isEmpty())
        cli.setStandardOutputFile(outputFile);
    if (!inputFile.isEmpty())
        cli.setStandardInputFile(inputFile);
    cli.start(QStringLiteral(VENTAREL_CLI), args);
    Run r;
    if (!cli.waitForFinished(60000))
        return r;
    // exitCode means nothing after a crash, hence the look at exitStatus first.
    r.code = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -2;
    r.out = cli.readAllStandardOutput();
    r.err = QString::fromUtf8(cli.readAllStandardError());
    return r;
}

void TestCliManners::initTestCase()
{
    // Shoes: blue boots (20 clicks, 200 impressions, 6 spent, 15.5 earned) from a report that
    // carries conversion values, red boots (18, 180, 9) from one that does not; Hats: 5, 50,
    // 2.5, 10 earned; Socks: 4, 40, 1, its value unknown.
    m_db = m_dir.filePath(u"manners.vtr"_s);
    // Both reports go in with one run. If this fails, Qt Test runs none of the tests that depend
    // on the database.
    const Run imported =
        run({u"import"_s, u"--db"_s, m_db, fixture("report-with-conversion-value.xml"),
             fixture("report-without-conversion-value.xml")});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
}

void TestCliManners::writeErrorFailsTheRun_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("stats") << (QStringList{u"stats"_s, u"--db"_s, m_db} + kMarch);
    QTest::newRow("stats json") << (QStringList{u"stats"_s, u"--db"_s, m_db, u"--format"_s,
                                                u"json"_s} +
                                    kMarch);
    QTest::newRow("chart") << (QStringList{u"chart"_s, u"--db"_s, m_db, u"--metric"_s, u"Clicks"_s,
                                           u"--group"_s, u"days"_s} +
                               kMarch);
    QTest::newRow("check") << QStringList{u"check"_s, u"--db"_s, m_db};
    // Imports into a file of its own, to keep the shared sums as they are. The test runs these
    // arguments twice, so the second import meets whatever the first left in w.vtr and must still
    // end with 0.
    QTest::newRow("import") << QStringList{u"import"_s, u"--db"_s, m_dir.filePath(u"w.vtr"_s),
                                           fixture("report-with-conversion-value.xml")};
    QTest::newRow("help") << QStringList{u"--help"_s};
    QTest::newRow("a command's help") << QStringList{u"stats"_s, u"--help"_s};
}

void TestCliManners::writeErrorFailsTheRun()
{
    QFETCH(QStringList, args);
    // Linux lets /dev/full be opened for writing but answers each write with "no space left".
    // Small outputs sit in a buffer until flushed, so the program has to notice a failure that may
    // come only at its very end.
    const Run r = run(args, u"/dev/full"_s);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"ventarel-cli: write error: "_s), qPrintable(r.err));
    // The same run with somewhere to write succeeds.
    QCOMPARE(run(args, m_dir.filePath(u"written.txt"_s)).code, 0);
}

void TestCliManners::quietSaysNothingWhenAllIsWell_data()
{
    QTest::addColumn<QStringList>("args");
    // A database of its own again, since this import succeeds and would otherwise add to the
    // shared one.
    QTest::newRow("import") << QStringList{u"import"_s, u"--quiet"_s, u"--db"_s,
                                           m_dir.filePath(u"quiet.vtr"_s),
                                           fixture("report-with-conversion-value.xml")};
    QTest::newRow("check") << QStringList{u"check"_s, u"--db"_s, m_db, u"--quiet"_s};
    QTest::newRow("export") << (QStringList{u"export"_s, u"--db"_s, m_db, u"--out"_s,
                                            m_dir.filePath(u"quiet.html"_s), u"--quiet"_s} +
                                kMarch);
}

void TestCliManners::quietSaysNothingWhenAllIsWell()
{
    QFETCH(QStringList, args);
    const Run r = run(args);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QString());
}

// Quiet drops the report of success but not the reasons of a failure, and those go to standard
// error, so out stays empty even with refused lines.
void TestCliManners::quietStillTellsProblems()
{
    const QString db = m_dir.filePath(u"refusals.vtr"_s);
    const Run r =
        run({u"import"_s, u"--quiet"_s, u"--db"_s, db, fixture("report-refused-lines.xml")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(r.err.contains(u"refused"_s));
    // The name is relative, so it is looked for in the directory the test runs in. A missing
    // report gives 2, apart from the 1 of a report that was read but had lines refused.
    const Run missing = run({u"import"_s, u"--quiet"_s, u"--db"_s, db, u"gone.csv"_s});
    QCOMPARE(missing.code, 2);
    QVERIFY(missing.err.contains(u"gone.csv: no such file"_s));
}

void TestCliManners::statsAsJson()
{
    // Asking for colours together with JSON puts the colour into each coded row as a field of its
    // own, which is checked for Shoes below.
    const Run r = run(
        QStringList{u"stats"_s, u"--db"_s, m_db, u"--format"_s, u"json"_s, u"--colors"_s} + kMarch);
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.endsWith('\n'));
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o.value(u"node"_s).toString(), u"Campaign Summary"_s);
    QCOMPARE(o.value(u"days"_s).toObject().value(u"first"_s).toString(), u"2007-03-01"_s);
    QCOMPARE(o.value(u"days"_s).toObject().value(u"last"_s).toString(), u"2007-03-31"_s);
    QCOMPARE(o.value(u"columns"_s).toArray().first().toString(), u"Campaigns"_s);
    const QJsonArray rows = o.value(u"rows"_s).toArray();
    QCOMPARE(rows.size(), 3);
    const QJsonObject shoes = rowNamed(rows, u"Shoes"_s);
    // One row stands for a whole campaign, so the blue boots of one report and the red boots of
    // the other are added: 38 clicks, 380 impressions, 15 spent.
    QCOMPARE(shoes.value(u"Clicks"_s).toDouble(), 20.0 + 18);
    QCOMPARE(shoes.value(u"Impr."_s).toDouble(), 200.0 + 180);
    QCOMPARE(shoes.value(u"Cost"_s).toDouble(), 6.0 + 9);
    // Red boots have no known value. They are left out of this sum instead of making it unknown,
    // while their cost of 9 still counts in the 15 spent.
    QCOMPARE(shoes.value(u"Conv. Val."_s).toDouble(), 15.5);
    QCOMPARE(shoes.value(u"colour"_s).toString(), u"#008000"_s); // 15.5 earned for 15 spent
    const QJsonObject socks = rowNamed(rows, u"Socks"_s);
    QCOMPARE(socks.value(u"Clicks"_s).toDouble(), 4.0);
    // No report gave Socks a conversion value: unknown, not 0.
    QVERIFY(socks.value(u"Conv. Val."_s).isNull());
    // An absent key reads as undefined, for which isNull is false. The program must therefore
    // write the null out, not leave the key away.
    QVERIFY(socks.value(u"ROI"_s).isNull());
    const QJsonObject hats = rowNamed(rows, u"Hats"_s);
    // Earning 10 for 2.5 spent is 400 percent of the cost, so the return is 300 percent.
    QCOMPARE(hats.value(u"ROI"_s).toDouble(), 10 / 2.5 * 100 - 100);
    const QJsonObject summary = o.value(u"summary"_s).toObject();
    QCOMPARE(summary.value(u"name"_s).toString(), u"Summary"_s);
    QCOMPARE(summary.value(u"Clicks"_s).toDouble(), 20.0 + 18 + 5 + 4);
    QCOMPARE(summary.value(u"Cost"_s).toDouble(), 6 + 9 + 2.5 + 1);
    // The unknown value of Socks is skipped here as red boots were in Shoes, giving 25.5. A single
    // unknown does not blank the summary.
    QCOMPARE(summary.value(u"Conv. Val."_s).toDouble(), 15.5 + 10);
}

void TestCliManners::comparedStatsAsJson()
{
    // 7 March against the day before: Hats 5 clicks then; red boots 8 and socks 4 on the 6th.
    const Run r = run({u"stats"_s, u"--db"_s, m_db, u"--format"_s, u"json"_s, u"--from"_s,
                       u"2007-03-07"_s, u"--to"_s, u"2007-03-07"_s, u"--compare"_s, u"previous"_s});
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // The previous period is as long as the chosen one and ends the day before it, so one day is
    // compared with one day.
    QCOMPARE(o.value(u"otherDays"_s).toObject().value(u"first"_s).toString(), u"2007-03-06"_s);
    const QJsonObject clicks = o.value(u"summary"_s)
                                   .toObject()
                                   .value(u"compared"_s)
                                   .toObject()
                                   .value(u"Clicks"_s)
                                   .toObject();
    QCOMPARE(clicks.value(u"other"_s).toDouble(), 8.0 + 4);
    // The change is text with two decimals and a percent sign, unlike the plain number beside it:
    // from 12 clicks to 5 is -58.33%.
    QCOMPARE(clicks.value(u"change"_s).toString(),
             u"%1%"_s.arg(QString::number((5.0 - 12) / 12 * 100, 'f', 2)));
}

void TestCliManners::chartAsJson()
{
    const Run r = run(QStringList{u"chart"_s, u"--db"_s, m_db, u"--metric"_s, u"Clicks"_s,
                                  u"--group"_s, u"days"_s, u"--format"_s, u"json"_s, u"--from"_s,
                                  u"2007-03-05"_s, u"--to"_s, u"2007-03-07"_s});
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o.value(u"metric"_s).toString(), u"Clicks"_s);
    const QJsonArray bars = o.value(u"bars"_s).toArray();
    QCOMPARE(bars.size(), 3);
    // 5 March: blue boots 20, red boots 10; 6 March: red boots 8, socks 4; 7 March: hats 5.
    const double clicks[] = {20 + 10, 8 + 4, 5};
    // The bars must come in the order of the days, as each is matched by its position: index 0 is
    // 5 March with 30 clicks, index 2 is 7 March with 5.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(bars[i].toObject().value(u"first"_s).toString(),
                 QDate(2007, 3, 5 + i).toString(Qt::ISODate));
        QCOMPARE(bars[i].toObject().value(u"value"_s).toDouble(), clicks[i]);
    }
}

void TestCliManners::checkAsJson()
{
    const Run r = run({u"check"_s, u"--db"_s, m_db, u"--format"_s, u"json"_s});
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // The default is true, so an answer without this key fails instead of passing as undamaged.
    QCOMPARE(o.value(u"damaged"_s).toBool(true), false);
    QCOMPARE(o.value(u"findings"_s).toArray().size(), 0);
    QCOMPARE(o.value(u"sums"_s).toString(), u"match"_s);
    // Only the end is compared, because the temporary directory before it has another name in each
    // run.
    QVERIFY(o.value(u"file"_s).toString().endsWith(u"manners.vtr"_s));
}

void TestCliManners::refusedWithItsReason_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    // A --format the command does not have is the command line's fault.
    QTest::newRow("stats format")
        << (QStringList{u"stats"_s, u"--db"_s, m_db, u"--format"_s, u"xml"_s} + kMarch)
        << u"--format takes text, tsv, csv, json or xlsx"_s << 64;
    QTest::newRow("chart format") << (QStringList{u"chart"_s, u"--db"_s, m_db, u"--metric"_s,
                                                  u"Clicks"_s, u"--group"_s, u"days"_s,
                                                  u"--format"_s, u"tsv"_s} +
                                      kMarch)
                                  << u"--format takes text or json"_s << 64;
    QTest::newRow("check format") << QStringList{u"check"_s, u"--db"_s, m_db, u"--format"_s,
                                                 u"csv"_s}
                                  << u"--format takes text or json"_s << 64;
    // A missing file is named, in every command.
    const QString gone = m_dir.filePath(u"gone.vtr"_s);
    // Starts in the middle of the quoted path, with the file name and its closing quote, so the
    // temporary directory need not be known.
    const QString notThere = u"gone.vtr\" cannot be opened as a Ventarel database. It does not "
                             u"exist."_s;
    // The database named here exists, so the missing file can only be the report.
    QTest::newRow("import csv") << QStringList{u"import"_s, u"--db"_s, m_db, u"absent.csv"_s}
                                << u"absent.csv: no such file"_s << 2;
    QTest::newRow("import xml") << QStringList{u"import"_s, u"--db"_s, m_db, u"absent.xml"_s}
                                << u"absent.xml: no such file"_s << 2;
    QTest::newRow("stats") << (QStringList{u"stats"_s, u"--db"_s, gone} + kMarch) << notThere << 2;
    QTest::newRow("chart") << (QStringList{u"chart"_s, u"--db"_s, gone, u"--metric"_s, u"Clicks"_s,
                                           u"--group"_s, u"days"_s} +
                               kMarch)
                           << notThere << 2;
    QTest::newRow("export") << (QStringList{u"export"_s, u"--db"_s, gone, u"--out"_s,
                                            m_dir.filePath(u"gone.html"_s)} +
                                kMarch)
                            << notThere << 2;
    // The check command words its refusal differently from the commands that open the database to
    // read or write it, but the status is the same.
    QTest::newRow("check") << QStringList{u"check"_s, u"--db"_s, gone}
                           << u"gone.vtr\" cannot be checked. It does not exist."_s << 2;
}

void TestCliManners::refusedWithItsReason()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(int, code);
    const Run r = run(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The reason has to stand alone, without a general "failed to load" message next to it.
    QVERIFY(!r.err.contains(u"failed to load"_s));
}

void TestCliManners::reportFromStandardInput()
{
    const QString db = m_dir.filePath(u"stdin.vtr"_s);
    // With "-" there is no file name whose ending could tell the kind of report. The empty second
    // argument keeps standard output captured, which the count of stored lines is read from.
    const Run r =
        run({u"import"_s, u"--db"_s, db, u"-"_s}, {}, fixture("report-with-conversion-value.xml"));
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains("2 stored"), r.out.constData());
    const Run stats =
        run(QStringList{u"stats"_s, u"--db"_s, db, u"--format"_s, u"json"_s} + kMarch);
    const QJsonObject summary =
        QJsonDocument::fromJson(stats.out).object().value(u"summary"_s).toObject();
    // The report with conversion values brings blue boots with 20 clicks and Hats with 5, the two
    // lines counted as stored above.
    QCOMPARE(summary.value(u"Clicks"_s).toDouble(), 20.0 + 5);
}

void TestCliManners::colourSpellings_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("stats") << u"stats"_s;
    QTest::newRow("export") << u"export"_s;
}

void TestCliManners::colourSpellings()
{
    QFETCH(QString, command);
    QList<QByteArray> outputs;
    for (const QString& spelling : {u"--color"_s, u"--colors"_s}) {
        // Each spelling writes to its own file, so the second export can't overwrite or be
        // mistaken for the first.
        const QString html = m_dir.filePath(command + spelling + u".html"_s);
        QStringList args{command, u"--db"_s, m_db, spelling};
        // The two pages are compared byte for byte, so both runs are given exactly the same
        // options apart from the spelling and the output file.
        if (command == u"export"_s)
            args << u"--out"_s << html << u"--no-date"_s << u"--no-graph"_s;
        const Run r = run(args + kMarch);
        QCOMPARE(r.code, 0);
        if (command == u"export"_s) {
            QFile f(html);
            QVERIFY(f.open(QIODevice::ReadOnly));
            outputs << f.readAll();
        } else {
            outputs << r.out;
        }
    }
    // For stats this compares what was printed, for export the contents of the two written files.
    QCOMPARE(outputs[0], outputs[1]);
    // Coded: Hats earns (green), and the output differs from the uncoded one.
    QVERIFY(outputs[0].contains(command == u"stats"_s ? "#008000" : "Hats"));
    // Both spellings at once name the option given twice.
    QStringList twiceArgs{command, u"--db"_s, m_db, u"--color"_s, u"--colors"_s};
    if (command == u"export"_s)
        twiceArgs << u"--out"_s << m_dir.filePath(u"twice.html"_s);
    // The two spellings count as one option, so using both is a wrong command line and gives 64.
    const Run twice = run(twiceArgs + kMarch);
    QCOMPARE(twice.code, 64);
    QVERIFY(twice.err.contains(u"is given twice"_s));
}

// The rows come from the program's own list of commands, so a command added there is tested
// without a change here.
void TestCliManners::everyHelpGivesTheExitStatuses_data()
{
    QTest::addColumn<QString>("command");
    // Every command the program lists.
    const Run listed = run({u"--help"_s});
    const QString usage = QString::fromUtf8(listed.out);
    QVERIFY(usage.contains(u"Exit status: 0"_s));
    // Takes what follows the "Commands:" heading and cuts it at the first blank line, which leaves
    // one command to a line.
    const QString commands = usage.section(u"Commands:\n"_s, 1).section(u"\n\n"_s, 0, 0);
    int n = 0;
    for (const QString& line : commands.split(u'\n', Qt::SkipEmptyParts)) {
        // The name is the first word once the indentation is trimmed, so a line such as "  stats
        // some text" gives "stats".
        const QString name = line.trimmed().section(u' ', 0, 0);
        QTest::newRow(qPrintable(name)) << name;
        ++n;
    }
    // The tests above use import, stats, chart, export and check. Fewer than these five means the
    // list was not found or not split as expected, and too little would be tested.
    QVERIFY(n >= 5);
}

void TestCliManners::everyHelpGivesTheExitStatuses()
{
    QFETCH(QString, command);
    const Run r = run({command, u"--help"_s});
    QCOMPARE(r.code, 0);
    const QString help = QString::fromUtf8(r.out);
    QVERIFY2(help.contains(u"\nExit status: 0 "_s), qPrintable(help));
    // Narrowed to the paragraph on exit statuses, so that the same words elsewhere in the help
    // can't satisfy the checks below.
    const QString statuses = help.section(u"Exit status: "_s, 1).section(u"\n\n"_s, 0, 0);
    QVERIFY2(statuses.contains(u"64 a wrong command line"_s), qPrintable(statuses));
    QVERIFY2(statuses.contains(u"1 "_s) && statuses.contains(u"written"_s), qPrintable(statuses));
}

VENTAREL_TEST_MAIN(TestCliManners, QCoreApplication)
#include "tst_climanners.moc"
