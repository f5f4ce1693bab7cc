#include "core/chart/ChartPeriods.h"
#include "core/chart/ChartPicture.h"
#include "gui/chart/ChartWidget.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QToolTip>

using namespace Qt::StringLiterals;

// The window's chart: the bar under the pointer darkens and shows its tooltip, and the picture
// a report takes is the one on screen.
class TestChartWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pointerOverBarShowsItsToolTip();
    void pictureIsWhatTheWidgetShows();
    void newChartForgetsTheHoveredBar();

private:
    std::unique_ptr<ChartWidget> m_widget;
    ChartData m_data;
    TrendChart::OtherPeriod m_other;
};

void TestChartWidget::init()
{
    m_data = chartPeriods(QDate(2007, 3, 4), QDate(2007, 3, 10), ChartGrouping::Days, QLocale::c());
    m_data.metric = u"Clicks"_s;
    const double values[] = {0, 10, 9, 100, 0, 0, 0};
    for (size_t i = 0; i < m_data.bars.size(); ++i)
        m_data.bars[i].value = values[i];
    m_other = {u"Previous period"_s, std::vector<std::optional<ChartBar>>(7)};
    m_other.bars[5] = ChartBar{u"Mar 02"_s, QDate(2007, 3, 2), QDate(2007, 3, 2), 125};
    m_widget = std::make_unique<ChartWidget>();
    m_widget->resize(676, 281);
    m_widget->setChart(m_data, m_other);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void TestChartWidget::pointerOverBarShowsItsToolTip()
{
    const ChartPicture layout(m_data, m_other, m_widget->size(), m_widget->font());
    const QPoint onBar = layout.barRect(3).center().toPoint();
    QTest::mouseMove(m_widget.get(), onBar);
    QTRY_COMPARE(m_widget->hoveredBar(), (ChartHit{3, false}));
    QTRY_COMPARE(QToolTip::text(), TrendChart::toolTipText(m_data, 3, m_other));
    // Drawn darker while the pointer is there.
    QCOMPARE(m_widget->grab().toImage().pixelColor(onBar), ChartPicture::kBarHover);

    const QPoint onOther = layout.otherBarRect(5)->center().toPoint();
    QTest::mouseMove(m_widget.get(), onOther);
    QTRY_COMPARE(m_widget->hoveredBar(), (ChartHit{5, true}));
    QTRY_COMPARE(QToolTip::text(), TrendChart::toolTipText(m_data, 5, m_other));
    QCOMPARE(m_widget->grab().toImage().pixelColor(onOther), ChartPicture::kBarHover);

    QTest::mouseMove(m_widget.get(), layout.plotArea().topLeft().toPoint() + QPoint(2, 2));
    QTRY_VERIFY(!m_widget->hoveredBar().isValid());
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestChartWidget::pictureIsWhatTheWidgetShows()
{
    const QImage shown = m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = m_widget->picture(m_widget->size());
    QCOMPARE(picture.size(), m_widget->size() * m_widget->devicePixelRatio());
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), shown);
    // At the report's size it is laid out anew, not scaled.
    const QImage larger = m_widget->picture(QSize(1000, 400));
    QCOMPARE(larger.size(), QSize(1000, 400) * m_widget->devicePixelRatio());
    const ChartPicture layout(m_data, m_other, QSize(1000, 400), m_widget->font());
    QCOMPARE(larger.pixelColor(layout.barRect(3).center().toPoint()), ChartPicture::kBar);
}

void TestChartWidget::newChartForgetsTheHoveredBar()
{
    const ChartPicture layout(m_data, m_other, m_widget->size(), m_widget->font());
    QTest::mouseMove(m_widget.get(), layout.barRect(3).center().toPoint());
    QTRY_COMPARE(m_widget->hoveredBar(), (ChartHit{3, false}));
    ChartData fewer = m_data;
    fewer.bars.resize(2);
    m_widget->setChart(fewer);
    QVERIFY(!m_widget->hoveredBar().isValid());
    QCOMPARE(m_widget->chartData().bars, fewer.bars);
    QVERIFY(m_widget->otherPeriod().isEmpty());
}

VENTAREL_TEST_MAIN(TestChartWidget, QApplication)
#include "tst_chartwidget.moc"
