#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/import/ReportColumns.h"
#include "core/import/RowImporter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/WorkFolder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCoreApplication>
#include <QDate>
#include <QMap>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A report of lines over two years in an order no key follows, names spelled three ways
// (" acme " is "Acme" to the sums), each line its own day so that every line is stored; with
// segments, every fourth line comes again at the end with one click more, as a report split by
// a column the table does not keep.
struct Line
{
    QByteArray campaign, adgroup, keyword, day;
    int clicks = 0;
    int impressions = 0;
};

std::vector<Line> reportLines(bool segments)
{
    constexpr int kLines = 400;
    const char* const campaigns[][3] = {
        {"Acme", "ACME", " acme "}, {"Beta", "beta", "BETA"}, {"Gamma", " GAMMA", "gamma"}};
    const char* const adgroups[][2] = {{"Shoes", "SHOES"}, {"Hats", "hats "}};
    std::vector<Line> lines;
    for (int i = 0; i < kLines; ++i) {
        Line l;
        l.campaign = campaigns[i % 3][(i / 3) % 3];
        l.adgroup = adgroups[i % 2][(i / 5) % 2];
        l.keyword =
            (i / 7) % 2 ? "Red " + QByteArray::number(i % 7) : "red " + QByteArray::number(i % 7);
        // 37 and 730 share no factor: every line its own day.
        l.day = QDate(2007, 1, 1).addDays((i * 37) % 730).toString(Qt::ISODate).toLatin1();
        l.clicks = i % 13;
        l.impressions = 10 * (i % 17) + 1;
        lines.push_back(l);
    }
    if (segments) {
        for (int i = 0; i < kLines; i += 4) {
            Line again = lines[size_t(i)];
            again.clicks = 1;
            again.impressions = 0;
            lines.push_back(again);
        }
    }
    return lines;
}

// The sums' key of a name: trimmed, ASCII letters in lower case (the names here are ASCII).
QString keyOf(const QByteArray& name)
{
    return QString::fromLatin1(name.trimmed().toLower());
}

// tblRollupCampaignMonth (periodChars 7) or tblRollupCampaignDay (10) as the lines give it,
// computed here: the spelling of each campaign and period's first line, its lines and clicks.
QMap<QString, QString> expectedCampaignPeriods(const std::vector<Line>& lines, bool segments,
                                               int periodChars)
{
    struct Group
    {
        QString spelled;
        int lines = 0, clicks = 0;
    };
    QMap<QString, Group> groups;
    QMap<QByteArray, bool> stored; // campaign, ad group, keyword and day
    for (const Line& l : lines) {
        const QByteArray identity = l.campaign + '|' + l.adgroup + '|' + l.keyword + '|' + l.day;
        const bool again = stored.contains(identity);
        if (again && !segments)
            continue;
        stored[identity] = true;
        const QString key = keyOf(l.campaign) + u' ' + QString::fromLatin1(l.day.left(periodChars));
        Group& g = groups[key];
        if (g.lines == 0)
            g.spelled = QString::fromLatin1(l.campaign.trimmed());
        g.lines += again ? 0 : 1;
        g.clicks += l.clicks;
    }
    QMap<QString, QString> out;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        out[it.key()] = u"%1:%2:%3"_s.arg(it->spelled).arg(it->lines).arg(it->clicks);
    return out;
}

QMap<QString, QString> storedCampaignPeriods(SQLite::Database& db, const std::string& table,
                                             const std::string& period)
{
    QMap<QString, QString> out;
    SQLite::Statement q(db, "SELECT campaign, " + period + ", lines, clicks FROM " + table);
    while (q.executeStep()) {
        const QString campaign = QString::fromUtf8(q.getColumn(0).getText());
        out[campaign.toLower() + u' ' + QString::fromUtf8(q.getColumn(1).getText())] =
            u"%1:%2:%3"_s.arg(campaign)
                .arg(q.getColumn(2).getInt64())
                .arg(q.getColumn(3).getDouble());
    }
    return out;
}

