/*
 * Turns chart data into a Qt bar chart, for a live view or as a picture. buildChart makes the
 * bars, the two axes and the hover handlers; show puts such a chart into a view, and createView
 * and render go through show for a view kept off screen. Bar i stands at x = i, and that index
 * ties the bar sets, the axis labels and the tooltips together. The handlers keep their own copies
 * of the data, so the caller's may go once the chart is built.
 */
#include "gui/chart/TrendChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TrendChart {

namespace {

const QColor kBar(0x2e, 0x6d, 0xb4);
const QColor kBarHover(0x1b, 0x4a, 0x82);
const QColor kOtherBar(0xb4, 0xcd, 0xea); // the compared period, lighter behind the bars
const QColor kText(0x33, 0x33, 0x33);
const QColor kGrid(0xe3, 0xe6, 0xea);

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3.
QString valueText(double v)
{
    return QString::number(v, 'g', 15);
}

QString axisTitle(const ChartData& data)
{
    // Both tables are indexed by the unit's number, so the enumerators must keep this order. A
    // step of 2 weeks reads "2 weeks a bar".
    static const char* const plural[] = {"Days", "Weeks", "Months", "Years"};
    static const char* const singular[] = {"day", "week", "month", "year"};
    const int u = int(data.unit);
    if (data.step == 1)
        return QString::fromLatin1(plural[u]);
    return u"%1 %2s a bar"_s.arg(data.step).arg(QString::fromLatin1(singular[u]));
}

// Puts a label under every stride-th bar, starting with the first.
void labelBars(QCategoryAxis* axis, const ChartData& data, int stride)
{
    for (const QString& l : axis->categoriesLabels())
        axis->remove(l);
    for (int i = 0; i < int(data.bars.size()); i += stride) {
        // A category's label must be unique: the same "MMM dd" of another year gets an
        // invisible zero-width space, so both years keep their label.
        QString label = data.bars[size_t(i)].label;
        while (axis->categoriesLabels().contains(label))
            label += QChar(0x200B);
        // The label sits at the category's end value, i, under the middle of the bar. End values
        // must rise, which holds as i grows from 0, above the start value of -0.5.
        axis->append(label, i);
    }
}

double widestLabel(const ChartData& data, const QFont& font)
{
    const QFontMetricsF fm(font);
    double w = 0;
    for (const ChartBar& b : data.bars)
        w = std::max(w, fm.horizontalAdvance(b.label));
    return w + 14; // room between two labels
}

QCategoryAxis* barAxis(QChart* chart, const ChartData& data)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Half a bar of room on either side: 10 bars span -0.5 to 9.5. Without bars the range is -0.5
    // to 0.5 and not inverted.
    axis->setRange(-0.5, std::max(0.5, double(data.bars.size()) - 0.5));
    axis->setStartValue(-0.5);
    axis->setGridLineVisible(false);
    axis->setLabelsColor(kText);
    axis->setTitleText(axisTitle(data));
    axis->setTitleBrush(kText);
    const double labelWidth = widestLabel(data, axis->labelsFont());
    // Relabels only when the stride changes, as the plot area changes at each resize and new
    // labels can move it again. The stride starts at 0, which labelStride never returns, so the
    // first call always sets labels.
    auto relabel = [axis, data, labelWidth, stride = 0](const QRectF& plot) mutable {
        const int s = labelStride(int(data.bars.size()), plot.width(), labelWidth);
        if (s != stride) {
            stride = s;
            labelBars(axis, data, s);
        }
    };
    relabel(QRectF(0, 0, 600, 1));
    QObject::connect(chart, &QChart::plotAreaChanged, axis, relabel);
    return axis;
}

QValueAxis* valueAxis(const ChartData& data, const OtherPeriod& other)
{
    // Both periods count, so a taller bar of the other one still fits.
    double maxValue = 0;
    for (const ChartBar& b : data.bars)
        maxValue = std::max(maxValue, b.value);
    for (const auto& b : other.bars) {
        if (b)
            maxValue = std::max(maxValue, b->value);
    }
    const ValueAxis va = valueAxisFor(maxValue);
    auto* axis = new QValueAxis;
    axis->setRange(0, va.max);
    axis->setTickCount(va.tickCount);
    axis->setLabelFormat(u"%.%1f"_s.arg(va.decimals));
    axis->setGridLineColor(kGrid);
    axis->setLabelsColor(kText);
    axis->setMinorGridLineVisible(false);
    return axis;
}

} // namespace

// Takes the first step of 1, 2, 5 or 10 times a power of ten that covers a fifth of the maximum.
// For 130 the fifth is 26 and the step 50, giving an axis to 150 with 4 ticks; for 0.7 the step is
// 0.2, giving 0.8, 5 ticks and one decimal.
ValueAxis valueAxisFor(double maxValue)
{
    // Written as a negation so that NaN, like zero and below, gets the plain axis from 0 to 1.
    if (!(maxValue > 0))
        return {1, 2, 0};
    const double rough = maxValue / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * power;
        if (step >= rough)
            break;
    }
    // The small tolerances keep a rounding error in the division or the logarithm from adding an
    // empty step or a needless decimal.
    const int steps = int(std::ceil(maxValue / step - 1e-9));
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return {steps * step, steps + 1, decimals};
}

