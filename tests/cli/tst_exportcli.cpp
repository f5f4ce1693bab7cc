/*
 * Runs the export command as a child process on one small database and checks its exit status, its
 * standard error and the files it leaves. The database is filled once at the start and shared by
 * the tests, so its figures come back in the reference files, the bar count and the PDF sums. A
 * common helper starts the command and keeps the error text of the latest finished run, which has
 * to be looked at before the next run. The picture is decoded and held against a chart window and
 * a chart painted in this process. Tests that expect files write into a temporary folder of their
 * own.
 */
#include "core/chart/ChartMetric.h"
#include "core/chart/ChartPicture.h"
#include "core/chart/ChartPoints.h"
#include "core/db/Rollups.h"
#include "core/report/ReportChartSize.h"
#include "core/settings/Settings.h"
#include "gui/app/MainWindow.h"
#include "gui/chart/ChartWidget.h"
#include "gui/ui/Dialogs.h"
#include "support/Reference.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

// ventarel-cli export end to end: the report against references under tests/fixtures/export
// (VENTAREL_UPDATE_REFERENCES=1 rewrites them), its picture decoded, and the refusals.
class TestExportCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void helpListsEveryOption();
    void writesReport_data();
    void writesReport();
    void pictureIsTheChartsPicture();
    void linksNoWindowLibrary();
    void footerLinksToTheStoredAddress();
    void unknownNodeIsRefused();
    void unwritableOutKeepsExistingFile();
    void failingPictureStillWritesReport();
    void pdfHoldsTheGridsFigures();
    void pdfWithReportWritesBoth();
    void neitherReportNorPdfIsAUsageError();

private:
    // Adds args after "export --db m_db" and returns the exit code, or -1 when the command did not
    // start or finish within a minute. On -1, m_err still holds the text of the run before.
    int run(const QStringList& args);
    // Holds the database and is also the working directory of the command, so a relative path
    // among the arguments would land here.
    QTemporaryDir m_dir;
    QString m_db;
    // Standard error of the latest finished run, without Qt's QStandardPaths lines. The tests
    // compare it whole or in part, depending on how strict they are.
    QString m_err;
};

