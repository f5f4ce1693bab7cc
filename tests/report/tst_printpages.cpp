#include "core/report/ColumnGroups.h"
#include "core/report/PdfExport.h"
#include "core/report/PrintFit.h"
#include "core/report/ReportDocument.h"
#include "core/report/ReportWriter.h"
#include "core/stats/GridCells.h"
#include "core/stats/GridLayout.h"
#include "support/PdfPages.h"
#include "support/TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

// The pages a report prints on: type at its size, wide tables in groups of columns each led by
// the name column, the chart across the page, the orientation the set-up asks for, and the
// PDF holding every figure.
class TestPrintPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void groupsOfColumns_data();
    void groupsOfColumns();
    void wideReport_data();
    void wideReport();
    void orientation_data();
    void orientation();
    void pdfHoldsEveryFigure();
    void pdfToMissingFolderIsRefused();

private:
    QTemporaryDir m_dir;
};

namespace {

constexpr double kDpi = 96;
const QSizeF kA4(210 / 25.4, 297 / 25.4);

// The grid of a keyword's match types or of many campaigns: every column filled with figures
// of the given size.
StatGrid grid(int dataRows, qint64 figure, const QString& name = u"campaign with a long name"_s)
{
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    grid.setRows(dataRows + 3);
    for (int r = 1; r <= dataRows; ++r) {
        grid.setText(r, 0, u"%1 number %2"_s.arg(name).arg(r));
        for (int c = 1; c <= 12; ++c) {
            const bool rate = c == 3 || c == 7 || c == 11; // CTR, Conv.Rate, ROI
            grid.setText(r, c, u"%1.%2%3"_s.arg(figure + r * c).arg(c).arg(rate ? u"%"_s : u""_s));
        }
    }
    GridLayout::initSummary(grid);
    for (int c = 1; c <= 12; ++c)
        grid.setText(dataRows + 2, c, u"%1.5"_s.arg(figure * dataRows + c));
    return grid;
}

QImage chartPicture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, size.width(), size.height() / 2, QColor(0, 0, 255));
    return img;
}

struct Report
{
    ReportInput input;
    ReportOptions options;
};

// "statistics": the grid's table; "comparison": the compared table alone (its statistics
// table left out), so that every table after the details is one table in groups.
Report report(int dataRows, qint64 figure, bool comparison)
{
    Report r;
    ReportInput& in = r.input;
    in.node = NodeFilter::root()
                  .child(1, u"Spring Sale on every kind of walking boots"_s)
                  .child(2, u"Boots for walking in the mountains"_s)
                  .child(3, u"Search Only"_s)
                  .child(4, u"waterproof leather walking boots"_s);
    in.start = QDate(2008, 3, 15);
    in.end = QDate(2008, 3, 28);
    in.metric = u"Clicks"_s;
    in.createdAt = QDateTime(QDate(2008, 3, 29), QTime(8, 0));
    in.grid = grid(dataRows, figure, u"match type"_s);
    in.chart = chartPicture(QSize(676, 281));
    if (comparison) {
        in.comparison = GridComparison(in.grid, grid(dataRows, figure / 3 + 7, u"match type"_s));
        in.otherStart = QDate(2008, 3, 1);
        in.otherEnd = QDate(2008, 3, 14);
        r.options.comparison = true;
        r.options.details = false;
    }
    return r;
}

// The report written to folder and read back as the preview reads it.
std::shared_ptr<QTextDocument> shown(const QString& folder, const Report& r)
{
    QDir().mkpath(folder);
    const QString file = folder + u"/Report.html"_s;
    if (!doExport(file, true, r.input, r.options).report.ok())
        return nullptr;
    auto doc = ReportDocument::load(file);
    return doc ? doc.value() : nullptr;
}

QList<QTextTable*> tables(const QTextDocument& doc)
{
    QList<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(f))
            out << t;
    }
    return out;
}

QString cellText(const QTextTable& t, int r, int c)
{
    const QTextTableCell cell = t.cellAt(r, c);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().trimmed();
}

// The smallest type of the document on paper, in points: a size in pixels is laid out at dpi
// and printed at scale.
double smallestPoints(const QTextDocument& doc, double scale)
{
    double smallest = 1e9;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() || it.fragment().text().trimmed().isEmpty())
                continue;
            const QFont font = f.font();
            const double points =
                font.pixelSize() > 0 ? font.pixelSize() * 72.0 / kDpi : font.pointSizeF();
            smallest = std::min(smallest, points * scale);
        }
    }
    return smallest;
}

} // namespace

void TestPrintPages::initTestCase()
{
    QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
}

