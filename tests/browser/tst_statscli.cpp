/*
 * Runs the command line program as a separate process on small databases built here, and compares
 * its output with stored references or with sums of the inserted lines. initTestCase fills one
 * database and copies it before any run of the program has touched it. The reference rows all
 * share the first file, while the read-only test makes its own copies of the second, so neither
 * depends on what the other did to its file. The last test builds a separate database with days
 * decades apart and holds stats and chart to the same total.
 */
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "support/Reference.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

// ventarel-cli stats against reference files under tests/fixtures/stats. Run with
// VENTAREL_UPDATE_REFERENCES=1 to rewrite them after a deliberate change of the output.
class TestStatsCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void matchesReference_data();
    void matchesReference();
    void readOnlyFileIsBrowsed_data();
    void readOnlyFileIsBrowsed();
    void allCoversEveryStoredDay();

private:
    QTemporaryDir m_dir;
    // A path, not a connection. matchesReference names the same file as stats.vtr relative to
    // m_dir, so the name given in initTestCase must stay equal to the one there.
    QString m_db;
    QString m_unsummed; // a copy of the database before its sums were ever built
};

void TestStatsCli::initTestCase()
{
    m_db = m_dir.filePath(u"stats.vtr"_s);
    QVERIFY(createDatabaseFile(m_db).ok());
    auto db = openDatabaseFile(m_db).take();
    // The apostrophe and the blanks around one O'Brien are deliberate, as is boots having a
    // content line only. The rows of matchesReference_data rely on them, and a change to any line
    // here also changes the stored references.
    const struct
    {
        const char *campaign, *adgroup, *net, *keyword, *type, *day;
        int clicks, imps;
        long long cost;
        int conv;
        double value, pos;
    } lines[] = {
        {"O'Brien", "Spring", "Search Only", "shoes", "Broad", "2007-03-05", 12, 800, 6'000'000, 2,
         4.5, 1.5},
        {"O'Brien", "Spring", "Search Only", "shoes", "Exact", "2007-03-06", 3, 90, 900'000, 1, 30,
         3},
        {"O'Brien", "Spring", "Content Only", "boots", "Broad", "2007-03-07", 7, 5000, 700'000, 0,
         0, 2},
        {" O'Brien ", "Spring", "Search Only", "shoes", "Broad", "2007-03-08", 1, 10, 0, 0, 0, 0},
        {"Zeta", "z", "Search Only", "k", "Phrase", "2007-04-02", 40, 1000, 10'000'000, 4, 20, 2.4},
    };
    // cpc is worked out in whole numbers: 6'000'000 / 12 = 500'000 for the first line. The test
    // for zero clicks lets a line without clicks be added without dividing by zero.
    for (const auto& l : lines)
        insertLine(*db, {{u"Campaign"_s, QString::fromLatin1(l.campaign)},
                         {u"Adgroup"_s, QString::fromLatin1(l.adgroup)},
                         {u"AdwordsTyp"_s, QString::fromLatin1(l.net)},
                         {u"KeyWord"_s, QString::fromLatin1(l.keyword)},
                         {u"kwType"_s, QString::fromLatin1(l.type)},
                         {u"GoogleDate"_s, QString::fromLatin1(l.day)},
                         {u"Clicks"_s, l.clicks},
                         {u"Impressions"_s, l.imps},
                         {u"cost"_s, l.cost},
                         {u"conv"_s, l.conv},
                         {u"ConvValue"_s, l.value},
                         {u"Pos"_s, l.pos},
                         {u"cpc"_s, l.clicks ? l.cost / l.clicks : 0}});
    // The connection must be gone before the copy, so that the copied file holds all the inserted
    // lines and nothing is still at work on it.
    db.reset();
    m_unsummed = m_dir.filePath(u"unsummed.vtr"_s);
    QVERIFY(QFile::copy(m_db, m_unsummed));
}