void TestExportCli::initTestCase()
{
    Dialogs::setScripted(true); // the window opened for its chart size never blocks
    m_db = m_dir.filePath(u"shop.vtr"_s);
    QVERIFY(createDatabaseFile(m_db).ok());
    auto db = openDatabaseFile(m_db).take();
    // The names carry an apostrophe, angle brackets and an ampersand, so the reports show whether
    // text is escaped. The days 5, 6, 12 and 20 March are the four bars that
    // pictureIsTheChartsPicture() counts, and the clicks and impressions are summed by hand in
    // pdfHoldsTheGridsFigures(). A changed line therefore needs those tests and the reference
    // files changed with it.
    const struct
    {
        const char *campaign, *adgroup, *net, *keyword, *type, *day;
        int clicks, imps;
        long long cost;
        int conv;
        double value; // a return above the cost makes a green row, below it a red one
    } lines[] = {
        {"O'Brien <script>", "Spring & Co", "Search Only", "shoes", "Broad", "2007-03-05", 12, 800,
         6'000'000, 2, 0},
        {"O'Brien <script>", "Spring & Co", "Search Only", "shoes", "Exact", "2007-03-06", 3, 90,
         900'000, 1, 30},
        {"O'Brien <script>", "Spring & Co", "Content Only", "boots", "Broad", "2007-03-12", 7, 5000,
         700'000, 0, 0},
        {"Zeta", "z", "Search Only", "k", "Phrase", "2007-03-20", 40, 1000, 10'000'000, 4, 20},
    };
    // cpc is worked out with whole numbers: the first line gives 6'000'000 / 12 = 500'000. A line
    // without clicks would get 0, which avoids a division by zero.
    for (const auto& l : lines)
        insertLine(*db, {{u"Campaign"_s, QString::fromUtf8(l.campaign)},
                         {u"Adgroup"_s, QString::fromUtf8(l.adgroup)},
                         {u"AdwordsTyp"_s, QString::fromLatin1(l.net)},
                         {u"KeyWord"_s, QString::fromLatin1(l.keyword)},
                         {u"kwType"_s, QString::fromLatin1(l.type)},
                         {u"GoogleDate"_s, QString::fromLatin1(l.day)},
                         {u"Clicks"_s, l.clicks},
                         {u"Impressions"_s, l.imps},
                         {u"cost"_s, l.cost},
                         {u"conv"_s, l.conv},
                         {u"ConvValue"_s, l.value},
                         {u"cpc"_s, l.clicks ? l.cost / l.clicks : 0}});
    // As an import leaves the file: its sums match the lines.
    QVERIFY(Rollups::rebuild(*db).ok());
}

int TestExportCli::run(const QStringList& args)
{
    QProcess cli;
    cli.setWorkingDirectory(m_dir.path());
    // The arguments go to the program as a list without a shell, so names with blanks, quotes or
    // angle brackets arrive unchanged.
    cli.start(QStringLiteral(VENTAREL_CLI), QStringList{u"export"_s, u"--db"_s, m_db} + args);
    // False stands for a failed start as well as for a timeout. No exit code on this platform is
    // negative, so -1 cannot be mistaken for a status a test expects.
    if (!cli.waitForFinished(60000))
        return -1;
    // Qt's own note on a missing XDG_RUNTIME_DIR is the environment's, not the command's.
    QStringList err = QString::fromUtf8(cli.readAllStandardError()).split(u'\n');
    err.removeIf([](const QString& line) { return line.startsWith(u"QStandardPaths: "_s); });
    // Splitting and joining at the same character keeps the final line break of a message. If the
    // Qt note was the only output, "note\n" splits into the note and an empty string, and the join
    // gives an empty m_err, which the PDF test relies on.
    m_err = err.join(u'\n');
    return cli.exitCode();
}

// Starts the command directly because run() would add --db and does not keep standard output.
void TestExportCli::helpListsEveryOption()
{
    QProcess cli;
    cli.start(QStringLiteral(VENTAREL_CLI), {u"export"_s, u"--help"_s});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QString help = QString::fromUtf8(cli.readAllStandardOutput());
    // The line break and two blanks in front tie each option to the start of its own help line. A
    // mention inside the description of another option does not count.
    for (const char* option :
         {"--db FILE", "--campaign", "--adgroup", "--network search|content", "--keyword",
          "--kwtype", "--range", "--from", "--to", "--out FILE", "--pdf FILE", "--metric NAME",
          "--group", "--no-graph", "--no-details", "--no-date", "--no-footer", "--color", "--help"})
        QVERIFY2(help.contains(u"\n  "_s + QLatin1StringView(option)), option);
}

void TestExportCli::writesReport_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reference");
    // Whether a picture is expected beside the report. The rows without one also end the test
    // early, before a window is opened.
    QTest::addColumn<bool>("graph");
    QTest::newRow("root, all dates")
        << QStringList{u"--range"_s, u"all"_s} << u"root-all.html"_s << true;
    // The filters leave a single line of the database, the 12 clicks of 5 March: the Exact line
    // has another keyword type, and the rest differ in keyword, network or campaign.
    QTest::newRow("keyword type, colour, clicks by week")
        << QStringList{u"--campaign"_s, u"O'Brien <script>"_s,
                       u"--adgroup"_s,  u"Spring & Co"_s,
                       u"--network"_s,  u"search"_s,
                       u"--keyword"_s,  u"shoes"_s,
                       u"--kwtype"_s,   u"Broad"_s,
                       u"--from"_s,     u"2007-03-01"_s,
                       u"--to"_s,       u"2007-03-31"_s,
                       u"--metric"_s,   u"Clicks"_s,
                       u"--group"_s,    u"weeks"_s,
                       u"--color"_s}
        << u"keyword-type-colour.html"_s << true;
    // Only three sections are switched off here. The fourth, the creation date, is switched off by
    // writesReport() for every row.
    QTest::newRow("every section left out")
        << QStringList{u"--campaign"_s, u"Zeta"_s,         u"--range"_s,    u"all"_s,
                       u"--no-graph"_s, u"--no-details"_s, u"--no-footer"_s}
        << u"sections-left-out.html"_s << false;
}

void TestExportCli::writesReport()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reference);
    QFETCH(bool, graph);
    // A new folder for each row, so a graph.jpg from an earlier row cannot satisfy the picture
    // check of this one.
    QTemporaryDir out;
    const QString report = out.filePath(u"report.html"_s);
    // The creation line holds the time of the run, so the references go without it.
    QCOMPARE(run(args << u"--no-date"_s << u"--out"_s << report), 0);
    // Looks only for messages the command signs with its own name. A note from a library on
    // standard error does not fail the row.
    QVERIFY2(!m_err.contains(u"ventarel-cli"_s), qPrintable(m_err));
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(
        matchesReference(file.readAll(), QStringLiteral(VENTAREL_FIXTURES "/export/") + reference));

    // A missing file loads as a null image, so one comparison serves both the rows that want a
    // picture and those that want none.
    const QImage picture(out.filePath(u"graph.jpg"_s));
    QCOMPARE(!picture.isNull(), graph);
    if (!graph)
        return;
    // The picture has the report's chart size, which is about the chart of a freshly opened
    // main window.
    MainWindow window;
    window.show();
    // The layout gives the chart its final size when the window is shown. Read earlier, the size
    // would not be the one a user sees.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The command has no window, yet its picture must have exactly the size worked out for this
    // window's resolution.
    QCOMPARE(picture.size(), reportChartSize(window.logicalDpiX()));
    // The real chart may differ by a twentieth in each direction, in whole pixels: a picture 610
    // wide allows 610 / 20 = 30 pixels. Style and fonts move the layout a little, so equality
    // would be too strict.
    const QSize shown = child<ChartWidget>(window, "chartView")->size();
    QVERIFY2(qAbs(shown.width() - picture.width()) <= picture.width() / 20 &&
                 qAbs(shown.height() - picture.height()) <= picture.height() / 20,
             qPrintable(u"%1x%2"_s.arg(shown.width()).arg(shown.height())));
}

