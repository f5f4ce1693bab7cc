/*
 * Divides a range of days into labelled bars. chartPeriods() counts the calendar periods touched,
 * compress() joins several into one bar when there are too many, and a coarser unit is tried when
 * joining is not enough. The bars are laid out from the start of the first calendar period and cut
 * to the range, so they cover it without gaps or overlaps, as ChartAccumulator's day table
 * requires. Their values start at 0.
 */
#include "core/chart/ChartPeriods.h"

#include "core/chart/LocaleDates.h"
#include "core/stats/Calendar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString chartUnitName(ChartUnit unit)
{
    switch (unit) {
    case ChartUnit::Day:
        return u"days"_s;
    case ChartUnit::Week:
        return u"weeks"_s;
    case ChartUnit::Month:
        return u"months"_s;
    case ChartUnit::Year:
        return u"years"_s;
    }
    return {};
}

int googleWeekNumber(QDate date)
{
    // The same week the import stores in GoogleWeek.
    return Calendar::weekOfYear(date.year(), date.month(), date.day());
}

QString chartBarLabel(ChartUnit unit, QDate first, const QLocale& locale)
{
    switch (unit) {
    case ChartUnit::Day:
        return locale.toString(first, LocaleDates::dayMonthFormat(locale));
    case ChartUnit::Week:
        // The week number is padded to two digits, as in "2024 05".
        return QString::number(first.year()) + u' ' +
               QString::number(googleWeekNumber(first)).rightJustified(2, u'0');
    case ChartUnit::Month:
        return locale.toString(first, LocaleDates::monthYearFormat(locale));
    case ChartUnit::Year:
        return QString::number(first.year());
    }
    return {};
}

namespace {

// The first day of the unit's calendar period that holds d (weeks start on Sunday).
QDate periodStart(ChartUnit unit, QDate d)
{
    switch (unit) {
    case ChartUnit::Day:
        return d;
    case ChartUnit::Week:
        // Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday 0: a Wednesday goes back
        // 3 days and a Sunday stays.
        return d.addDays(-(d.dayOfWeek() % 7));
    case ChartUnit::Month:
        return QDate(d.year(), d.month(), 1);
    case ChartUnit::Year:
        return QDate(d.year(), 1, 1);
    }
    return d;
}

// periodFirst should be the start of a period: addMonths() shortens a day such as the 31st to fit
// the target month.
QDate addPeriods(ChartUnit unit, QDate periodFirst, int n)
{
    switch (unit) {
    case ChartUnit::Day:
        return periodFirst.addDays(n);
    case ChartUnit::Week:
        return periodFirst.addDays(7LL * n);
    case ChartUnit::Month:
        return periodFirst.addMonths(n);
    case ChartUnit::Year:
        return periodFirst.addYears(n);
    }
    return periodFirst;
}

// How many of the unit's calendar periods the range touches.
long long periodsTouched(ChartUnit unit, QDate start, QDate end)
{
    switch (unit) {
    case ChartUnit::Day:
        return start.daysTo(end) + 1;
    case ChartUnit::Week:
        // Both ends move to their Sunday, so the difference is a multiple of 7. A Saturday and the
        // Sunday after it touch 2 weeks.
        return periodStart(unit, start).daysTo(periodStart(unit, end)) / 7 + 1;
    case ChartUnit::Month:
        // November 2023 to February 2024 gives 12 + 2 - 11 + 1 = 4.
        return 12LL * (end.year() - start.year()) + end.month() - start.month() + 1;
    case ChartUnit::Year:
        return end.year() - start.year() + 1;
    }
    return 1;
}

struct Compression
{
    int step = 1;
    long long bars = 1;
};

// Raises the step until the bars fit, rounding up so that a partial group gets its own bar: 100
// periods at step 3 make 34. At the largest step the count may still exceed the limit, which the
// caller checks.
Compression compress(long long periods)
{
    Compression c{1, std::max(1LL, periods)};
    while (c.bars > kMaxChartBars && c.step < kMaxChartStep) {
        ++c.step;
        c.bars = (periods + c.step - 1) / c.step;
    }
    return c;
}

} // namespace

ChartData chartPeriods(QDate start, QDate end, ChartGrouping grouping, const QLocale& locale)
{
    // The casts to ChartUnit need both enums to number their units alike.
    const int g = int(grouping);
    ChartData data;
    // A reversed range still yields one bar, whose dayCount() is 0.
    if (start > end) {
        data.unit = ChartUnit(g);
        data.bars.push_back({chartBarLabel(data.unit, start, locale), start, end, 0});
        return data;
    }

    ChartUnit unit = ChartUnit(g);
    Compression c = compress(periodsTouched(unit, start, end));
    // Moves only towards coarser units, and only while the bars do not fit; each new unit starts
    // again at step 1. Years are the last resort, even if they give too many bars.
    for (ChartUnit coarser : {ChartUnit::Week, ChartUnit::Month, ChartUnit::Year}) {
        if (int(coarser) > g && c.bars > kMaxChartBars) {
            unit = coarser;
            c = compress(periodsTouched(unit, start, end));
        }
    }

    data.unit = unit;
    data.step = c.step;
    data.bars.reserve(size_t(c.bars));
    const QDate origin = periodStart(unit, start);
    for (long long i = 0; i < c.bars; ++i) {
        // Each bar is reckoned from origin, not from the bar before it. Only the outer bars are
        // cut: with weeks at step 1, a Wednesday start gives a first bar from Wednesday to
        // Saturday, and the next begins on Sunday.
        const QDate first = std::max(start, addPeriods(unit, origin, int(i * c.step)));
        const QDate last =
            std::min(end, addPeriods(unit, origin, int((i + 1) * c.step)).addDays(-1));
        data.bars.push_back({chartBarLabel(unit, first, locale), first, last, 0});
    }
    return data;
}