void TestStatsCli::matchesReference_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reference");
    QTest::newRow("root") << QStringList{u"--range"_s, u"all"_s} << 0 << u"root-all.txt"_s;
    // March holds four lines under the two spellings, 12 + 3 + 7 + 1 = 23 clicks. The last click
    // is on the spelling with blanks, so it would be missing if only the exact name were selected.
    QTest::newRow("campaign with blanks merged, colours")
        << QStringList{u"--campaign"_s, u"O'Brien"_s,    u"--from"_s,  u"2007-03-01"_s,
                       u"--to"_s,       u"2007-03-31"_s, u"--colors"_s}
        << 0 << u"campaign-apostrophe-colors.txt"_s;
    QTest::newRow("ad group as tsv")
        << QStringList{u"--campaign"_s, u"O'Brien"_s, u"--adgroup"_s, u"Spring"_s,
                       u"--range"_s,    u"all"_s,     u"--format"_s,  u"tsv"_s}
        << 0 << u"adgroup-networks.tsv"_s;
    // shoes has Broad lines as well as an Exact one. Only the line of 6 March with its 3 clicks
    // belongs to the chosen type.
    QTest::newRow("keyword type") << QStringList{u"--campaign"_s, u"O'Brien"_s,   u"--adgroup"_s,
                                                 u"Spring"_s,     u"--network"_s, u"search"_s,
                                                 u"--keyword"_s,  u"shoes"_s,     u"--kwtype"_s,
                                                 u"Exact"_s,      u"--range"_s,   u"all"_s,
                                                 u"--colors"_s}
                                  << 0 << u"kwtype-of-two-shows-its-own.txt"_s;
    // boots exists in this ad group, but not on the search side. That is an empty result with exit
    // code 0, unlike the unknown campaign below, which ends with 2.
    QTest::newRow("content-only keyword on the search side")
        << QStringList{u"--campaign"_s, u"O'Brien"_s, u"--adgroup"_s, u"Spring"_s,
                       u"--network"_s,  u"search"_s,  u"--keyword"_s, u"boots"_s,
                       u"--range"_s,    u"all"_s}
        << 0 << u"keyword-content-only-empty.txt"_s;
    // April has 30 days: 2 to 31 March before it, which hold O'Brien's lines only.
    QTest::newRow("root against the previous period")
        << QStringList{u"--from"_s,     u"2007-04-01"_s, u"--to"_s,
                       u"2007-04-30"_s, u"--compare"_s,  u"previous"_s}
        << 0 << u"root-previous-period.txt"_s;
    QTest::newRow("unknown node") << QStringList{u"--campaign"_s, u"Nobody"_s, u"--range"_s,
                                                 u"all"_s}
                                  << 2 << u"unknown-node.err"_s;
}

// The ending of the reference name selects the stream: .err compares standard error, other names
// standard output. A new row for a failing call therefore needs a reference ending in .err.
void TestStatsCli::matchesReference()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, reference);
    QProcess cli;
    cli.setWorkingDirectory(m_dir.path());
    cli.start(QStringLiteral(VENTAREL_CLI),
              QStringList{u"stats"_s, u"--db"_s, u"stats.vtr"_s} + args);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), exitCode);
    const bool isError = reference.endsWith(u".err"_s);
    const QString actual =
        QString::fromUtf8(isError ? cli.readAllStandardError() : cli.readAllStandardOutput());
    // The leading :: is needed, because inside the class the plain name finds this test method
    // instead of the helper.
    QVERIFY(::matchesReference(actual.toUtf8(),
                               QStringLiteral(VENTAREL_FIXTURES) + u"/stats/"_s + reference));
}

void TestStatsCli::readOnlyFileIsBrowsed_data()
{
    QTest::addColumn<bool>("sumsCurrent");
    QTest::newRow("its sums current: read from them") << true;
    QTest::newRow("its sums out of date: summed from the lines") << false;
}