// The tree's campaigns, ad groups and keywords as spelled by the first line of each.
QStringList expectedKeywords(const std::vector<Line>& lines)
{
    QMap<QString, QString> first;
    for (const Line& l : lines) {
        const QString key = keyOf(l.campaign) + u'|' + keyOf(l.adgroup) + u'|' + keyOf(l.keyword);
        if (!first.contains(key))
            first[key] = QString::fromLatin1(l.campaign.trimmed() + '|' + l.adgroup.trimmed() +
                                             '|' + l.keyword.trimmed());
    }
    QStringList out = first.values();
    out.sort(Qt::CaseInsensitive);
    return out;
}

QStringList storedKeywords(SQLite::Database& db)
{
    QStringList out;
    SQLite::Statement q(db, "SELECT campaign || '|' || adgroup || '|' || keyword "
                            "FROM tblRollupKeywords");
    while (q.executeStep())
        out << QString::fromUtf8(q.getColumn(0).getText());
    out.sort(Qt::CaseInsensitive);
    return out;
}

ReportColumns keywordColumns()
{
    ReportColumns columns;
    for (const char* c : {"campaign", "adgroup", "keyword", "date", "clicks", "imps"})
        columns.declare(c);
    return columns;
}

// The files of the temporary folder, and those this process holds open there (a temporary
// file without a name shows only among the open ones).
QStringList sumRuns(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& fd :
         QDir(u"/proc/self/fd"_s).entryInfoList(QDir::AllEntries | QDir::System)) {
        if (fd.symLinkTarget().startsWith(folder + u'/'))
            files << fd.symLinkTarget();
    }
    return files;
}

} // namespace

class TestSumRuns : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void runsMergeToTheSumsOfTheLines_data();
    void runsMergeToTheSumsOfTheLines();
    void unwritableTemporaryFolderTakesTheReportBack();

private:
    // Feeds the lines to an import whose sums hold bound bytes; runsSeen tells whether the sums
    // went to sorted runs before they were written.
    ImportResult importLines(const std::vector<Line>& lines, size_t bound, bool segments,
                             bool* runsSeen = nullptr, int mergeThreads = 0);

    QString m_dir;
    QString m_temp;
    QByteArray m_tmpdirBefore;
    std::unique_ptr<SQLite::Database> m_db;
};

void TestSumRuns::init()
{
    m_db.reset();
    m_dir = freshWorkFolder();
    QVERIFY(!m_dir.isEmpty());
    QVERIFY(createDatabaseFile(m_dir + u"/test.vtr"_s).ok());
    m_db = openDatabaseFile(m_dir + u"/test.vtr"_s).take();
    // A temporary folder of the test's own, to see the runs come and go.
    m_temp = m_dir + u"/temp"_s;
    QVERIFY(QDir().mkpath(m_temp));
    m_tmpdirBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_temp.toLocal8Bit());
}

void TestSumRuns::cleanup()
{
    qputenv("TMPDIR", m_tmpdirBefore);
}

ImportResult TestSumRuns::importLines(const std::vector<Line>& lines, size_t bound, bool segments,
                                      bool* runsSeen, int mergeThreads)
{
    const ReportColumns columns = keywordColumns();
    RowImport import(*m_db, columns, m_dir + u"/lines.csv"_s);
    if (!import.begin())
        return import.result();
    import.setSumsBound(bound);
    import.setSumsMergeThreads(mergeThreads);
    if (segments && !import.sumSegments())
        return import.finish();
    int64_t number = 0;
    for (const Line& l : lines) {
        const QByteArray clicks = QByteArray::number(l.clicks);
        const QByteArray imps = QByteArray::number(l.impressions);
        const auto view = [](const QByteArray& b) { return std::string_view(b.data(), b.size()); };
        const ReportValue values[] = {{"campaign", view(l.campaign)}, {"adgroup", view(l.adgroup)},
                                      {"keyword", view(l.keyword)},   {"date", view(l.day)},
                                      {"clicks", view(clicks)},       {"imps", view(imps)}};
        if (!import.store({values, ++number}))
            break;
    }
    const ImportResult r = import.finish();
    if (runsSeen)
        *runsSeen = r.sumRuns > 0;
    return r;
}