void TestExportCli::pictureIsTheChartsPicture()
{
    QTemporaryDir out;
    const QString report = out.filePath(u"report.html"_s);
    QCOMPARE(run({u"--from"_s, u"2007-03-01"_s, u"--to"_s, u"2007-03-31"_s, u"--metric"_s,
                  u"Clicks"_s, u"--out"_s, report}),
             0);
    // Converting a null image gives a null image again, so the check below still catches a picture
    // that is missing or cannot be decoded.
    const QImage saved = QImage(out.filePath(u"graph.jpg"_s)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!saved.isNull());

    // The same chart painted here, as the window paints it at the picture's size.
    auto db = openDatabaseFile(m_db).take();
    // Has to describe the same chart as the arguments above. Those name no --group, so the
    // comparison also holds the command to days as its default.
    const auto chart = chartPoints(*db, NodeFilter::root(), QDate(2007, 3, 1), QDate(2007, 3, 31),
                                   ChartGrouping::Days, *chartMetricIndex(u"Clicks"_s));
    QVERIFY(chart);
    // Bar 0 is 1 March and days without clicks have a bar too, so index 19 is 20 March. Checking
    // it first shows that the chart painted here has the data, before it serves as the measure.
    QCOMPARE(chart.value().bars[19].value, 40.0); // Zeta's line of 20 March
    // Built at the size of the saved picture, so that both images can be read with the same
    // coordinates and barRect() fits the saved one as well.
    const ChartPicture picture(chart.value(), {}, saved.size());
    const QImage painted = picture.image();
    // JPEG changes each pixel a little, never the picture: the bars stand where they are here.
    qint64 difference = 0;
    // One pixel adds at most 3 * 255 = 765. An int would overflow after some 2.8 million such
    // pixels, hence the 64-bit sum.
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb a = saved.pixel(x, y), b = painted.pixel(x, y);
            difference +=
                qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    // The mean difference of one colour channel, on a scale of 0 to 255. A mean over the whole
    // picture can hide a small wrong area, so the bars are also looked at one by one below.
    const double perChannel = double(difference) / (3.0 * saved.width() * saved.height());
    QVERIFY2(perChannel < 3, qPrintable(QString::number(perChannel)));
    int bars = 0;
    for (int i = 0; i < int(chart.value().bars.size()); ++i) {
        // Skips the days without clicks and anything too flat for a clear colour after JPEG
        // compression. The lowest real bar, 3 clicks beside one of 40, must still pass, or the
        // final count would be 3.
        if (picture.barRect(i).height() < 4)
            continue;
        // The centre lies away from the edges, where JPEG blends the bar with its background. A
        // tolerance of 24 leaves room for the remaining change of colour.
        const QColor c = saved.pixelColor(picture.barRect(i).center().toPoint());
        QVERIFY2(qAbs(c.red() - ChartPicture::kBar.red()) < 24 &&
                     qAbs(c.blue() - ChartPicture::kBar.blue()) < 24,
                 qPrintable(chart.value().bars[size_t(i)].label));
        ++bars;
    }
    QCOMPARE(bars, 4); // 5, 6, 12 and 20 March
}

