/*
 * Exports a small campaign database as an HTML report and checks the section that compares two
 * weeks. initTestCase writes one database file that both tests then open, and Qt Test runs it
 * before them. One test builds the report lines in process, first with the comparison off and then
 * on; the other runs the command line program on the same file and checks its HTML against a
 * stored reference.
 */
#include "core/report/ReportWriter.h"
#include "core/stats/ComparedStatistics.h"
#include "core/stats/GridLayout.h"
#include "support/Reference.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

// The report's "Insert Comparison" section: off by default, and from ventarel-cli export
// --compare the grid against the week before, against a reference file.
class TestReportComparison : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void offByDefault();
    void cliReportMatchesReference();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestReportComparison::initTestCase()
{
    m_file = m_dir.filePath(u"weeks.vtr"_s);
    QVERIFY(createDatabaseFile(m_file).ok());
    auto db = openDatabaseFile(m_file).take();
    // Two adjoining weeks: 25 February to 3 March and 4 to 10 March. Alpha has a day in both, the
    // second campaign only in the earlier week and the third only in the later one, so rows with
    // one side missing are covered too.
    const struct
    {
        const char *campaign, *day;
        int clicks;
        long long cost;
        double value;
    } lines[] = {
        {"Alpha", "2007-03-04", 20, 10'000'000, 30},
        {"Alpha", "2007-02-25", 16, 12'000'000, 24},
        {"<Gone>", "2007-03-03", 4, 2'000'000, 0},
        {"New & Co", "2007-03-07", 5, 1'000'000, 0},
    };
    // Clicks must not be zero in a fixture line, because cpc is cost / clicks in whole numbers:
    // Alpha's first line gives 10'000'000 / 20 = 500'000.
    for (const auto& l : lines)
        insertCampaignDay(*db, QString::fromLatin1(l.campaign), QString::fromLatin1(l.day),
                          {{u"Clicks"_s, l.clicks},
                           {u"Impressions"_s, l.clicks * 100},
                           {u"cost"_s, l.cost},
                           {u"cpc"_s, l.cost / l.clicks},
                           {u"ConvValue"_s, l.value}});
}

void TestReportComparison::offByDefault()
{
    auto db = openDatabaseFile(m_file).take();
    ReportInput in;
    in.node = NodeFilter::root();
    in.start = QDate(2007, 3, 4);
    in.end = QDate(2007, 3, 10);
    in.otherStart = QDate(2007, 2, 25);
    in.otherEnd = QDate(2007, 3, 3);
    GridLayout::initGrid(in.grid, false);
    auto compared = showComparedStatistics(in.grid, *db, in.node, in.start, in.end, in.otherStart,
                                           in.otherEnd, false);
    QVERIFY(compared);
    in.comparison = compared.take();
    ReportOptions opts;
    QVERIFY(!opts.comparison);
    const QStringList without = reportLines(in, opts, true);
    QVERIFY(!without.join(u'\n').contains(u"Compared with"_s));
    opts.comparison = true;
    const QStringList with = reportLines(in, opts, true);
    // The section comes after the statistics table; everything before it stays as it was.
    const qsizetype at = with.indexOf(
        u"<p class=\"Stil5\"><strong>Compared with: 02/25/2007 - 03/03/2007</strong></p>"_s);
    // indexOf gives -1 for a missing heading, and at 0 the comparison of the two beginnings below
    // would compare nothing.
    QVERIFY(at > 0);
    QCOMPARE(with.mid(0, at), without.mid(0, at));
    QVERIFY(with.contains(u"<th class=\"Stil5\"><div align=\"left\">Clicks (other)</div></th>"_s));
}

void TestReportComparison::cliReportMatchesReference()
{
    const QString out = m_dir.filePath(u"report.html"_s);
    QProcess cli;
    cli.start(QStringLiteral(VENTAREL_CLI),
              {u"export"_s, u"--db"_s, m_file, u"--from"_s, u"2007-03-04"_s, u"--to"_s,
               u"2007-03-10"_s, u"--compare"_s, u"previous"_s, u"--color"_s, u"--no-graph"_s,
               u"--no-date"_s, u"--out"_s, out});
    // Also false when the program cannot be started, so the exit code below is read only from a
    // finished run.
    QVERIFY(cli.waitForFinished(60000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray html = written.readAll();
    // Alpha: 20 clicks against 16 is good, in green; the names keep their markup escaped.
    QVERIFY(html.contains("<td><div align=\"right\"><span style=\"color: #008000\">+25%</span>"));
    QVERIFY(html.contains("&lt;Gone&gt;"));
    QVERIFY(matchesReference(html, QStringLiteral(VENTAREL_FIXTURES) +
                                       u"/report/compare-previous-week.html"_s));
}

VENTAREL_TEST_MAIN(TestReportComparison, QCoreApplication)
#include "tst_reportcomparison.moc"
