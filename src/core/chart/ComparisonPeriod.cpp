/*
 * Turns a choice of comparison into its caption and its days, and a command-line name into the
 * choice. Captions are looked up by the enum's number, so their order must match it.
 */
#include "core/chart/ComparisonPeriod.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString comparisonCaption(Comparison comparison)
{
    static const char* const captions[kComparisonCount] = {
        QT_TRANSLATE_NOOP("Comparison", "None"), QT_TRANSLATE_NOOP("Comparison", "Previous period"),
        QT_TRANSLATE_NOOP("Comparison", "Same period last year")};
    const int i = int(comparison);
    return i >= 0 && i < kComparisonCount ? QString::fromLatin1(captions[i]) : QString();
}

std::optional<Comparison> comparisonFromName(const QString& name)
{
    if (name == u"none"_s)
        return Comparison::None;
    if (name == u"previous"_s)
        return Comparison::PreviousPeriod;
    if (name == u"year"_s)
        return Comparison::YearEarlier;
    return std::nullopt;
}

std::optional<DateSpan> comparisonPeriod(const DateSpan& range, Comparison comparison)
{
    switch (comparison) {
    case Comparison::PreviousPeriod: {
        // Both ends count: 1 to 10 March is 9 + 1 = 10 days, giving 19 to 28 February in a common
        // year. A reversed range counts 0, so the result ends the day before it starts.
        const qint64 days = std::max<qint64>(range.first.daysTo(range.last) + 1, 0);
        return DateSpan{range.first.addDays(-days), range.first.addDays(-1)};
    }
    case Comparison::YearEarlier:
        // QDate::addYears turns 29 February into 28 February of a common year.
        return DateSpan{range.first.addYears(-1), range.last.addYears(-1)};
    case Comparison::None:
        break;
    }
    return std::nullopt;
}
