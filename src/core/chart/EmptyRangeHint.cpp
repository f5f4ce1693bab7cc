#include "core/chart/EmptyRangeHint.h"

using namespace Qt::StringLiterals;

QString emptyRangeHint(const std::optional<DateSpan>& held, const QLocale& locale)
{
    if (!held)
        return u"This database holds no lines yet. Import a report to fill it."_s;
    return u"No line falls in the chosen range. This database holds lines from %1 to %2."_s.arg(
        locale.toString(held->first, QLocale::ShortFormat),
        locale.toString(held->last, QLocale::ShortFormat));
}
