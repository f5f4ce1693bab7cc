/*
 * Turns a range preset into its caption or its start and end, and a command-line name into its
 * preset. The ranges are counted in whole days from the now passed in, so no clock is read here;
 * All has fixed bounds instead.
 */
#include "chart/DateRange.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kSaturday = 6;
constexpr int kSunday = 7;

// Goes back zero to six days; a d already on weekday comes back unchanged.
QDateTime backTo(QDateTime d, int weekday)
{
    while (d.date().dayOfWeek() != weekday)
        d = d.addDays(-1);
    return d;
}

QDateTime firstOfMonth(const QDateTime& d)
{
    return d.addDays(1 - d.date().day());
}

} // namespace

QString presetCaption(RangePreset preset)
{
    // Indexed by the enum's value, so the order has to follow RangePreset.
    static const char* const captions[] = {"This week",  "Last week", "This month",
                                           "Last month", "All",       "Custom"};
    return QString::fromLatin1(captions[int(preset)]);
}

std::optional<DateRange> presetRange(RangePreset preset, const QDateTime& now)
{
    switch (preset) {
    case RangePreset::ThisWeek:
        return DateRange{backTo(now, kSunday), now};
    case RangePreset::LastWeek: {
        QDateTime end = backTo(now, kSaturday);
        // On a Saturday backTo stays on now, so one more week is taken off. From Wednesday the
        // 15th the range is the 5th to the 11th, and from Saturday the 18th it is the same.
        if (end == now)
            end = end.addDays(-7);
        return DateRange{end.addDays(-6), end};
    }
    case RangePreset::ThisMonth:
        return DateRange{firstOfMonth(now), now};
    case RangePreset::LastMonth: {
        // One day before the first is the last day of the previous month, whatever its length.
        const QDateTime end = firstOfMonth(now).addDays(-1);
        return DateRange{firstOfMonth(end), end};
    }
    case RangePreset::All:
        return DateRange{QDateTime(QDate(1989, 1, 1), QTime(0, 0)),
                         QDateTime(QDate(2032, 1, 1), QTime(0, 0))};
    case RangePreset::Custom:
        break;
    }
    return std::nullopt;
}

std::optional<RangePreset> presetFromName(const QString& name)
{
    static const struct
    {
        const char* name;
        RangePreset preset;
    } names[] = {{"this-week", RangePreset::ThisWeek},
                 {"last-week", RangePreset::LastWeek},
                 {"this-month", RangePreset::ThisMonth},
                 {"last-month", RangePreset::LastMonth},
                 {"all", RangePreset::All}};
    for (const auto& n : names) {
        if (name == QLatin1StringView(n.name))
            return n.preset;
    }
    return std::nullopt;
}