void TestSumRuns::runsMergeToTheSumsOfTheLines_data()
{
    QTest::addColumn<qulonglong>("bound");
    QTest::addColumn<bool>("segments");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<int>("mergeThreads");
    const qulonglong held = LineSums::kDefaultBoundBytes;
    QTest::newRow("held in memory") << held << false << false << 0;
    QTest::newRow("a few runs") << qulonglong(64 * 1024) << false << true << 0;
    QTest::newRow("a run for every line") << qulonglong(0) << false << true << 1;
    QTest::newRow("a run for every line, merged by four threads")
        << qulonglong(0) << false << true << 4;
    QTest::newRow("segments summed after their line's run")
        << qulonglong(64 * 1024) << true << true << 0;
    QTest::newRow("segments, a run for every line") << qulonglong(0) << true << true << 1;
    QTest::newRow("segments, a run for every line, merged by three threads")
        << qulonglong(0) << true << true << 3;
}

// However often the sums went to runs, each table holds the sums of the lines, each group
// spelled as its first line, and the runs are gone once the import ended.
void TestSumRuns::runsMergeToTheSumsOfTheLines()
{
    QFETCH(qulonglong, bound);
    QFETCH(bool, segments);
    QFETCH(bool, runs);
    QFETCH(int, mergeThreads);
    const std::vector<Line> lines = reportLines(segments);
    bool runsSeen = false;
    const ImportResult r = importLines(lines, size_t(bound), segments, &runsSeen, mergeThreads);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.stored, 400);
    QCOMPARE(r.summed, segments ? 100 : 0);
    QCOMPARE(runsSeen, runs);
    QCOMPARE(sumRuns(m_temp), QStringList());
    QVERIFY(Rollups::current(*m_db));
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
    QCOMPARE(storedCampaignPeriods(*m_db, "tblRollupCampaignMonth", "month"),
             expectedCampaignPeriods(lines, segments, 7));
    QCOMPARE(storedCampaignPeriods(*m_db, "tblRollupCampaignDay", "day"),
             expectedCampaignPeriods(lines, segments, 10));
    QCOMPARE(storedKeywords(*m_db), expectedKeywords(lines));
    // The root's days span every line's day, also those only in the first runs.
    QByteArray firstDay = lines.front().day, lastDay = firstDay;
    for (const Line& l : lines) {
        firstDay = std::min(firstDay, l.day);
        lastDay = std::max(lastDay, l.day);
    }
    QCOMPARE(QByteArray::fromStdString(
                 m_db->execAndGet("SELECT MIN(day) || ' ' || MAX(day) || ' ' || COUNT(*) FROM "
                                  "tblRollupDay")
                     .getString()),
             firstDay + ' ' + lastDay + " 400");
}

// A run that cannot be written leaves lines without their sums: nothing of the report stays,
// and the same report stores whole once the folder is back.
void TestSumRuns::unwritableTemporaryFolderTakesTheReportBack()
{
    const QString missing = m_dir + u"/no such folder"_s;
    qputenv("TMPDIR", missing.toLocal8Bit());
    const std::vector<Line> lines = reportLines(false);
    const ImportResult r = importLines(lines, 64 * 1024, false);
    QVERIFY(!r.ok());
    const QString expected =
        u"The report \"%1\" was not stored. The sums could not be written "
        u"to a temporary file in \"%2\": "_s.arg(m_dir + u"/lines.csv"_s, missing);
    QVERIFY2(r.error.startsWith(expected), qPrintable(r.error));
    QVERIFY(r.error.endsWith(u'.'));
    QCOMPARE(r.stored, 0);
    QCOMPARE(lineCount(*m_db), 0);
    QCOMPARE(m_db->execAndGet("SELECT COUNT(*) FROM tblRollupKeywords").getInt64(), 0);
    QVERIFY(Rollups::current(*m_db));

    qputenv("TMPDIR", m_temp.toLocal8Bit());
    const ImportResult again = importLines(lines, 64 * 1024, false);
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(again.stored, 400);
    QVERIFY2(Rollups::verify(*m_db).ok(), qPrintable(Rollups::verify(*m_db).error));
}

VENTAREL_TEST_MAIN(TestSumRuns, QCoreApplication)
#include "tst_sumruns.moc"
