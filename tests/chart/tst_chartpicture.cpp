/*
 * Renders charts through ChartPicture and reads the results back: the SVG as parsed XML, the PNG
 * as a decoded image, and saved files as bytes. chartOf supplies the input, with real periods from
 * chartPeriods and made-up values. The tests then hold the bars found in the output against
 * barRect and plotArea, the geometry the picture itself reports.
 */
#include "core/chart/ChartPeriods.h"
#include "core/chart/ChartPicture.h"
#include "support/SvgRects.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

using namespace Qt::StringLiterals;

// The chart saved as a picture: the SVG is well-formed and holds one bar per period (and one
// beside it per compared period), the PNG is the chart at its size, the file is written safely.
class TestChartPicture : public QObject
{
    Q_OBJECT
private slots:
    void svgHoldsOneBarPerPeriod_data();
    void svgHoldsOneBarPerPeriod();
    void pngHasTheChartsSize_data();
    void pngHasTheChartsSize();
    void formatFollowsTheName_data();
    void formatFollowsTheName();
    void savedFileAndItsFailure();
};

namespace {

struct Chart
{
    ChartData data;
    TrendChart::OtherPeriod other;
};

// Every bar above 0, so each one is drawn.
Chart chartOf(QDate first, QDate last, ChartGrouping grouping, bool compared)
{
    // chartPeriods has to come first because it creates the bars that the loop fills. Values run
    // from 3 to 13: bar 0 gets 3, bar 1 gets 3 + 7 = 10, and bar 2 gets 3 + 14 % 11 = 6.
    Chart c;
    c.data = chartPeriods(first, last, grouping, QLocale::c());
    c.data.metric = u"Clicks"_s;
    for (size_t i = 0; i < c.data.bars.size(); ++i)
        c.data.bars[i].value = double(3 + (i * 7) % 11);
    // The compared bars have no dates, just a label and a value from 2 to 6; they pair with the
    // chart's bars by index. Without a comparison the list stays empty.
    if (compared) {
        c.other.caption = u"Previous period"_s;
        for (size_t i = 0; i < c.data.bars.size(); ++i)
            c.other.bars.push_back(ChartBar{u"before"_s, {}, {}, double(2 + i % 5)});
    }
    return c;
}

} // namespace

void TestChartPicture::svgHoldsOneBarPerPeriod_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<bool>("compared");
    QTest::addColumn<int>("bars");
    QTest::newRow("a week of days")
        << QDate(2007, 3, 4) << QDate(2007, 3, 10) << int(ChartGrouping::Days) << false << 7;
    QTest::newRow("a week against the one before")
        << QDate(2007, 3, 4) << QDate(2007, 3, 10) << int(ChartGrouping::Days) << true << 7;
    QTest::newRow("a year of months")
        << QDate(2007, 1, 1) << QDate(2007, 12, 31) << int(ChartGrouping::Months) << false << 12;
    // 1 March 2007 is a Thursday, so the weeks are 1 to 3, 4 to 10, 11 to 17, 18 to 24 and 25 to
    // 31 March.
    QTest::newRow("March in weeks")
        << QDate(2007, 3, 1) << QDate(2007, 3, 31) << int(ChartGrouping::Weeks) << true << 5;
}

void TestChartPicture::svgHoldsOneBarPerPeriod()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, grouping);
    QFETCH(bool, compared);
    QFETCH(int, bars);
    const Chart c = chartOf(first, last, ChartGrouping(grouping), compared);
    QCOMPARE(int(c.data.bars.size()), bars);
    const ChartPicture picture(c.data, c.other, QSizeF(676, 281));
    const QByteArray bytes = picture.encoded(ChartPicture::FileFormat::Svg);
    const XmlDocument svg = parseXml(bytes);
    QVERIFY2(svg.ok(), qPrintable(svg.error));
    QCOMPARE(svg.elements.constFirst().name, u"svg"_s);
    QCOMPARE(svg.elements.constFirst().attributes.value(u"viewBox"_s), u"0 0 676 281"_s);
    // As large as the PNG at 96 dots per inch: 676 pixels are 178.86 mm.
    const QString width = svg.elements.constFirst().attributes.value(u"width"_s);
    QVERIFY2(width.endsWith(u"mm"_s), qPrintable(width));
    // Compared in hundredths of a millimetre, 17886 on both sides, so that the decimals written to
    // the file don't matter beyond the second. chopped(2) removes the unit.
    QCOMPARE(qRound(width.chopped(2).toDouble() * 100), qRound(676 / 96.0 * 25.4 * 100));

    // The legend's markers share the bars' colours; the bars are those standing in the plot.
    const auto inPlot = [&](const QList<QRectF>& rects) {
        QList<QRectF> out;
        for (const QRectF& r : rects) {
            if (picture.plotArea().adjusted(-1, -1, 1, 1).contains(r))
                out << r;
        }
        return out;
    };
    const QList<QRectF> shown = inPlot(filledRects(svg, ChartPicture::kBar));
    // Must hold before the loop, which indexes shown by bar number; QCOMPARE leaves the function
    // on a mismatch. The loop also relies on the SVG listing the bars in chart order.
    QCOMPARE(shown.size(), bars);
    for (int i = 0; i < bars; ++i) // each where the window draws it
        QVERIFY2(shown[i].adjusted(-1, -1, 1, 1).contains(picture.barRect(i)),
                 qPrintable(QString::number(i)));
    QCOMPARE(inPlot(filledRects(svg, ChartPicture::kOtherBar)).size(), compared ? bars : 0);
    QVERIFY(bytes.contains("<title>Clicks</title>"));
}