void TestExportCli::linksNoWindowLibrary()
{
    // The program paints its chart with Qt Gui alone, so it runs where no window library is.
    QProcess ldd;
    // ldd also lists libraries that are needed indirectly, so a window library pulled in by
    // another library would be found too.
    ldd.start(u"ldd"_s, {QStringLiteral(VENTAREL_CLI)});
    QVERIFY(ldd.waitForFinished(60000));
    QCOMPARE(ldd.exitCode(), 0);
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // Shows that the listing names Qt libraries at all. Without it, an empty or unexpected listing
    // would pass the loop below.
    QVERIFY2(libraries.contains(u"libQt6Gui.so"_s), qPrintable(libraries));
    for (const char* window :
         {"libQt6Widgets", "libQt6Charts", "libQt6OpenGL", "libQt6PrintSupport"})
        QVERIFY2(!libraries.contains(QLatin1StringView(window)), window);
}

void TestExportCli::footerLinksToTheStoredAddress()
{
    // Stored by this process and read by the command in its own, so the address has to reach
    // storage that both share.
    Settings::setKeyValue(u"homeurl"_s, u"https://agency.example/?a=1&b=2"_s);
    QTemporaryDir out;
    const QString report = out.filePath(u"report.html"_s);
    const int status = run({u"--range"_s, u"all"_s, u"--no-graph"_s, u"--out"_s, report});
    // Cleared before anything is compared: a failing QCOMPARE leaves the function at once, and the
    // address would then turn up in the footers of later tests.
    Settings::setKeyValue(u"homeurl"_s, QString());
    QCOMPARE(status, 0);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The ampersand of the stored address must appear as &amp; inside the attribute, while the
    // rest stays as it was stored.
    QVERIFY(
        file.readAll().contains("<a href=\"https://agency.example/?a=1&amp;b=2\">Ventarel</a>"));
}

void TestExportCli::unknownNodeIsRefused()
{
    QTemporaryDir out;
    const QString report = out.filePath(u"report.html"_s);
    QCOMPARE(run({u"--campaign"_s, u"Nobody"_s, u"--range"_s, u"all"_s, u"--out"_s, report}), 2);
    // Compares the whole text, so the refusal must be one line that names both the database and
    // the node, with nothing before or after it.
    QCOMPARE(m_err, u"ventarel-cli export: %1 has no node Campain: 'Nobody'\n"_s.arg(m_db));
    QVERIFY(!QFile::exists(report));
    QVERIFY(!QFile::exists(out.filePath(u"graph.jpg"_s)));
}

void TestExportCli::unwritableOutKeepsExistingFile()
{
    // A file where the report's folder should be: no permission bit lets anyone write there.
    QTemporaryDir out;
    const QString existing = out.filePath(u"old.html"_s);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier report\n");
    file.close();
    const QString report = existing + u"/report.html"_s;
    QCOMPARE(run({u"--range"_s, u"all"_s, u"--out"_s, report}), 2);
    QVERIFY2(m_err.startsWith(u"ventarel-cli export: The report could not be written to \""_s +
                              report + u"\": "_s),
             qPrintable(m_err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier report\n"));
    // The old file stands alone in the folder, so the picture was not left behind when the report
    // failed.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{u"old.html"_s});
}

void TestExportCli::failingPictureStillWritesReport()
{
    QTemporaryDir out;
    // A folder that already has the picture's name keeps the command from writing a file there,
    // while the report beside it can still be written.
    QVERIFY(QDir(out.path()).mkdir(u"graph.jpg"_s));
    const QString report = out.filePath(u"report.html"_s);
    // Status 1 means that the report exists but its picture failed. It differs from the 2 of the
    // refusals, after which there is no new report.
    QCOMPARE(run({u"--range"_s, u"all"_s, u"--out"_s, report}), 1);
    QVERIFY2(m_err.contains(u"Error Number = -10"_s), qPrintable(m_err));
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<p><img src=\"graph.jpg\"></p>"));
}