// Rounds up, so the labels never outnumber those that fit. With 90 bars, 600 pixels and labels of
// 50, 12 fit and every 8th bar is labelled. A width too small for one label still leaves the
// first.
int labelStride(int bars, double width, double labelWidth)
{
    if (bars <= 0 || labelWidth <= 0)
        return 1;
    const int fitting = std::max(1, int(width / labelWidth));
    return std::max(1, (bars + fitting - 1) / fitting);
}

namespace {

QString daysText(const ChartBar& b)
{
    return QLocale().toString(b.first, QLocale::ShortFormat) + u" – "_s +
           QLocale().toString(b.last, QLocale::ShortFormat);
}

// The days the chart covers, from its first bar's first day to its last bar's last.
QString shownDaysText(const ChartData& data)
{
    if (data.bars.empty())
        return data.metric;
    return daysText({QString(), data.bars.front().first, data.bars.back().last});
}

// Shows the tooltip of the bar under the pointer, whichever of the two series it belongs to.
void showToolTips(QBarSet* set, QChart* chart, const ChartData& data, const OtherPeriod& other)
{
    QObject::connect(set, &QBarSet::hovered, chart, [set, data, other](bool on, int index) {
        set->setSelectedColor(kBarHover);
        // The pointer can go straight from one bar to the next, so the earlier highlight is
        // cleared first.
        set->deselectAllBars();
        if (!on) {
            QToolTip::hideText();
            return;
        }
        set->selectBar(index);
        QToolTip::showText(QCursor::pos(), toolTipText(data, index, other));
    });
}

} // namespace

QString toolTipText(const ChartData& data, int bar, const OtherPeriod& other)
{
    // at() throws for a bar out of range, while the other period may be shorter and is checked
    // below.
    const ChartBar& b = data.bars.at(size_t(bar));
    QString text = b.label + u"\n"_s + data.metric + u": "_s + valueText(b.value);
    if (b.dayCount() > 1)
        text += u"\n"_s + daysText(b);
    if (size_t(bar) < other.bars.size() && other.bars[size_t(bar)]) {
        const ChartBar& o = *other.bars[size_t(bar)];
        // The other bar's own label is not shown, so even a single day gets its date here.
        text +=
            u"\n\n"_s + other.caption + u"\n"_s + data.metric + u": "_s + valueText(o.value) +
            u"\n"_s +
            (o.dayCount() > 1 ? daysText(o) : QLocale().toString(o.first, QLocale::ShortFormat));
    }
    return text;
}

QChart* buildChart(const ChartData& data, const OtherPeriod& other)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->legend()->hide();
    chart->setTitle(data.metric);
    QFont title = chart->titleFont();
    title.setPointSizeF(title.pointSizeF() * 1.25);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->setTitleBrush(kText);
    chart->setMargins(QMargins(6, 4, 10, 4));

    auto* series = new QBarSeries;
    series->setBarWidth(data.bars.size() > 30 ? 0.9 : 0.7);
    if (!other.isEmpty()) {
        // Each bar of the other period stands, lighter, just before the bar it is compared with.
        auto* otherSet = new QBarSet(other.caption);
        otherSet->setColor(kOtherBar);
        otherSet->setBorderColor(kOtherBar);
        // A missing bar becomes 0 and is not skipped, which keeps index i the same in both sets;
        // the hover handler relies on it.
        for (size_t i = 0; i < data.bars.size(); ++i)
            otherSet->append(i < other.bars.size() && other.bars[i] ? other.bars[i]->value : 0);
        showToolTips(otherSet, chart, data, other);
        series->append(otherSet);
        chart->legend()->show();
        chart->legend()->setAlignment(Qt::AlignTop);
    }
    auto* set = new QBarSet(other.isEmpty() ? data.metric : shownDaysText(data));
    set->setColor(kBar);
    set->setBorderColor(kBar);
    for (const ChartBar& b : data.bars)
        set->append(b.value);
    showToolTips(set, chart, data, other);
    series->append(set);
    chart->addSeries(series);

    QCategoryAxis* x = barAxis(chart, data);
    QValueAxis* y = valueAxis(data, other);
    // The chart must hold the series and both axes before attachAxis can join them.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

void show(QChartView* view, const ChartData& data, const OtherPeriod& other)
{
    // setChart leaves the previous chart to the caller, so it is remembered here and deleted once
    // the view has let go of it.
    QChart* old = view->chart();
    view->setRenderHint(QPainter::Antialiasing);
    // White to the edge, so the picture in a report has no grey frame around the chart.
    view->setBackgroundBrush(Qt::white);
    view->setFrameShape(QFrame::NoFrame);
    view->setChart(buildChart(data, other));
    view->chart()->layout()->setContentsMargins(0, 0, 0, 0);
    delete old;
}

std::unique_ptr<QChartView> createView(const ChartData& data, QSize size)
{
    auto view = std::make_unique<QChartView>();
    view->setAttribute(Qt::WA_DontShowOnScreen);
    // The size is set before the view is shown, as the layout and the label stride follow from it.
    view->resize(size);
    show(view.get(), data);
    view->show(); // lays the chart out at its size; WA_DontShowOnScreen keeps it off screen
    return view;
}

QImage render(const ChartData& data, QSize size)
{
    const auto view = createView(data, size);
    return view->grab().toImage();
}

} // namespace TrendChart
