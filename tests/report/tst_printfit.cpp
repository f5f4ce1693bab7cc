#include "core/report/PrintFit.h"
#include "core/report/ReportWriter.h"
#include "core/stats/GridLayout.h"
#include "support/PdfPages.h"
#include "support/TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

class TestPrintFit : public QObject
{
    Q_OBJECT
private slots:
    void fitsThePage_data();
    void fitsThePage();
    void printsEveryColumnAndThePicture();

private:
    QTemporaryDir m_dir;
};

namespace {

// A chart picture whose ends are told by colour: green on the left, blue on the right.
QImage chartPicture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, size.width() / 10, size.height(), QColor(0, 160, 0));
    p.fillRect(size.width() - size.width() / 10, 0, size.width() / 10, size.height(),
               QColor(0, 0, 255));
    return img;
}

// The grid with every column filled with wide figures; the last column is red, so that its
// text can be told on paper.
StatGrid grid(int dataRows, int figure)
{
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    grid.setRows(dataRows + 3);
    for (int r = 1; r <= dataRows; ++r) {
        grid.setText(r, 0, u"campaign with a long name number %1"_s.arg(r));
        for (int c = 1; c <= 12; ++c) {
            const bool rate = c == 3 || c == 7 || c == 11; // CTR, Conv.Rate, ROI
            grid.setText(r, c, u"%1.07%2"_s.arg(figure + r * c).arg(rate ? u"%"_s : u""_s));
        }
        grid.setCellColor(r, 12, kRgbRed);
    }
    GridLayout::initSummary(grid);
    return grid;
}

ReportInput reportInput(int dataRows, int figure, QSize chart)
{
    // Every details value filled: a match type of a keyword, deepest of the tree.
    ReportInput in;
    in.node = NodeFilter::root()
                  .child(1, u"Spring Sale on every kind of boots and shoes"_s)
                  .child(2, u"Boots for walking in the mountains"_s)
                  .child(3, u"Search Only"_s)
                  .child(4, u"waterproof leather walking boots"_s)
                  .child(5, u"Phrase"_s);
    in.start = QDate(2008, 1, 1);
    in.end = QDate(2008, 12, 31);
    in.metric = u"Max Content CPC"_s;
    in.createdAt = QDateTime(QDate(2009, 1, 2), QTime(17, 45));
    in.grid = grid(dataRows, figure);
    in.chart = chartPicture(chart);
    return in;
}

// The report written to folder and loaded as the preview shows it.
std::unique_ptr<QTextDocument> shownReport(const QString& folder, const ReportInput& in,
                                           const ReportOptions& options = {})
{
    const QString file = folder + u"/report.html"_s;
    if (!doExport(file, true, in, options).report.ok())
        return nullptr;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto doc = std::make_unique<QTextDocument>();
    doc->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    doc->setHtml(QString::fromUtf8(f.readAll()).remove(u"<!--"_s).remove(u"-->"_s));
    return doc;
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

QList<QTextImageFormat> pictures(const QTextDocument& doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat();
        }
    }
    return out;
}

} // namespace

void TestPrintFit::fitsThePage_data()
{
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("figure");
    QTest::addColumn<bool>("details");
    QTest::addColumn<QSize>("chart");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("pages");
    // Nothing is scaled down: the statistics table prints in groups of its columns instead.
    QTest::newRow("widest report") << 60 << 123456789 << true << QSize(1600, 500) << 3 << 4;
    QTest::newRow("short report, small picture") << 2 << 12 << true << QSize(300, 150) << 2 << 1;
    // The details table, 800 pixels wide on screen, narrows to the page instead.
    QTest::newRow("no statistics, wide picture") << 2 << 12 << false << QSize(1600, 500) << 0 << 1;
}