namespace {

// Gives the text of the PDF as single words, split at any white space, so "O'Brien <script>" comes
// back as two words. The "-" sends the text to standard output. If the tool is missing or fails,
// the list is empty and every search in it fails, so the test does too.
QStringList pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput())
        .split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

} // namespace

// The printed pages alone: the figures of both periods, summed here from the lines above.
void TestExportCli::pdfHoldsTheGridsFigures()
{
    QTemporaryDir out;
    const QString pdf = out.filePath(u"report.pdf"_s);
    // The range has 14 days, so the period before it runs from 26 February to 11 March. That takes
    // in O'Brien's lines of 5 and 6 March and none of Zeta's.
    QCOMPARE(run({u"--from"_s, u"2007-03-12"_s, u"--to"_s, u"2007-03-25"_s, u"--compare"_s,
                  u"previous"_s, u"--pdf"_s, pdf}),
             0);
    QVERIFY2(m_err.isEmpty(), qPrintable(m_err));
    // No report file or picture is left beside the PDF.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{u"report.pdf"_s});
    const QStringList words = pdfWords(pdf);
    QVERIFY(words.contains(u"Zeta"_s));
    QVERIFY(words.contains(u"O'Brien"_s));
    QVERIFY(words.contains(u"<script>"_s));
    // This period: O'Brien 7 clicks of 5000 impressions, Zeta 40 of 1000, together 47 of 6000;
    // the fortnight before: O'Brien 12 + 3 = 15 clicks of 800 + 90 = 890 impressions.
    for (const char* figure : {"7", "5000", "40", "1000", "47", "6000", "15", "890"})
        QVERIFY2(words.contains(QLatin1StringView(figure)), figure);
    // Neither this text nor the next comes from the stored lines; the command adds both to the
    // pages.
    QVERIFY(words.contains(u"(other)"_s));
    QVERIFY(words.contains(u"Graph:"_s));
}

void TestExportCli::pdfWithReportWritesBoth()
{
    QTemporaryDir out;
    const QString pdf = out.filePath(u"pages.pdf"_s);
    const QString report = out.filePath(u"report.html"_s);
    // With --out given as well, the picture stays as a file beside the report, whereas a PDF alone
    // leaves none.
    QCOMPARE(run({u"--range"_s, u"all"_s, u"--pdf"_s, pdf, u"--out"_s, report}), 0);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<p><img src=\"graph.jpg\"></p>"));
    QVERIFY(QFile::exists(out.filePath(u"graph.jpg"_s)));
    QVERIFY(pdfWords(pdf).contains(u"Zeta"_s));
}

void TestExportCli::neitherReportNorPdfIsAUsageError()
{
    // Status 64 marks a wrong command line and is kept apart from the 2 for a request that was
    // understood but refused.
    QCOMPARE(run({u"--range"_s, u"all"_s}), 64);
    QVERIFY2(m_err.contains(u"the option '--out FILE' is required"_s), qPrintable(m_err));
    // A name of one blank counts as no name, and the message differs from the one for a missing
    // option.
    QCOMPARE(run({u"--range"_s, u"all"_s, u"--pdf"_s, u" "_s}), 64);
    QVERIFY2(m_err.contains(u"the option '--pdf FILE' needs a file name"_s), qPrintable(m_err));
}

// A full QApplication is needed because writesReport() opens the main window inside this process.
VENTAREL_TEST_MAIN(TestExportCli, QApplication)
#include "tst_exportcli.moc"
