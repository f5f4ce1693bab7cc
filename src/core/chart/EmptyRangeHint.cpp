/*
 * Words the message for an empty grid, with the held span's two dates laid out as the locale's
 * date fields are.
 */
#include "core/chart/EmptyRangeHint.h"

#include "core/chart/LocaleDates.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QString emptyRangeHint(const std::optional<DateSpan>& held, const QLocale& locale)
{
    if (!held)
        return QCoreApplication::translate(
            "EmptyRangeHint", "This database holds no lines yet. Import a report to fill it.");
    return QCoreApplication::translate(
               "EmptyRangeHint",
               "No line falls in the chosen range. This database holds lines from %1 to %2.")
        .arg(locale.toString(held->first, LocaleDates::fieldFormat(locale)),
             locale.toString(held->last, LocaleDates::fieldFormat(locale)));
}
