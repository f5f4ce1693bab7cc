/*
 * Writes a report period as the text users read, and reads one from its command-line form. The two
 * forms differ, so parsePeriod() does not take back what periodText() writes.
 */
#include "core/import/PeriodText.h"

#include "core/db/PeriodLines.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString periodText(const ReportPeriod& period)
{
    // QDate's formats always write the C locale's month names.
    const QString last = period.last.toString(u"d MMM yyyy"_s);
    if (period.first == PeriodLines::openStart())
        return u"up to "_s + last;
    const QString first = period.first.toString(
        period.first.year() == period.last.year() ? u"d MMM"_s : u"d MMM yyyy"_s);
    return first + u" – "_s + last;
}

std::optional<ReportPeriod> parsePeriod(const QString& text)
{
    // A text without ".." splits into one part and "a..b..c" into three; both are refused.
    const QStringList days = text.split(u".."_s);
    if (days.size() != 2)
        return std::nullopt;
    const ReportPeriod p{QDate::fromString(days[0].trimmed(), Qt::ISODate),
                         QDate::fromString(days[1].trimmed(), Qt::ISODate)};
    // Equal days pass, so a period may be a single day.
    if (!p.first.isValid() || !p.last.isValid() || p.first > p.last)
        return std::nullopt;
    return p;
}