void TestPrintPages::groupsOfColumns_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<double>("room");
    QTest::addColumn<QList<QList<int>>>("groups");
    const QStringList plain{u"Name"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    QTest::newRow("all fit") << plain << QList<double>{50, 10, 10, 10, 10} << 90.0
                             << QList<QList<int>>{{0, 1, 2, 3, 4}};
    QTest::newRow("two groups, name in each") << plain << QList<double>{50, 10, 10, 10, 10} << 75.0
                                              << QList<QList<int>>{{0, 1, 2}, {0, 3, 4}};
    QTest::newRow("the groups even out, no lone column at the end")
        << QStringList{u"Name"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
        << QList<double>{50, 10, 10, 10, 10, 10} << 90.0
        << QList<QList<int>>{{0, 1, 2, 3}, {0, 4, 5}};
    QTest::newRow("a column too wide for any group has one of its own")
        << plain << QList<double>{50, 10, 80, 10, 10} << 75.0
        << QList<QList<int>>{{0, 1}, {0, 2}, {0, 3, 4}};
    const QStringList compared{u"Name"_s,          u"Clicks"_s,      u"Clicks (other)"_s,
                               u"Clicks change"_s, u"Cost"_s,        u"Cost (other)"_s,
                               u"Cost change"_s,   u"Transactions"_s};
    // A figure and its other period's figure and change stay side by side.
    QTest::newRow("comparison keeps its threes")
        << compared << QList<double>{40, 10, 10, 10, 10, 10, 10, 10} << 85.0
        << QList<QList<int>>{{0, 1, 2, 3}, {0, 4, 5, 6, 7}};
}

void TestPrintPages::groupsOfColumns()
{
    QFETCH(QStringList, captions);
    QFETCH(QList<double>, widths);
    QFETCH(double, room);
    QFETCH(QList<QList<int>>, groups);
    QCOMPARE(ColumnGroups::split(widths, ColumnGroups::unitsOf(captions), room), groups);
}

void TestPrintPages::wideReport_data()
{
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<qint64>("figure");
    QTest::addColumn<bool>("comparison");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("pages");
    // Nine-digit figures in all twelve columns: three groups of four, over four pages.
    QTest::newRow("widest statistics") << 60 << qint64(123456789) << false << 3 << 4;
    // Each figure with its other period's figure and change: two such threes a group.
    QTest::newRow("comparison") << 3 << qint64(12345678) << true << 6 << 2;
    // Even short figures leave the thirteen captions wider than a standing A4 page.
    QTest::newRow("short") << 2 << qint64(12) << false << 2 << 1;
}

// On A4 standing: nothing scaled, type never below 8 points, every column once in one group
// of the table, each group led by the name column with the caption row repeating over pages,
// every cell's text in its group, and the chart across the text at its proportions.
void TestPrintPages::wideReport()
{
    QFETCH(int, dataRows);
    QFETCH(qint64, figure);
    QFETCH(bool, comparison);
    QFETCH(int, groups);
    QFETCH(int, pages);
    const Report r = report(dataRows, figure, comparison);
    const auto doc = shown(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())), r);
    QVERIFY(doc);
    const QTextTable* wide = tables(*doc).value(1);
    QVERIFY(wide);

    const PrintFit::Fitted fitted = PrintFit::fitToPage(*doc, kA4, kDpi);
    const QTextDocument& paper = *fitted.document;
    QCOMPARE(fitted.scale, 1.0);
    // The PDF has the pages laid out.
    const QString pdf = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())) + u".pdf"_s;
    PageSetup standing;
    standing.orientation = PageSetup::Orientation::Portrait;
    QVERIFY(PdfExport::writePdf(*doc, pdf, standing).ok());
    QCOMPARE(pdfPages(pdf).size(), paper.pageCount());
    QCOMPARE(paper.pageCount(), pages);
    const double smallest = smallestPoints(paper, fitted.scale);
    QVERIFY2(smallest >= 8, qPrintable(u"%1 pt"_s.arg(smallest)));
    QCOMPARE(fitted.splitTables, groups > 1 ? 1 : 0);

    const QList<QTextTable*> parts = tables(paper).mid(1);
    QCOMPARE(parts.size(), groups);
    const double right = paper.pageSize().width() - paper.documentMargin();
    QStringList seen;
    for (const QTextTable* part : parts) {
        QVERIFY(paper.documentLayout()->frameBoundingRect(const_cast<QTextTable*>(part)).right() <=
                right + 1);
        QCOMPARE(part->format().headerRowCount(), 1);
        QCOMPARE(part->rows(), wide->rows());
        QCOMPARE(cellText(*part, 0, 0), cellText(*wide, 0, 0));
        for (int c = 1; c < part->columns(); ++c) {
            const QString caption = cellText(*part, 0, c);
            seen << caption;
            int from = -1;
            for (int k = 1; k < wide->columns(); ++k) {
                if (cellText(*wide, 0, k) == caption)
                    from = k;
            }
            QVERIFY2(from > 0, qPrintable(caption));
            for (int row = 0; row < wide->rows(); ++row) {
                QCOMPARE(cellText(*part, row, 0), cellText(*wide, row, 0));
                QCOMPARE(cellText(*part, row, c), cellText(*wide, row, from));
            }
        }
    }
    QStringList captions;
    for (int k = 1; k < wide->columns(); ++k)
        captions << cellText(*wide, 0, k);
    QCOMPARE(seen, captions);

    // The chart: as wide as the text, at 676 by 281.
    const double text = paper.pageSize().width() - 2 * paper.documentMargin();
    bool picture = false;
    for (QTextBlock b = paper.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            QCOMPARE(qRound(f.width()), qRound(text));
            QCOMPARE(qRound(f.height() * 676), qRound(f.width() * 281));
            picture = true;
        }
    }
    QVERIFY(picture);
}

