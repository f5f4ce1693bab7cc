#include "core/chart/ChartPeriods.h"
#include "core/chart/ChartPicture.h"
#include "core/chart/TrendChart.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QImage>

using namespace Qt::StringLiterals;

// The chart's rules and its picture, painted into images without any window: bar rectangles
// and colours are checked, never the shapes of texts, which follow the installed fonts.
class TestTrendChart : public QObject
{
    Q_OBJECT
private slots:
    void valueAxis_data();
    void valueAxis();
    void labelStride_data();
    void labelStride();
    void barsAndLabels();
    void sameLabelInTwoYears();
    void otherPeriodStandsBeside();
    void barUnderPoint();
    void toolTipWithOtherPeriod();
    void rendersOffscreenAtSize();
    void emptyChartHasAxisOnly();
};

namespace {

// Ninety daily bars from 1 January to 31 March 2007. The C locale keeps labels such as "Jan 01" in
// English on every machine.
ChartData ninetyDays()
{
    ChartData d =
        chartPeriods(QDate(2007, 1, 1), QDate(2007, 3, 31), ChartGrouping::Days, QLocale::c());
    d.metric = u"Clicks"_s;
    // Gives 0, 37, 24, 11, 48 and so on. As 37 and 50 share no factor, each value from 0 to 49
    // turns up within the first 50 bars, so the highest is 49.
    for (size_t i = 0; i < d.bars.size(); ++i)
        d.bars[i].value = double((i * 37) % 50);
    return d;
}

// A week of clicks, and the week before it with bars on two days of the seven.
ChartData week()
{
    ChartData d =
        chartPeriods(QDate(2007, 3, 4), QDate(2007, 3, 10), ChartGrouping::Days, QLocale::c());
    d.metric = u"Clicks"_s;
    const double values[] = {0, 10, 9, 100, 0, 0, 0};
    for (size_t i = 0; i < d.bars.size(); ++i)
        d.bars[i].value = values[i];
    return d;
}

TrendChart::OtherPeriod weekBefore(const ChartData& shown)
{
    TrendChart::OtherPeriod other{u"Previous period"_s,
                                  std::vector<std::optional<ChartBar>>(shown.bars.size())};
    const QDate first = shown.bars[0].first.addDays(-7);
    other.bars[2] = ChartBar{u"Feb 27"_s, first.addDays(2), first.addDays(2), 8};
    other.bars[5] = ChartBar{u"Mar 02"_s, first.addDays(5), first.addDays(5), 125};
    return other;
}

QColor centreColour(const QImage& image, const QRectF& r)
{
    return image.pixelColor(r.center().toPoint());
}

// Whether any pixel below the plot within reach of x is dark, as a label's text is. A label
// is looked for a few pixels either side of its centre, which may fall between two words.
bool textBelow(const QImage& image, const ChartPicture& picture, double x, int reach = 6)
{
    for (int y = int(picture.plotArea().bottom()) + 3; y < image.height(); ++y) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (qGray(image.pixel(int(x) + dx, y)) < 0xa0)
                return true;
        }
    }
    return false;
}

} // namespace

void TestTrendChart::valueAxis_data()
{
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("axisMax");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("decimals");
    // With nothing but zeros the axis still runs from 0 to 1, as an axis without height couldn't
    // be drawn.
    QTest::newRow("all zero") << 0.0 << 1.0 << 2 << 0;
    // The top is rounded up to a whole step: 0, 2, 4, 6, 8 makes five ticks.
    QTest::newRow("7 in steps of 2") << 7.0 << 8.0 << 5 << 0;
    // Steps of 0.5 need one decimal, otherwise two ticks could read the same.
    QTest::newRow("1.75 in steps of 0.5") << 1.75 << 2.0 << 5 << 1;
    // A maximum that already lies on a step gets no extra step above it.
    QTest::newRow("150 in steps of 50") << 150.0 << 150.0 << 4 << 0;
    QTest::newRow("0.03 in steps of 0.01") << 0.03 << 0.03 << 4 << 2;
}

void TestTrendChart::valueAxis()
{
    QFETCH(double, maxValue);
    const TrendChart::ValueAxis a = TrendChart::valueAxisFor(maxValue);
    QFETCH(double, axisMax);
    QCOMPARE(a.max, axisMax);
    QTEST(a.tickCount, "ticks");
    QTEST(a.decimals, "decimals");
}