// Both rows must give the output of the same reference, root-all.txt, whether the sums are current
// or not. The file's bytes are read before and after the run to show that the program left it
// unchanged.
void TestStatsCli::readOnlyFileIsBrowsed()
{
    QFETCH(bool, sumsCurrent);
    const QString file = m_dir.filePath(u"read-only-%1.vtr"_s.arg(sumsCurrent));
    QFile::remove(file);
    QVERIFY(QFile::copy(m_unsummed, file));
    // Rebuilding the sums writes to the file, so it is made writable first and read-only only
    // after that connection has closed.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    if (sumsCurrent) {
        auto db = openDatabaseFile(file).take();
        QVERIFY(Rollups::rebuild(*db).ok());
    }
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    {
        // Confirms that the copy really is in the state the row names; otherwise both rows could
        // pass by the same route.
        auto db = openDatabaseFile(file, kBusyTimeoutMs, OpenFor::Reading).take();
        QVERIFY(db);
        QCOMPARE(Rollups::current(*db), sumsCurrent);
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    QProcess cli;
    cli.start(QStringLiteral(VENTAREL_CLI),
              QStringList{u"stats"_s, u"--db"_s, file, u"--range"_s, u"all"_s});
    QVERIFY(cli.waitForFinished(60000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QVERIFY(::matchesReference(cli.readAllStandardOutput(),
                               QStringLiteral(VENTAREL_FIXTURES) + u"/stats/root-all.txt"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QVERIFY(!QFile::exists(file + u"-journal"_s));
}

// "all" is every day the database holds, before 1989 and after 2031 too, for the grid as for
// the chart.
void TestStatsCli::allCoversEveryStoredDay()
{
    const QString file = m_dir.filePath(u"years.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        auto db = openDatabaseFile(file).take();
        const struct
        {
            const char* day;
            int clicks;
        } lines[] = {{"1980-01-02", 5}, {"2007-03-05", 12}, {"2040-06-01", 40}};
        for (const auto& l : lines)
            insertLine(*db, {{u"Campaign"_s, u"c"_s},
                             {u"GoogleDate"_s, QString::fromLatin1(l.day)},
                             {u"Clicks"_s, l.clicks}});
    }
    const auto run = [&](const QStringList& args) {
        QStringList withDb = args;
        withDb.insert(1, u"--db"_s);
        withDb.insert(2, file);
        QProcess cli;
        cli.start(QStringLiteral(VENTAREL_CLI), withDb);
        cli.waitForFinished(60000);
        return QString::fromUtf8(cli.readAllStandardOutput());
    };
    const QString csv = run({u"stats"_s, u"--range"_s, u"all"_s, u"--format"_s, u"csv"_s});
    // 5 + 12 + 40 = 57 clicks; leaving out either outer year would give 52 or 17.
    QVERIFY2(csv.contains(u"\r\nSummary,57,"_s), qPrintable(csv));
    const QStringList bars = run({u"chart"_s, u"--range"_s, u"all"_s, u"--metric"_s,
                                  u"Clicks"_s, u"--group"_s, u"months"_s})
                                 .split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(bars.size() > 2);
    // The bars are months, yet the first must carry 2 January, the first stored day, and not the
    // first of the month.
    QVERIFY2(bars.at(1).contains(u"\t1980-01-02\t"_s), qPrintable(bars.at(1)));
    QVERIFY2(bars.last().contains(u"\t2040-06-01\t"_s), qPrintable(bars.last()));
    double total = 0;
    // section with 3 takes everything from the fourth field on, so the figure has to be the last
    // field of its line to be read as a number.
    for (qsizetype i = 1; i < bars.size(); ++i)
        total += bars.at(i).section(u'\t', 3).toDouble();
    QCOMPARE(total, 57.0);
}

VENTAREL_TEST_MAIN(TestStatsCli, QCoreApplication)
#include "tst_statscli.moc"
