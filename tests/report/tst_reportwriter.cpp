/*
 * Checks the export of an HTML report and of the picture saved next to it as graph.jpg. A
 * data-driven test compares whole reports with stored references; the others cover file names, a
 * picture that cannot be saved, a missing folder and writes that fail part way. init prepares an
 * empty folder in m_dir before each test row, and the exporting tests start from baseInput and
 * change what they need. The last two export once with success, then again under a file size limit
 * that must leave the earlier files alone.
 */
#include "core/report/ReportFileName.h"
#include "core/report/ReportWriter.h"
#include "support/FileSizeLimit.h"
#include "support/Reference.h"
#include "support/TestMain.h"

#include <QImage>
#include <QLocale>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(NodeFilter)
Q_DECLARE_METATYPE(StatGrid)

class TestReportWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void wholeReport_data();
    void wholeReport();
    void extensionRule_data();
    void extensionRule();
    void graphSavedBesideReport();
    void failingPictureKeepsReport();
    void missingFolderNamesFileAndReason();
    void failedWriteKeepsEarlierFile();
    void failedReportKeepsEarlierPicture();

private:
    QString m_dir;
};

namespace {

// A grid as the window shows it: header, data rows, a blank row and the summary row.
StatGrid sampleGrid(const QString& firstCaption, const QStringList& names)
{
    StatGrid g;
    // The three extra rows are the header, the blank row and the summary: two names give rows 0 to
    // 4, with data in 1 and 2, row 3 left blank and the summary in 4.
    g.setRows(int(names.size()) + 3);
    // Needs at least StatGrid::kCols captions, as the loop below indexes the list by column.
    const QStringList captions = {
        firstCaption,      u"Impressions"_s, u"Clicks"_s,          u"CTR"_s,        u"Avg. CPC"_s,
        u"Costs"_s,        u"Avg. Pos"_s,    u"Conversions"_s,     u"Conv. Rate"_s, u"Cost/Conv."_s,
        u"Transactions"_s, u"Max CPC"_s,     u"Max Content CPC"_s, u"n1"_s,         u"n2"_s};
    for (int c = 0; c < StatGrid::kCols; ++c)
        g.setText(0, c, captions[c]);
    // A figure is row * 10 + column: row 2, column 3 holds 23. Columns from 10 up run into the
    // next ten, so row 1, column 12 holds 22, as row 2, column 2 does.
    for (int r = 0; r < names.size(); ++r) {
        g.setText(r + 1, 0, u"  "_s + names[r] + u" "_s);
        for (int c = 1; c < StatGrid::kCols; ++c)
            g.setText(r + 1, c, QString::number((r + 1) * 10 + c));
    }
    const int sum = g.rows() - 1;
    g.setText(sum, 0, u"Summary"_s);
    g.setText(sum, 1, u"1234"_s);
    return g;
}

// Dates and creation time are fixed, not taken from the clock, so repeated runs export the same
// input. Node and grid keep their defaults until a test sets them.
ReportInput baseInput()
{
    ReportInput in;
    in.start = QDate(2007, 3, 5);
    in.end = QDate(2007, 3, 11);
    in.metric = u"Clicks"_s;
    in.createdAt = QDateTime(QDate(2007, 3, 12), QTime(14, 30, 5));
    in.footerUrl = u"https://reports.example/ventarel?a=1&b=2"_s;
    in.chart = QImage(40, 20, QImage::Format_RGB32);
    in.chart.fill(Qt::blue);
    return in;
}

NodeFilter keywordTypeNode()
{
    return NodeFilter::root()
        .child(1, u"Spring Café"_s)
        .child(2, u"Über shoes"_s)
        .child(3, u"Search Only"_s)
        .child(4, u"red shoes"_s)
        .child(5, u"Broad"_s);
}

// A file that cannot be opened reads as empty, so a caller that must tell the two apart has to
// check for that.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestReportWriter::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestReportWriter::init()
{
    // The folder name joins the test function and the data row, for instance "w-wholeReport-colour
    // on"; without a data row it ends in the dash.
    m_dir = qEnvironmentVariable("HOME") + u"/w-"_s +
            QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
            QString::fromLatin1(QTest::currentDataTag());
    // Files left by an earlier run would otherwise upset the tests that check which files exist.
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TestReportWriter::wholeReport_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<NodeFilter>("node");
    QTest::addColumn<StatGrid>("grid");
    QTest::addColumn<bool>("allOptions");
    QTest::addColumn<bool>("doColor");

    const StatGrid campaigns = sampleGrid(u"Campaigns"_s, {u"Spring"_s, u"Winter"_s});
    QTest::newRow("root") << u"root"_s << NodeFilter::root() << campaigns << true << false;
    QTest::newRow("keyword type node")
        << u"keyword-type-node"_s << keywordTypeNode()
        << sampleGrid(u"Keyword Type"_s, {u"Broad"_s}) << true << false;

    const QString hostile = u"Joe's <script>alert(\"x\")</script> & Co"_s;
    const NodeFilter hostileNode = NodeFilter::root().child(1, hostile).child(2, u"a<b>"_s);
    QTest::newRow("markup in names")
        << u"markup-in-names"_s << hostileNode << sampleGrid(u"Search and Content"_s, {hostile})
        << true << false;
    QTest::newRow("all options cleared")
        << u"all-options-cleared"_s << NodeFilter::root() << campaigns << false << true;

    StatGrid colored = sampleGrid(u"Campaigns"_s, {u"Red"_s, u"Green"_s, u"Plain"_s});
    for (int c = 1; c < StatGrid::kCols; ++c) {
        colored.setCellColor(1, c, kRgbRed);
        colored.setCellColor(2, c, kRgbGreen);
    }
    colored.setCellColor(3, 2, 0xFF0001); // almost red is not red
    QTest::newRow("colour off") << u"colour-off"_s << NodeFilter::root() << colored << true
                                << false;
    QTest::newRow("colour on") << u"colour-on"_s << NodeFilter::root() << colored << true << true;
}

void TestReportWriter::wholeReport()
{
    QFETCH(QString, reference);
    QFETCH(NodeFilter, node);
    QFETCH(StatGrid, grid);
    QFETCH(bool, allOptions);
    QFETCH(bool, doColor);

    ReportInput in = baseInput();
    in.node = node;
    in.grid = grid;
    if (node.level > 0)
        in.metric = u"Costs <€>"_s;
    ReportOptions opts;
    if (!allOptions)
        opts = {false, false, false, false};

    const QString file = m_dir + u"/report.html"_s;
    // The path goes in with blanks around it but is read back without them, so doExport has to
    // trim it.
    const ExportResult r = doExport(u"  "_s + file + u" "_s, doColor, in, opts);
    QVERIFY2(r.report.ok(), qPrintable(r.report.error));
    // Holds with the options cleared too, where the next line expects no graph.jpg: graphSaved
    // then means that saving did not fail, not that a file was written.
    QVERIFY(r.graphSaved);
    QCOMPARE(QFile::exists(m_dir + u"/graph.jpg"_s), allOptions);
    QVERIFY(matchesReference(readAll(file), QStringLiteral(VENTAREL_FIXTURES) + u"/report/"_s +
                                                reference + u".html"_s));
}

void TestReportWriter::extensionRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("blanks dropped") << u"  report  "_s << u"report.html"_s;
    QTest::newRow("HTM kept") << u"Summary.HTM"_s << u"Summary.HTM"_s;
    QTest::newRow("Html kept") << u"a.Html"_s << u"a.Html"_s;
    QTest::newRow("other extension") << u"notes.txt"_s << u"notes.txt.html"_s;
    QTest::newRow("folder kept") << u"/tmp/x y/r"_s << u"/tmp/x y/r.html"_s;
}