void TestTrendChart::labelStride_data()
{
    QTest::addColumn<int>("bars");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("stride");
    QTest::newRow("7 bars fit") << 7 << 600.0 << 1;
    // 600 / 50 leaves room for 12 labels, and 90 / 12 = 7.5 is rounded up to 8. Rounding down
    // would make labels overlap.
    QTest::newRow("90 bars, 12 labels fit") << 90 << 600.0 << 8;
    // Not even one label fits, so the stride is the number of bars and only the first bar keeps
    // its label.
    QTest::newRow("narrower than one label") << 5 << 20.0 << 5;
}

void TestTrendChart::labelStride()
{
    QFETCH(int, bars);
    QFETCH(double, width);
    // The last argument is the width taken for one label.
    QTEST(TrendChart::labelStride(bars, width, 50.0), "stride");
}

void TestTrendChart::barsAndLabels()
{
    const ChartData d = ninetyDays();
    const ChartPicture picture(d, {}, QSize(700, 320));
    const QRectF plot = picture.plotArea();
    QVERIFY(QRectF(0, 0, 700, 320).contains(plot));
    QCOMPARE(picture.valueAxis().max, 50.0);

    // Every bar stands on the axis, in order, inside the plot, as high as its share of 50.
    for (int i = 0; i < 90; ++i) {
        const QRectF bar = picture.barRect(i);
        QCOMPARE(bar.bottom(), plot.bottom());
        QVERIFY(plot.left() <= bar.left() && bar.right() <= plot.right());
        QVERIFY(qAbs(bar.height() - d.bars[size_t(i)].value / 50 * plot.height()) < 1e-9);
        if (i > 0)
            QVERIFY(picture.barRect(i - 1).right() <= bar.left());
    }

    // Thinned to what fits, evenly, starting with the first bar: text under every stride-th
    // bar, none halfway between two of them.
    const int stride = picture.labelStride();
    QVERIFY2(stride > 1 && stride < 30, qPrintable(QString::number(stride)));
    const QImage image = picture.image();
    for (int i = 0; i + stride < 90; i += stride) {
        QVERIFY2(textBelow(image, picture, picture.barRect(i).center().x()),
                 qPrintable(d.bars[size_t(i)].label));
        const double between =
            (picture.barRect(i).center().x() + picture.barRect(i + stride).center().x()) / 2;
        QVERIFY2(!textBelow(image, picture, between, 1), qPrintable(d.bars[size_t(i)].label));
    }
    // Twice as wide, about half as many bars to a label.
    const ChartPicture wide(d, {}, QSize(1400, 320));
    QVERIFY(wide.labelStride() < stride);
}

void TestTrendChart::sameLabelInTwoYears()
{
    // Bars of the same "MMM dd" in two years, as a long range by days has them: each keeps its
    // label.
    ChartData d =
        chartPeriods(QDate(2007, 1, 1), QDate(2007, 1, 4), ChartGrouping::Days, QLocale::c());
    d.bars[2].label = d.bars[0].label;
    d.bars[3].label = d.bars[1].label;
    const ChartPicture picture(d, {}, QSize(700, 320));
    QCOMPARE(picture.labelStride(), 1);
    const QImage image = picture.image();
    for (int i = 0; i < 4; ++i)
        QVERIFY(textBelow(image, picture, picture.barRect(i).center().x()));
}

