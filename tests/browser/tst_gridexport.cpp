/*
 * Builds one small database of campaign days, fills a statistics grid from it for March 2007, and
 * checks the grid's CSV and tab-separated text against reference files. initTestCase runs before
 * the other tests and leaves the database file and the filled grid in members; the tests after it
 * read these without changing them. The command-line tests run the real program on the same file
 * over the same dates, so its output can be held against the same grid or against a reference.
 */
#include "core/stats/ComparedStatistics.h"
#include "core/stats/GridExport.h"
#include "core/stats/GridLayout.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatGrid.h"
#include "support/Reference.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

// The grid as CSV and as clipboard text, from the library and from ventarel-cli, against
// reference files under tests/fixtures/grid.
class TestGridExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void field_data();
    void field();
    void csvAndTsvMatchReferences();
    void selectedBlock();
    void savedFile();
    void cliWritesTheSameBytes_data();
    void cliWritesTheSameBytes();

private:
    QByteArray cli(const QStringList& args);
    // Declared ahead of the database pointer, so it is destroyed after it: the folder and its
    // files go once the pointer is gone.
    QTemporaryDir m_dir;
    QString m_file;
    DatabasePtr m_db;
    StatGrid m_grid;
};

namespace {

// The comma needs quoting in CSV alone, the quotes and the line break in both formats.
const QString kAwkwardName = u"Shoes, \"Big\" sale\nspring"_s;

QString reference(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES) + u"/grid/"_s + name;
}

} // namespace

void TestGridExport::initTestCase()
{
    m_file = m_dir.filePath(u"names.vtr"_s);
    QVERIFY(createDatabaseFile(m_file).ok());
    m_db = openDatabaseFile(m_file).take();
    // Costs are in millionths of a currency unit: 6'500'000 is exported as 6.5. The line of 27
    // February lies outside March and gives the comparison with the previous period its 10 clicks.
    const struct
    {
        QString campaign;
        const char* day;
        int clicks;
        long long cost;
        double value;
    } lines[] = {
        {kAwkwardName, "2007-03-05", 12, 6'500'000, 4.25},
        {kAwkwardName, "2007-02-27", 10, 5'000'000, 0},
        {u"=HYPERLINK(\"x\")"_s, "2007-03-06", 3, 1'000'000, 30},
        {u"+running +shoes"_s, "2007-03-07", 1234567, 0, 0},
    };
    // Fifty impressions a click make CTR 2% in each line. The cpc is a whole-number division,
    // 6'500'000 / 12 = 541666, so a line added here must not have 0 clicks.
    for (const auto& l : lines)
        insertCampaignDay(*m_db, l.campaign, QString::fromLatin1(l.day),
                          {{u"Clicks"_s, l.clicks},
                           {u"Impressions"_s, l.clicks * 50},
                           {u"cost"_s, l.cost},
                           {u"cpc"_s, l.cost / l.clicks},
                           {u"ConvValue"_s, l.value}});
    GridLayout::initGrid(m_grid, true);
    QVERIFY(showNodeStatistics(m_grid, *m_db, NodeFilter::root(), QDate(2007, 3, 1),
                               QDate(2007, 3, 31), true)
                .ok());
}

void TestGridExport::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Spring sale"_s << u","_s << u"Spring sale"_s;
    QTest::newRow("comma quoted") << u"a,b"_s << u","_s << u"\"a,b\""_s;
    // The separator decides: the same comma that is quoted in CSV stays bare between tabs.
    QTest::newRow("comma kept in tsv") << u"a,b"_s << u"\t"_s << u"a,b"_s;
    QTest::newRow("tab quoted in tsv") << u"a\tb"_s << u"\t"_s << u"\"a\tb\""_s;
    QTest::newRow("quote doubled") << u"say \"hi\""_s << u","_s << u"\"say \"\"hi\"\"\""_s;
    QTest::newRow("line break") << u"a\r\nb"_s << u"\t"_s << u"\"a\r\nb\""_s;
    // A leading apostrophe makes a spreadsheet take the cell as text instead of running it.
    QTest::newRow("formula") << u"=1+2"_s << u","_s << u"'=1+2"_s;
    // The apostrophe goes inside the quotes, so it is part of the field's content.
    QTest::newRow("formula with comma") << u"@SUM(1,2)"_s << u","_s << u"\"'@SUM(1,2)\""_s;
    // A sign in front of a plain number or percentage is no formula, and the figure stays usable
    // as a number.
    QTest::newRow("negative figure") << u"-.5%"_s << u","_s << u"-.5%"_s;
    QTest::newRow("signed change") << u"+12.5%"_s << u","_s << u"+12.5%"_s;
    // The unit after the number makes this more than a plain figure, so its leading minus gets the
    // apostrophe.
    QTest::newRow("change in points") << u"-0.75 pt"_s << u","_s << u"'-0.75 pt"_s;
    QTest::newRow("exponent") << u"1E+15"_s << u","_s << u"1E+15"_s;
}

