/*
 * Runs the command line tool's chart command as a child process and checks what it prints, how it
 * exits and which pictures it writes. initTestCase fills a temporary database once, and the tests
 * reach it through the path in m_db, so they depend on its lines staying as written. run() turns
 * one call into a text transcript, which the tests compare with a reference or take apart by line
 * and tab.
 */
#include "core/chart/ChartPicture.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "support/Reference.h"
#include "support/SvgRects.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Transaction.h>

#include <QProcess>

using namespace Qt::StringLiterals;

// `ventarel-cli chart` against a checked-in reference. VENTAREL_UPDATE_REFERENCES=1 rewrites
// the reference on purpose; a mismatch prints the differing lines.
class TestChartCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void matchesReference();
    void lastWeekHasSevenDays();
    void unknownNodeIsRefused();
    void picturesOfTheChart();

private:
    QString run(const QStringList& args);
    QTemporaryDir m_dir;
    QString m_db;
};

// Writes 45 days, 2007-01-25 to 2007-03-10, with 16 keyword lines and 4 content lines a day. The
// numbers follow from day and idx by formula, because the reference holds figures made from them;
// a changed formula means a changed reference.
void TestChartCli::initTestCase()
{
    m_db = m_dir.filePath(u"shop.vtr"_s);
    QVERIFY(createDatabaseFile(m_db).ok());
    auto db = openDatabaseFile(m_db).take();
    SQLite::Transaction tx(*db);
    const QStringList campaigns{u"Spring Sale"_s, u"O'Brien Shoes"_s};
    const QStringList adgroups{u"Boots"_s, u"Sandals"_s};
    const QStringList keywords{u"red boots"_s, u"boots"_s};
    const QStringList types{u"Broad"_s, u"Exact"_s};
    const QDate first(2007, 1, 25);
    for (int day = 0; day < 45; ++day) {
        const QString date = first.addDays(day).toString(Qt::ISODate);
        // Runs from 0 to 15 over the day's keyword lines and restarts each day, so a given keyword
        // line keeps the same MaxCpc throughout.
        int idx = 0;
        for (int c = 0; c < 2; ++c)
            for (int a = 0; a < 2; ++a) {
                for (int k = 0; k < 2; ++k)
                    for (int t = 0; t < 2; ++t, ++idx) {
                        // Gives 0 to 10 clicks. Day 1 with idx 2 has (7 + 6) % 11 = 2, hence 2 *
                        // 20 + 50 + 10 = 100 impressions and a cost of 2 * 350,000 = 700,000.
                        // Without clicks a line still has 50 impressions or more.
                        const int clicks = (day * 7 + idx * 3) % 11;
                        insertLine(*db, {{"Campaign", campaigns[c]},
                                         {"Adgroup", adgroups[a]},
                                         {"AdwordsTyp", "Search Only"},
                                         {"KeyWord", keywords[k]},
                                         {"kwType", types[t]},
                                         {"GoogleDate", date},
                                         {"Clicks", clicks},
                                         {"Impressions", clicks * 20 + 50 + idx * 5},
                                         {"cost", clicks * (300'000 + idx * 25'000)},
                                         {"conv", clicks / 4},
                                         {"Transactions", clicks / 5},
                                         {"Budget", c == 0 ? 50'000'000 : 30'000'000},
                                         {"MaxCpc", 800'000 + idx * 50'000},
                                         {"Pos", (day + idx) % 9 == 0
                                                     ? 0.0
                                                     : 1.0 + (idx % 4) * 0.7 + (day % 3) * 0.1}});
                    }
                // One content line per ad group and day, with its bid in MaxContentCpc and neither
                // MaxCpc nor Pos given. Clicks cycle through 0 to 3.
                insertLine(*db, {{"Campaign", campaigns[c]},
                                 {"Adgroup", adgroups[a]},
                                 {"AdwordsTyp", "Content Only"},
                                 {"KeyWord", "content"},
                                 {"kwType", "Broad"},
                                 {"GoogleDate", date},
                                 {"Clicks", day % 4},
                                 {"Impressions", 400 + day},
                                 {"cost", (day % 4) * 210'000},
                                 {"Budget", c == 0 ? 50'000'000 : 30'000'000},
                                 {"MaxContentCpc", 350'000 + (day + a) % 6 * 10'000}});
            }
    }
    // SQLiteCpp rolls back an uncommitted transaction when tx is destroyed, so without this the
    // inserted lines would be lost.
    tx.commit();
    // As an import leaves the file: its sums match the lines.
    QVERIFY(Rollups::rebuild(*db).ok());
}

// Returns the command as shown, standard output, the first line of standard error if there is one,
// then the exit code and a blank line. args must start with --db and its path, because the first
// two entries are left out of the shown command.
QString TestChartCli::run(const QStringList& args)
{
    QProcess p;
    // An environment set on QProcess replaces the inherited one, so it starts as a copy, and it
    // must be set before start().
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C"_s); // English month abbreviations in the labels
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VENTAREL_CLI), QStringList{u"chart"_s} + args);
    p.waitForFinished(60'000);
    QString shown = u"$ chart --db shop.vtr"_s;
    // The temporary path differs from run to run and would never match a reference. Arguments with
    // a space or an apostrophe are put in double quotes, as in --campaign "O'Brien Shoes".
    for (const QString& a : args.mid(2))
        shown += a.contains(u' ') || a.contains(u'\'') ? u" \""_s + a + u'"' : u' ' + a;
    shown += u'\n';
    const QString err = QString::fromUtf8(p.readAllStandardError()).section(u'\n', 0, 0);
    return shown + QString::fromUtf8(p.readAllStandardOutput()) +
           (err.isEmpty() ? QString() : err + u'\n') + u"[exit %1]\n\n"_s.arg(p.exitCode());
}