void TestReportWriter::extensionRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QCOMPARE(withHtmlExtension(typed), result);
}

void TestReportWriter::graphSavedBesideReport()
{
    ReportInput in = baseInput();
    // An older file that is no picture lies at the target. If it were not replaced, loading it as
    // JPEG would give an empty image and the sizes would differ.
    QFile old(m_dir + u"/graph.jpg"_s);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("not a picture");
    old.close();
    QVERIFY(doExport(m_dir + u"/a.html"_s, false, in, {}).graphSaved);
    QImage saved(m_dir + u"/graph.jpg"_s, "JPEG");
    QCOMPARE(saved.size(), in.chart.size());
    // A bare file name has no folder part. Otherwise blanks before the path go, those inside it
    // stay and the final slash is kept.
    QCOMPARE(reportFolder(u"report.html"_s), QString());
    QCOMPARE(reportFolder(u" /a b/report.html"_s), u"/a b/"_s);
}

void TestReportWriter::failingPictureKeepsReport()
{
    ReportInput in = baseInput();
    // A null image cannot be saved, yet the report is written and still refers to graph.jpg; the
    // failure comes back in the graph fields, apart from the report's status.
    in.chart = QImage();
    const ExportResult r = doExport(m_dir + u"/a.html"_s, false, in, {});
    QVERIFY(r.report.ok());
    QVERIFY(!r.graphSaved);
    QCOMPARE(r.graphErrorNumber, -1);
    QCOMPARE(r.graphErrorDescription, u"No picture loaded to save."_s);
    QVERIFY(readAll(m_dir + u"/a.html"_s).contains("<p><img src=\"graph.jpg\"></p>\r\n"));
}