void TestTrendChart::otherPeriodStandsBeside()
{
    const ChartData d = week();
    const TrendChart::OtherPeriod other = weekBefore(d);
    const ChartPicture alone(d, {}, QSize(676, 281));
    const ChartPicture picture(d, other, QSize(676, 281));
    // One axis holds both periods: 125 of the week before rounds it up to 150.
    QCOMPARE(picture.valueAxis().max, 150.0);
    const QRectF plot = picture.plotArea();
    for (int i = 0; i < 7; ++i) {
        const QRectF shown = picture.barRect(i);
        QVERIFY(qAbs(shown.height() - d.bars[size_t(i)].value / 150 * plot.height()) < 1e-9);
        // Each bar shares the place a bar alone had with the other period's, which stands first.
        QCOMPARE(shown.right(), alone.barRect(i).right());
        const auto o = picture.otherBarRect(i);
        QCOMPARE(o.has_value(), i == 2 || i == 5);
        if (!o)
            continue;
        QCOMPARE(o->right(), shown.left());
        QCOMPARE(o->width(), shown.width());
        QCOMPARE(o->bottom(), plot.bottom());
        QVERIFY(qAbs(o->height() - other.bars[size_t(i)]->value / 150 * plot.height()) < 1e-9);
    }
    QVERIFY(!alone.otherBarRect(2));

    const QImage image = picture.image();
    QCOMPARE(centreColour(image, picture.barRect(3)), ChartPicture::kBar);
    QCOMPARE(centreColour(image, *picture.otherBarRect(5)), ChartPicture::kOtherBar);
    QVERIFY(ChartPicture::kOtherBar.lightness() > ChartPicture::kBar.lightness());
    // The legend above the plot shows both colours and takes room from the plot.
    QVERIFY(plot.top() > alone.plotArea().top());
    bool otherInLegend = false, shownInLegend = false;
    for (int y = 0; y < int(plot.top()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            otherInLegend |= image.pixelColor(x, y) == ChartPicture::kOtherBar;
            shownInLegend |= image.pixelColor(x, y) == ChartPicture::kBar;
        }
    }
    QVERIFY(otherInLegend && shownInLegend);
    const QImage aloneImage = alone.image();
    for (int y = 0; y < int(alone.plotArea().top()); ++y) {
        for (int x = 0; x < aloneImage.width(); ++x)
            QVERIFY(aloneImage.pixelColor(x, y) != ChartPicture::kBar);
    }
}

void TestTrendChart::barUnderPoint()
{
    const ChartData d = week();
    const ChartPicture picture(d, weekBefore(d), QSize(676, 281));
    QCOMPARE(picture.barAt(picture.barRect(3).center()), (ChartHit{3, false}));
    QCOMPARE(picture.barAt(picture.otherBarRect(5)->center()), (ChartHit{5, true}));
    // Above a bar, and over a day without any bar, is no bar.
    QVERIFY(!picture.barAt(picture.barRect(3).center() - QPointF(0, picture.barRect(3).height()))
                 .isValid());
    QVERIFY(
        !picture.barAt(QPointF(picture.barRect(6).center().x(), picture.plotArea().center().y()))
             .isValid());
}

void TestTrendChart::toolTipWithOtherPeriod()
{
    const ChartData d = week();
    const TrendChart::OtherPeriod other = weekBefore(d);
    QCOMPARE(TrendChart::toolTipText(d, 3), u"Mar 07\nClicks: 100"_s);
    const QString tip = TrendChart::toolTipText(d, 2, other);
    QVERIFY2(tip.startsWith(u"Mar 06\nClicks: 9\n\nPrevious period\nClicks: 8\n"_s),
             qPrintable(tip));
    QCOMPARE(TrendChart::toolTipText(d, 3, other), u"Mar 07\nClicks: 100"_s);

    const QString ninety = TrendChart::toolTipText(ninetyDays(), 2);
    QVERIFY2(ninety.contains(u"Jan 03"_s) && ninety.contains(u"Clicks: 24"_s), qPrintable(ninety));
}

void TestTrendChart::rendersOffscreenAtSize()
{
    const ChartPicture picture(ninetyDays(), {}, QSize(640, 300));
    const QImage image = picture.image();
    QCOMPARE(image.size(), QSize(640, 300));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(639, 299), QColor(Qt::white));
    QCOMPARE(centreColour(image, picture.barRect(1)), ChartPicture::kBar);

    // A sharp picture for a screen of two device pixels to one: the same layout, twice the pixels.
    const QImage sharp = picture.image(2);
    QCOMPARE(sharp.size(), QSize(1280, 600));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(640, 300));
    QCOMPARE(sharp.pixelColor((picture.barRect(1).center() * 2).toPoint()), ChartPicture::kBar);
}

void TestTrendChart::emptyChartHasAxisOnly()
{
    ChartData d;
    d.metric = u"Average Cost Per Click"_s;
    const ChartPicture picture(d, {}, QSize(676, 281));
    QCOMPARE(picture.valueAxis().max, 1.0);
    QCOMPARE(picture.barAt(picture.plotArea().center()), ChartHit{});
    const QImage image = picture.image();
    QCOMPARE(image.size(), QSize(676, 281));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixelColor(x, y) != ChartPicture::kBar);
    }
}

VENTAREL_TEST_MAIN(TestTrendChart, QGuiApplication)
#include "tst_trendchart.moc"