void TestChartCli::matchesReference()
{
    const QStringList db{u"--db"_s, m_db};
    // The blocks of the reference follow the order of these calls. Among them are a range that
    // starts ten days before the first line, one that ends before it starts, an unknown metric,
    // and a keyword given without a campaign or together with the content network.
    const QStringList calls[] = {
        {u"--from"_s, u"2007-01-25"_s, u"--to"_s, u"2007-03-10"_s, u"--metric"_s, u"Clicks"_s,
         u"--group"_s, u"weeks"_s},
        {u"--range"_s, u"all"_s, u"--metric"_s, u"Average Cost Per Click"_s, u"--group"_s,
         u"days"_s},
        {u"--campaign"_s, u"O'Brien Shoes"_s, u"--range"_s, u"all"_s, u"--metric"_s, u"Budget"_s,
         u"--group"_s, u"months"_s},
        {u"--campaign"_s, u"Spring Sale"_s, u"--adgroup"_s, u"Boots"_s, u"--network"_s, u"search"_s,
         u"--keyword"_s, u"red boots"_s, u"--kwtype"_s, u"Exact"_s, u"--from"_s, u"2007-02-01"_s,
         u"--to"_s, u"2007-02-28"_s, u"--metric"_s, u"Position"_s, u"--group"_s, u"weeks"_s},
        {u"--campaign"_s, u"Spring Sale"_s, u"--adgroup"_s, u"Boots"_s, u"--network"_s,
         u"content"_s, u"--range"_s, u"all"_s, u"--metric"_s, u"max-content-cpc"_s, u"--group"_s,
         u"months"_s},
        {u"--from"_s, u"2007-01-15"_s, u"--to"_s, u"2007-03-10"_s, u"--metric"_s, u"Max CPC"_s,
         u"--group"_s, u"months"_s},
        {u"--from"_s, u"2007-03-10"_s, u"--to"_s, u"2007-03-01"_s, u"--metric"_s,
         u"Click Through Rate"_s, u"--group"_s, u"days"_s},
        {u"--range"_s, u"all"_s, u"--metric"_s, u"Nope"_s, u"--group"_s, u"days"_s},
        {u"--keyword"_s, u"boots"_s, u"--range"_s, u"all"_s, u"--metric"_s, u"Clicks"_s,
         u"--group"_s, u"days"_s},
        {u"--campaign"_s, u"Spring Sale"_s, u"--adgroup"_s, u"Boots"_s, u"--network"_s,
         u"content"_s, u"--keyword"_s, u"boots"_s, u"--range"_s, u"all"_s, u"--metric"_s,
         u"Clicks"_s, u"--group"_s, u"days"_s},
    };
    QString actual;
    for (const QStringList& c : calls)
        actual += run(db + c);

    const QString reference = QStringLiteral(VENTAREL_FIXTURES "/chart/cli-chart.txt");
    // The leading :: is needed because the member function of the same name hides the free one
    // inside the class.
    QVERIFY(::matchesReference(actual.toUtf8(), reference));
}