void TestPrintPages::orientation_data()
{
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<qint64>("figure");
    QTest::addColumn<bool>("comparison");
    QTest::addColumn<PageSetup::Orientation>("asked");
    QTest::addColumn<QPageLayout::Orientation>("printed");
    const auto automatic = PageSetup::Orientation::Automatic;
    // The statistics table splits on a standing page and stays whole on a lying one.
    QTest::newRow("wide statistics lie down")
        << 60 << qint64(1234) << false << automatic << QPageLayout::Landscape;
    // Too wide even lying: standing pages hold more of the report's rows.
    QTest::newRow("widest statistics stand")
        << 60 << qint64(123456789) << false << automatic << QPageLayout::Portrait;
    QTest::newRow("comparison stands")
        << 3 << qint64(1234) << true << automatic << QPageLayout::Portrait;
    QTest::newRow("set up standing")
        << 60 << qint64(1234) << false << PageSetup::Orientation::Portrait << QPageLayout::Portrait;
    QTest::newRow("set up lying") << 3 << qint64(1234) << true << PageSetup::Orientation::Landscape
                                  << QPageLayout::Landscape;
}

void TestPrintPages::orientation()
{
    QFETCH(int, dataRows);
    QFETCH(qint64, figure);
    QFETCH(bool, comparison);
    QFETCH(PageSetup::Orientation, asked);
    QFETCH(QPageLayout::Orientation, printed);
    const Report r = report(dataRows, figure, comparison);
    const auto doc = shown(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())), r);
    QVERIFY(doc);
    PageSetup setup;
    setup.orientation = asked;
    QCOMPARE(PrintFit::orientationFor(*doc, setup, kDpi), printed);
    // Automatic lies down exactly when standing splits a table and lying keeps them whole.
    if (asked == PageSetup::Orientation::Automatic) {
        const QSizeF lying(kA4.height(), kA4.width());
        const bool standingSplits = PrintFit::fitToPage(*doc, kA4, kDpi).splitTables > 0;
        const bool lyingSplits = PrintFit::fitToPage(*doc, lying, kDpi).splitTables > 0;
        QCOMPARE(printed == QPageLayout::Landscape, standingSplits && !lyingSplits);
        QVERIFY(standingSplits);
    }
}

// The PDF's text, read back by pdftotext, holds every figure and caption of the compared grid.
void TestPrintPages::pdfHoldsEveryFigure()
{
    const Report r = report(3, 12345678, true);
    const QString folder = m_dir.filePath(u"pdf"_s);
    const auto doc = shown(folder, r);
    QVERIFY(doc);
    const QString pdf = folder + u"/report.pdf"_s;
    const Status s = PdfExport::writePdf(*doc, pdf, PageSetup{});
    QVERIFY2(s.ok(), qPrintable(s.error));
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList words = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    QList<int> rows;
    for (int row = 1; row < r.input.grid.rows(); ++row)
        rows << row;
    const QList<QStringList> cells = GridCells::table(
        r.input.grid, rows, GridCells::visibleColumns(r.input.grid), &r.input.comparison);
    int figures = 0;
    for (int row = 1; row < int(cells.size()); ++row) {
        for (int c = 1; c < int(cells[row].size()); ++c) {
            if (cells[row][c].isEmpty())
                continue;
            // A change of a rate in points is two words: "+0.12 pt".
            for (const QString& word : cells[row][c].split(u' '))
                QVERIFY2(words.contains(word), qPrintable(cells[row][c]));
            ++figures;
        }
    }
    QCOMPARE(figures, 3 * 36 + 36); // three match types and the summary, 12 figures by three
    for (const QString& word : cells[1][0].split(u' '))
        QVERIFY(words.contains(word));
}

void TestPrintPages::pdfToMissingFolderIsRefused()
{
    const QString folder = m_dir.filePath(u"failure"_s);
    const auto doc = shown(folder, report(2, 12, false));
    QVERIFY(doc);
    const Status s = PdfExport::writePdf(*doc, folder + u"/missing/report.pdf"_s, PageSetup{});
    QVERIFY(!s.ok());
    QVERIFY2(s.error.contains(u"missing/report.pdf"_s), qPrintable(s.error));
}

VENTAREL_TEST_MAIN(TestPrintPages, QGuiApplication)
#include "tst_printpages.moc"
