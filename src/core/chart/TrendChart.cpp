/*
 * Works out the numbers and texts a bar chart needs without painting anything. highestValue yields
 * the maximum over both series, which valueAxisFor rounds up to an axis; labelStride thins the
 * labels, and the text functions describe single bars or the whole span. All work only on their
 * arguments and the default locale.
 */
#include "core/chart/TrendChart.h"

#include "core/chart/LocaleDates.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TrendChart {

ValueAxis valueAxisFor(double maxValue)
{
    // Written as a negation so that NaN, like 0 and negative values, gets the plain axis from 0 to
    // 1.
    if (!(maxValue > 0))
        return {1, 2, 0};
    // Aims at five steps or fewer. For 37, rough is 7.4 and power 1, so the factors 1, 2 and 5
    // fall short and step is 10; four steps give an axis to 40 with 5 ticks.
    const double rough = maxValue / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * power;
        if (step >= rough)
            break;
    }
    // The small tolerance keeps a rounding error in the quotient, such as 3.0000000000000004, from
    // adding an empty step.
    const int steps = int(std::ceil(maxValue / step - 1e-9));
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return {steps * step, steps + 1, decimals};
}

int labelStride(int bars, double width, double labelWidth)
{
    if (bars <= 0 || labelWidth <= 0)
        return 1;
    const int fitting = std::max(1, int(width / labelWidth));
    // Rounds up: 10 bars with room for 4 labels give (10 + 3) / 4 = 3, labelling bars 0, 3, 6 and
    // 9.
    return std::max(1, (bars + fitting - 1) / fitting);
}

double highestValue(const ChartData& data, const OtherPeriod& other)
{
    double maxValue = 0;
    for (const ChartBar& b : data.bars)
        maxValue = std::max(maxValue, b.value);
    for (const auto& b : other.bars) {
        if (b)
            maxValue = std::max(maxValue, b->value);
    }
    return maxValue;
}

namespace {

QString valueText(double v)
{
    return QString::number(v, 'g', 15);
}

QString daysText(const ChartBar& b)
{
    const QLocale locale;
    return locale.toString(b.first, LocaleDates::fieldFormat(locale)) + u" – "_s +
           locale.toString(b.last, LocaleDates::fieldFormat(locale));
}

} // namespace

QString shownDaysText(const ChartData& data)
{
    if (data.bars.empty())
        return data.metric;
    // A temporary bar spans the first bar's first day to the last bar's last, which relies on the
    // bars being in date order.
    return daysText({QString(), data.bars.front().first, data.bars.back().last});
}

QString toolTipText(const ChartData& data, int bar, const OtherPeriod& other)
{
    const ChartBar& b = data.bars.at(size_t(bar));
    QString text = b.label + u"\n"_s + data.metric + u": "_s + valueText(b.value);
    if (b.dayCount() > 1)
        text += u"\n"_s + daysText(b);
    // The other series may be shorter than the chart or have a gap at this bar; either way its
    // part is left out.
    if (size_t(bar) < other.bars.size() && other.bars[size_t(bar)]) {
        const ChartBar& o = *other.bars[size_t(bar)];
        text +=
            u"\n\n"_s + other.caption + u"\n"_s + data.metric + u": "_s + valueText(o.value) +
            u"\n"_s +
            (o.dayCount() > 1 ? daysText(o)
                              : QLocale().toString(o.first, LocaleDates::fieldFormat(QLocale())));
    }
    return text;
}

} // namespace TrendChart