void TestReportWriter::missingFolderNamesFileAndReason()
{
    // init creates m_dir alone, so there is no folder to write into. The error has to carry both
    // the path and the system's reason.
    const QString file = m_dir + u"/missing/report.html"_s;
    const ExportResult r = doExport(file, false, baseInput(), {});
    QVERIFY(!r.report.ok());
    QVERIFY2(r.report.error.contains(file), qPrintable(r.report.error));
    QVERIFY2(r.report.error.contains(u"No such file or directory"_s), qPrintable(r.report.error));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(m_dir + u"/missing/graph.jpg"_s));
}

// A file size limit of 200 bytes makes a write fail part way.
static ExportResult exportUnderFileSizeLimit(const QString& file, const ReportInput& in,
                                             const ReportOptions& opts)
{
    // The limit lasts until this function returns, so it covers the export alone and not the file
    // access in the caller's checks.
    const FileSizeLimit limit(200);
    // Without the limit the export would not be cut short and the callers would fail with a
    // misleading message, so the run ends here.
    if (!limit.ok())
        qFatal("cannot limit the file size");
    return doExport(file, false, in, opts);
}

void TestReportWriter::failedWriteKeepsEarlierFile()
{
    const QString file = m_dir + u"/report.html"_s;
    QVERIFY(doExport(file, false, baseInput(), {}).report.ok());
    const QByteArray earlier = readAll(file);

    ReportInput in = baseInput();
    in.metric = u"changed"_s;
    const ExportResult r = exportUnderFileSizeLimit(file, in, {false, true, true, true});

    QVERIFY(!r.report.ok());
    QCOMPARE(r.report.error, u"The disk is full (or a file size limit was reached) while writing "
                             u"%1: nothing of this report was stored."_s.arg(file));
    QCOMPARE(readAll(file), earlier);
    // The exact list also rules out a leftover partial or temporary file; graph.jpg is there since
    // the first export.
    QCOMPARE(QDir(m_dir).entryList(QDir::Files), QStringList({u"graph.jpg"_s, u"report.html"_s}));
}

void TestReportWriter::failedReportKeepsEarlierPicture()
{
    const QString file = m_dir + u"/pictured.html"_s;
    QVERIFY(doExport(file, false, baseInput(), {}).report.ok());
    const QByteArray picture = readAll(m_dir + u"/graph.jpg"_s);
    QVERIFY(!picture.isEmpty());

    ReportInput in = baseInput();
    // Red instead of blue gives the new picture other bytes, so a replaced graph.jpg would show in
    // the comparison.
    in.chart.fill(Qt::red);
    const ExportResult r = exportUnderFileSizeLimit(file, in, {});

    QVERIFY(!r.report.ok());
    QCOMPARE(readAll(m_dir + u"/graph.jpg"_s), picture);
}

VENTAREL_TEST_MAIN(TestReportWriter, QCoreApplication)
#include "tst_reportwriter.moc"
