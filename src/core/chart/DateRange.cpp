/*
 * Computes the start and end dates of a range preset relative to a given moment, and ties presets
 * to captions and command-line names. The date helpers move by whole days and keep the time of day
 * they are given, so most results carry the time of now. Captions are picked by the enum's value
 * while names are searched in a table, so a new preset touches both tables as well as the switch.
 * No state is kept between calls.
 */
#include "core/chart/DateRange.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSaturday = 6;
constexpr int kSunday = 7;

// Returns d itself when it already falls on weekday, otherwise goes back at most six days. Qt
// numbers Monday 1 to Sunday 7. d must be valid, since the loop ends only on a matching weekday.
QDateTime backTo(QDateTime d, int weekday)
{
    while (d.date().dayOfWeek() != weekday)
        d = d.addDays(-1);
    return d;
}

QDateTime firstOfMonth(const QDateTime& d)
{
    // The 17th moves by 1 - 17 = -16 days to the 1st; the 1st moves by 0.
    return d.addDays(1 - d.date().day());
}

QDateTime firstOfYear(const QDateTime& d)
{
    return d.addDays(1 - d.date().dayOfYear());
}

// The days days before today, ending yesterday.
DateRange lastDays(const QDateTime& now, int days)
{
    return DateRange{now.addDays(-days), now.addDays(-1)};
}

// Custom is left out, so presetFromName cannot return it and presetNames does not offer it.
const struct
{
    const char* name;
    RangePreset preset;
} kNames[] = {{"this-week", RangePreset::ThisWeek},
              {"last-week", RangePreset::LastWeek},
              {"this-month", RangePreset::ThisMonth},
              {"last-month", RangePreset::LastMonth},
              {"all", RangePreset::All},
              {"yesterday", RangePreset::Yesterday},
              {"last-7-days", RangePreset::Last7Days},
              {"last-30-days", RangePreset::Last30Days},
              {"this-year", RangePreset::ThisYear},
              {"last-year", RangePreset::LastYear}};

} // namespace

QString presetCaption(RangePreset preset)
{
    // Indexed by int(preset), so the order must follow the enum. The macro only marks the texts
    // for translation: the caller gets the English source text.
    static const char* const captions[kPresetCount] = {
        QT_TRANSLATE_NOOP("RangePreset", "This week"),
        QT_TRANSLATE_NOOP("RangePreset", "Last week"),
        QT_TRANSLATE_NOOP("RangePreset", "This month"),
        QT_TRANSLATE_NOOP("RangePreset", "Last month"),
        QT_TRANSLATE_NOOP("RangePreset", "All"),
        QT_TRANSLATE_NOOP("RangePreset", "Custom"),
        QT_TRANSLATE_NOOP("RangePreset", "Yesterday"),
        QT_TRANSLATE_NOOP("RangePreset", "Last 7 days"),
        QT_TRANSLATE_NOOP("RangePreset", "Last 30 days"),
        QT_TRANSLATE_NOOP("RangePreset", "This year"),
        QT_TRANSLATE_NOOP("RangePreset", "Last year")};
    const int i = int(preset);
    // A number cast to the enum from outside 0..10 gives a null string instead of reading past the
    // array.
    return i >= 0 && i < kPresetCount ? QString::fromLatin1(captions[i]) : QString();
}

std::optional<DateRange> presetRange(RangePreset preset, const QDateTime& now)
{
    switch (preset) {
    case RangePreset::ThisWeek:
        return DateRange{backTo(now, kSunday), now};
    case RangePreset::LastWeek: {
        QDateTime end = backTo(now, kSaturday);
        // On Saturday backTo returns now itself, whose week is not over, so the week before is
        // taken. On Wednesday the 14th it returns Saturday the 10th, and the range is the 4th to
        // the 10th.
        if (end == now)
            end = end.addDays(-7);
        return DateRange{end.addDays(-6), end};
    }
    case RangePreset::ThisMonth:
        return DateRange{firstOfMonth(now), now};
    case RangePreset::LastMonth: {
        // The day before this month's first is the last of the previous month, whatever its
        // length: 15 March gives 28 or 29 February, then 1 February as the start.
        const QDateTime end = firstOfMonth(now).addDays(-1);
        return DateRange{firstOfMonth(end), end};
    }
    case RangePreset::All:
        return DateRange{QDateTime(QDate(1989, 1, 1), QTime(0, 0)),
                         QDateTime(QDate(2032, 1, 1), QTime(0, 0))};
    case RangePreset::Yesterday:
        return lastDays(now, 1);
    case RangePreset::Last7Days:
        // On the 20th this gives the 13th to the 19th, seven days with both ends counted.
        return lastDays(now, 7);
    case RangePreset::Last30Days:
        return lastDays(now, 30);
    case RangePreset::ThisYear:
        return DateRange{firstOfYear(now), now};
    case RangePreset::LastYear: {
        const QDateTime end = firstOfYear(now).addDays(-1);
        return DateRange{firstOfYear(end), end};
    }
    case RangePreset::Custom:
        break;
    }
    return std::nullopt;
}

std::optional<RangePreset> presetFromName(const QString& name)
{
    for (const auto& n : kNames) {
        if (name == QLatin1StringView(n.name))
            return n.preset;
    }
    return std::nullopt;
}

QString presetNames()
{
    QStringList names;
    for (const auto& n : kNames)
        names << QString::fromLatin1(n.name);
    return names.join(u", "_s);
}