void TestPrintFit::fitsThePage()
{
    QFETCH(int, dataRows);
    QFETCH(int, figure);
    QFETCH(bool, details);
    QFETCH(QSize, chart);
    QFETCH(int, groups);
    QFETCH(int, pages);
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    ReportOptions options;
    options.details = details;
    const auto shown = shownReport(folder, reportInput(dataRows, figure, chart), options);
    QVERIFY(shown);
    const QSizeF a4(210 / 25.4, 297 / 25.4);
    const double dpi = 96;
    const PrintFit::Fitted fitted = PrintFit::fitToPage(*shown, a4, dpi);
    QTextDocument& doc = *fitted.document;

    QCOMPARE(fitted.scale, 1.0);
    QCOMPARE(doc.pageCount(), pages);
    // One page of the document is one paper page, in the paper's proportions and margins.
    QCOMPARE(qRound(doc.pageSize().width() * fitted.scale), qRound(a4.width() * dpi));
    QCOMPARE(qRound(doc.pageSize().height() * fitted.scale), qRound(a4.height() * dpi));
    QCOMPARE(qRound(doc.documentMargin() * fitted.scale), qRound(PrintFit::kMarginInches * dpi));
    const double right = doc.pageSize().width() - doc.documentMargin();
    const QList<QTextTable*> t = tables(doc);
    QCOMPARE(t.size(), 1 + groups);
    for (QTextTable* table : t)
        QVERIFY(doc.documentLayout()->frameBoundingRect(table).right() <= right + 1);
    // A figure or a one-word caption is never broken over lines.
    for (QTextTable* table : t) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextBlock b = table->cellAt(r, c).firstCursorPosition().block();
                if (!b.text().contains(u' '))
                    QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
            }
        }
    }
    const QList<QTextImageFormat> p = pictures(doc);
    QCOMPARE(p.size(), 1);
    // The picture fills the text's width, a small one too, at its own proportions.
    QCOMPARE(qRound(p[0].width()), qRound(right - doc.documentMargin()));
    QCOMPARE(qRound(p[0].width() * chart.height()), qRound(p[0].height() * chart.width()));
    // The statistics table's caption row repeats in every group; the details table has none.
    QCOMPARE(t[0]->format().headerRowCount(), 0);
    for (int g = 1; g <= groups; ++g)
        QCOMPARE(t[g]->format().headerRowCount(), 1);

    // The preview keeps its form.
    QCOMPARE(pictures(*shown)[0].width(), 0);
    for (QTextTable* table : tables(*shown)) {
        QCOMPARE(table->format().headerRowCount(), 0);
        QCOMPARE(table->format().width().rawValue(), 800);
    }
}

// Every page on A4 as it comes out of the printer: nothing reaches the right edge, the red
// last column and both ends of the picture are on paper.
void TestPrintFit::printsEveryColumnAndThePicture()
{
    const QString folder = m_dir.filePath(u"printed"_s);
    QVERIFY(QDir().mkpath(folder));
    const auto shown = shownReport(folder, reportInput(60, 123456789, QSize(1600, 500)));
    QVERIFY(shown);
    const QString pdf = folder + u"/report.pdf"_s;
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        PrintFit::print(*shown, writer);
    }
    const int dpi = 72;
    const QList<QImage> pages = pdfPages(pdf, dpi);
    // The writer's own margins leave the names less room than the whole sheet: they wrap.
    QCOMPARE(pages.size(), 7);
    const int edge = dpi / 2; // half an inch, inside the 2 cm margin
    QRect red, blue, green;
    for (const QImage& page : pages) {
        QCOMPARE(page.size(), QSize(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi)));
        const QRect ink = pixelsWhere(page, [](QColor c) { return c.lightness() < 200; });
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() >= edge && ink.right() < page.width() - edge,
                 qPrintable(u"ink from x %1 to %2"_s.arg(ink.left()).arg(ink.right())));
        red |= pixelsWhere(page, [](QColor c) {
            return c.red() > 200 && c.green() < 180 && c.red() - c.green() > 60 &&
                   qAbs(c.green() - c.blue()) < 40;
        });
        blue |= pixelsWhere(
            page, [](QColor c) { return c.blue() > 180 && c.red() < 80 && c.green() < 80; });
        green |= pixelsWhere(
            page, [](QColor c) { return c.green() > 120 && c.red() < 60 && c.blue() < 60; });
    }
    QVERIFY(!red.isEmpty());
    QVERIFY(!green.isEmpty());
    QVERIFY(!blue.isEmpty());
    // The red column is the table's last, the blue stripe the picture's right end: both end
    // where the text does.
    QVERIFY(qAbs(red.right() - blue.right()) < dpi / 4);
    QVERIFY(blue.left() > green.right());
}

VENTAREL_TEST_MAIN(TestPrintFit, QGuiApplication)
#include "tst_printfit.moc"