// The clock moves, so the preset is checked by its shape: seven days from a Sunday.
void TestChartCli::lastWeekHasSevenDays()
{
    const QStringList lines = run({u"--db"_s, m_db, u"--range"_s, u"last-week"_s, u"--metric"_s,
                                   u"Clicks"_s, u"--group"_s, u"days"_s})
                                  .split(u'\n');
    QCOMPARE(lines.at(1), u"unit: days, step: 1"_s);
    QCOMPARE(lines.at(9), u"[exit 0]"_s);
    const QDate sunday = QDate::fromString(lines.at(2).section(u'\t', 1, 1), Qt::ISODate);
    QCOMPARE(sunday.dayOfWeek(), 7);
    QCOMPARE(lines.at(8).section(u'\t', 2, 2), sunday.addDays(6).toString(Qt::ISODate));
}

void TestChartCli::unknownNodeIsRefused()
{
    const QString shown =
        run({u"--db"_s, m_db, u"--campaign"_s, u"No such campaign"_s, u"--range"_s, u"all"_s,
             u"--metric"_s, u"Clicks"_s, u"--group"_s, u"days"_s});
    QVERIFY2(shown.contains(u"has no node Campain: 'No such campaign'"_s), qPrintable(shown));
    QVERIFY2(shown.endsWith(u"[exit 2]\n\n"_s), qPrintable(shown));
    // The refusal has to come before any part of the chart is printed.
    QVERIFY(!shown.contains(u"unit:"_s));
}

void TestChartCli::picturesOfTheChart()
{
    const QString png = m_dir.filePath(u"chart.png"_s);
    const QString svg = m_dir.filePath(u"chart.svg"_s);
    const QString shown = run({u"--db"_s, m_db, u"--from"_s, u"2007-02-01"_s, u"--to"_s,
                               u"2007-02-28"_s, u"--metric"_s, u"Clicks"_s, u"--group"_s, u"days"_s,
                               u"--png"_s, png, u"--svg"_s, svg});
    QVERIFY2(shown.endsWith(u"[exit 0]\n\n"_s), qPrintable(shown));
    int drawn = 0; // the days with clicks, each one bar
    for (const QString& line : shown.split(u'\n')) {
        // Three tabs mark a bar's line; the command, unit and exit lines are passed over.
        if (line.count(u'\t') == 3 && line.section(u'\t', 3).toDouble() > 0)
            ++drawn;
    }
    // Guards the count used below: if no bar line were recognised, drawn would be 0 and a picture
    // without bars would match it.
    QVERIFY(drawn > 20);

    // The report's chart size at the offscreen screen's 96 dots per inch.
    const QImage picture(png);
    QCOMPARE(picture.size(), QSize(676, 281));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const XmlDocument doc = parseXml(file.readAll());
    QVERIFY2(doc.ok(), qPrintable(doc.error));
    QCOMPARE(filledRects(doc, ChartPicture::kBar).size(), drawn);
    // The SVG's coordinates are also the PNG's pixels, so a bar's centre found in one can be
    // looked up in the other.
    QCOMPARE(picture.pixelColor(filledRects(doc, ChartPicture::kBar).first().center().toPoint()),
             ChartPicture::kBar);

    const QString refused =
        run({u"--db"_s, m_db, u"--range"_s, u"all"_s, u"--metric"_s, u"Clicks"_s, u"--group"_s,
             u"days"_s, u"--png"_s, m_dir.filePath(u"no such folder/chart.png"_s)});
    QVERIFY2(refused.contains(u"no such folder/chart.png"_s) && refused.endsWith(u"[exit 2]\n\n"_s),
             qPrintable(refused));
}

VENTAREL_TEST_MAIN(TestChartCli, QCoreApplication)
#include "tst_chartcli.moc"