void TestGridExport::field()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(GridExport::field(text, separator.front()), expected);
}

void TestGridExport::csvAndTsvMatchReferences()
{
    const QByteArray csv = GridExport::csv(m_grid);
    QVERIFY(csv.startsWith("Campaigns,Clicks,Impr.,CTR,"));
    QVERIFY(csv.contains("\"Shoes, \"\"Big\"\" sale\nspring\",12,600,2%,0.54,6.5,"));
    QVERIFY(csv.endsWith("\r\n"));
    QVERIFY(matchesReference(csv, reference(u"name-comma-quote-break.csv"_s)));
    // The tab-separated text is a QString, as the clipboard takes it, and needs encoding before it
    // can be compared with a file's bytes.
    QVERIFY(matchesReference(GridExport::tsv(m_grid).toUtf8(),
                             reference(u"name-comma-quote-break.tsv"_s)));
}

void TestGridExport::selectedBlock()
{
    // Rows and columns of a selection, header first; the blank row and row 0 are not data.
    const int summary = m_grid.rows() - 1;
    // Rows come out in the order given, here the summary before row 1. Its cost is 6.5 + 1 + 0 =
    // 7.5.
    QCOMPARE(GridExport::tsv(m_grid, {summary, 1}, {0, 5}),
             u"Campaigns\tCost\nSummary\t7.5\n'+running +shoes\t0\n"_s);
    // Row 0 in the selection adds no second header; row 2 is the campaign with 3 clicks.
    QCOMPARE(GridExport::tsv(m_grid, {0, 2}, {1}), u"Clicks\n3\n"_s);
}

void TestGridExport::savedFile()
{
    const QString path = m_dir.filePath(u"grid.csv"_s);
    QVERIFY(GridExport::saveCsv(path, m_grid).ok());
    QFile saved(path);
    // Opened without text mode, so the line ends are compared as they were written.
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), GridExport::csv(m_grid));
    const QString missing = m_dir.filePath(u"no such folder/grid.csv"_s);
    // The folder does not exist: saving has to fail, with the full path in the message.
    const Status s = GridExport::saveCsv(missing, m_grid);
    QVERIFY(!s.ok());
    QVERIFY2(s.error.contains(missing), qPrintable(s.error));
}

void TestGridExport::cliWritesTheSameBytes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QByteArray>("summary"); // the clicks of March, of the other period, change
    // An empty reference name stands for the library's own CSV of the grid instead of a file.
    QTest::newRow("csv") << QStringList{u"--format"_s, u"csv"_s} << QString() << QByteArray();
    // March 2007 has 31 days: the 31 before it run from 29 January to 28 February.
    QTest::newRow("csv, previous period")
        << QStringList{u"--format"_s, u"csv"_s, u"--compare"_s, u"previous"_s}
        << u"compare-previous.csv"_s << QByteArray("\r\nSummary,1234582,10,+12345720%,");
    // March has 12 + 3 + 1234567 = 1234582 clicks against 10 before it: (1234582 - 10) / 10 is a
    // change of +12345720%.
    QTest::newRow("tsv, previous period")
        << QStringList{u"--format"_s, u"tsv"_s, u"--compare"_s, u"previous"_s}
        << u"compare-previous.tsv"_s << QByteArray("\nSummary\t1234582\t10\t+12345720%\t");
    QTest::newRow("tsv") << QStringList{u"--format"_s, u"tsv"_s} << u"name-comma-quote-break-cli.tsv"_s
                         << QByteArray("\nSummary\t");
    // March 2006 has no lines, so its clicks are 0 and the change stays empty: there is no
    // percentage of zero.
    QTest::newRow("csv, a year earlier")
        << QStringList{u"--format"_s, u"csv"_s, u"--compare"_s, u"year"_s} << u"compare-year.csv"_s
        << QByteArray("\r\nSummary,1234582,0,,");
}

void TestGridExport::cliWritesTheSameBytes()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reference);
    QFETCH(QByteArray, summary);
    const QByteArray out = cli(args);
    if (reference.isEmpty()) {
        QCOMPARE(out, GridExport::csv(m_grid));
        return;
    }
    // The fetched variable hides the function of the same name, hence the leading colons.
    QVERIFY(matchesReference(out, ::reference(reference)));
    QVERIFY2(out.contains(summary), out.constData());
    // A name a spreadsheet would run is written as text, as the clipboard writes it.
    QVERIFY2(out.contains("'=HYPERLINK") && !out.contains("\n=HYPERLINK") &&
                 !out.contains(",=HYPERLINK"),
             out.constData());
}

QByteArray TestGridExport::cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), QStringList{u"stats"_s, u"--db"_s, m_file, u"--from"_s,
                                                      u"2007-03-01"_s, u"--to"_s, u"2007-03-31"_s} +
                                              args);
    // A timeout or a failing exit code only prints a warning with the program's error text. The
    // caller still gets whatever was written, and its comparisons decide the result.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

VENTAREL_TEST_MAIN(TestGridExport, QCoreApplication)
#include "tst_gridexport.moc"