void TestChartPicture::pngHasTheChartsSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("the report's") << QSize(676, 281);
    QTest::newRow("a large window's") << QSize(1400, 500);
    QTest::newRow("narrow") << QSize(300, 200);
}

void TestChartPicture::pngHasTheChartsSize()
{
    QFETCH(QSize, size);
    const Chart c = chartOf(QDate(2007, 3, 4), QDate(2007, 3, 10), ChartGrouping::Days, false);
    const ChartPicture picture(c.data, c.other, size);
    // Not const, because QBuffer takes a pointer to a modifiable array.
    QByteArray bytes = picture.encoded(ChartPicture::FileFormat::Png);
    QVERIFY(bytes.startsWith("\x89PNG"));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    const QImage read = reader.read();
    QCOMPARE(read.size(), size);
    // The decoded image may have another pixel format than the painted one, and images of
    // different formats don't compare equal, so both are converted first.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
             picture.image().convertToFormat(QImage::Format_RGB32));
    // Bar 3 is the tallest of the seven, with 3 + 21 % 11 = 13, so its centre lies well away from
    // the edges.
    QCOMPARE(read.pixelColor(picture.barRect(3).center().toPoint()), ChartPicture::kBar);
}

void TestChartPicture::formatFollowsTheName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::newRow("png") << u"/tmp/chart.png"_s << int(ChartPicture::FileFormat::Png);
    QTest::newRow("svg") << u"/tmp/chart.svg"_s << int(ChartPicture::FileFormat::Svg);
    // Case is ignored, and the suffix of the file name decides: a name without one gives PNG, and
    // so does chart.png in a folder called svg.
    QTest::newRow("SVG in capitals") << u"CHART.SVG"_s << int(ChartPicture::FileFormat::Svg);
    QTest::newRow("no suffix") << u"chart"_s << int(ChartPicture::FileFormat::Png);
    QTest::newRow("svg in the folder only")
        << u"svg/chart.png"_s << int(ChartPicture::FileFormat::Png);
}

void TestChartPicture::formatFollowsTheName()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QCOMPARE(int(ChartPicture::formatOf(path)), format);
}

void TestChartPicture::savedFileAndItsFailure()
{
    QTemporaryDir dir;
    const Chart c = chartOf(QDate(2007, 3, 4), QDate(2007, 3, 10), ChartGrouping::Days, true);
    const ChartPicture picture(c.data, c.other, QSizeF(676, 281));
    const QString path = dir.filePath(u"chart.svg"_s);
    QVERIFY(picture.save(path, ChartPicture::FileFormat::Svg));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Encodes the picture a second time, so this also requires the same chart to give the same
    // bytes each time.
    QCOMPARE(saved.readAll(), picture.encoded(ChartPicture::FileFormat::Svg));
    // The folder doesn't exist, so the save has to fail, and the error must name the full path.
    const QString missing = dir.filePath(u"no such folder/chart.png"_s);
    const Status s = picture.save(missing, ChartPicture::FileFormat::Png);
    QVERIFY(!s);
    QVERIFY2(s.error.contains(missing), qPrintable(s.error));
}

// The pictures are painted in this process, and Qt needs a QGuiApplication for fonts.
VENTAREL_TEST_MAIN(TestChartPicture, QGuiApplication)
#include "tst_chartpicture.moc"
