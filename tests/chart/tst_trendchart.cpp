#include "core/chart/ChartPeriods.h"
#include "gui/chart/TrendChart.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QToolTip>
#include <QValueAxis>

using namespace Qt::StringLiterals;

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
    void rendersOffscreenAtSize();
};

namespace {

ChartData ninetyDays()
{
    ChartData d =
        chartPeriods(QDate(2007, 1, 1), QDate(2007, 3, 31), ChartGrouping::Days, QLocale::c());
    d.metric = u"Clicks"_s;
    for (size_t i = 0; i < d.bars.size(); ++i)
        d.bars[i].value = double((i * 37) % 50);
    return d;
}

} // namespace

void TestTrendChart::valueAxis_data()
{
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("axisMax");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("decimals");
    QTest::newRow("all zero") << 0.0 << 1.0 << 2 << 0;
    QTest::newRow("7 in steps of 2") << 7.0 << 8.0 << 5 << 0;
    QTest::newRow("1.75 in steps of 0.5") << 1.75 << 2.0 << 5 << 1;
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
    QTest::newRow("90 bars, 12 labels fit") << 90 << 600.0 << 8;
    QTest::newRow("narrower than one label") << 5 << 20.0 << 5;
}

void TestTrendChart::labelStride()
{
    QFETCH(int, bars);
    QFETCH(double, width);
    QTEST(TrendChart::labelStride(bars, width, 50.0), "stride");
}

void TestTrendChart::barsAndLabels()
{
    const ChartData d = ninetyDays();
    const auto view = TrendChart::createView(d, QSize(700, 320));
    QChart* chart = view->chart();
    QCOMPARE(chart->title(), u"Clicks"_s);

    const auto series = chart->series();
    QCOMPARE(series.size(), 1);
    const auto sets = static_cast<QBarSeries*>(series.front())->barSets();
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets.front()->count(), 90);
    for (int i = 0; i < 90; ++i)
        QCOMPARE(sets.front()->at(i), d.bars[size_t(i)].value);

    auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(x);
    const QStringList labels = x->categoriesLabels();
    // Thinned to what fits, evenly, starting with the first bar.
    QVERIFY2(labels.size() > 3 && labels.size() < 30, qPrintable(labels.join(u',')));
    QCOMPARE(labels.front(), u"Jan 01"_s);
    const double stride = x->endValue(labels.at(1));
    QVERIFY(stride > 1);
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels.at(i), d.bars[size_t(x->endValue(labels.at(i)))].label);
    QCOMPARE(x->endValue(labels.last()), stride * (labels.size() - 1));

    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(y);
    QCOMPARE(y->max(), 50.0);

    const QString tip = TrendChart::toolTipText(d, 2);
    QVERIFY2(tip.contains(u"Jan 03"_s) && tip.contains(u"Clicks: 24"_s), qPrintable(tip));
    emit sets.front()->hovered(true, 2);
    QTRY_COMPARE(QToolTip::text(), tip);
    emit sets.front()->hovered(false, 2);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestTrendChart::sameLabelInTwoYears()
{
    // Bars of the same "MMM dd" in two years, as a long range by days has them.
    ChartData d =
        chartPeriods(QDate(2007, 1, 1), QDate(2007, 1, 4), ChartGrouping::Days, QLocale::c());
    d.bars[2].label = d.bars[0].label;
    d.bars[3].label = d.bars[1].label;
    const auto view = TrendChart::createView(d, QSize(700, 320));
    auto* x = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(x);
    const QStringList labels = x->categoriesLabels();
    QCOMPARE(labels.size(), 4);
    for (int i = 0; i < labels.size(); ++i) {
        QString shown = labels.at(i);
        shown.remove(QChar(0x200B));
        QCOMPARE(shown, d.bars[size_t(i)].label);
        QCOMPARE(x->endValue(labels.at(i)), double(i));
    }
}

void TestTrendChart::rendersOffscreenAtSize()
{
    const QImage image = TrendChart::render(ninetyDays(), QSize(640, 300));
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(640, 300));
    // Some pixels carry the bars' colour.
    int barPixels = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            barPixels += image.pixelColor(x, y) == QColor(0x2e, 0x6d, 0xb4) ? 1 : 0;
    QVERIFY(barPixels > 100);
}

VENTAREL_TEST_MAIN(TestTrendChart, QApplication)
#include "tst_trendchart.moc"
