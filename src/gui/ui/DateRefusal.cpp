/*
 * Finds the reason a typed date was refused and words it in the user's locale. The text is first
 * split into day, month and year as written, without asking whether that day exists, so that 31
 * February can be answered with the length of its month. The tests then go from the closest cause
 * to the most general one, and the first that fits gives the answer.
 */
#include "gui/ui/DateRefusal.h"

#include "core/chart/LocaleDates.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The month a name or a number stands for, 1 to 12; 0 when none.
int monthOf(const QString& word, const QLocale& locale)
{
    // A number is settled here and not looked up as a name: "2" gives 2, "13" gives 0.
    bool number = false;
    if (const int m = word.toInt(&number); number)
        return m >= 1 && m <= 12 ? m : 0;
    for (int m = 1; m <= 12; ++m) {
        for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
            if (word.compare(locale.monthName(m, format), Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return 0;
}

// Day, month and year of "31 Feb 2007", "2007-02-31" or "31/02/2007", each as written.
bool splitDate(const QString& text, const QLocale& locale, int& day, int& month, int& year)
{
    static const QRegularExpression dayFirst(u"^(\\d{1,2})[ ./-]+(\\w+)[ ./-]+(\\d{4})$"_s);
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"_s);
    if (const auto m = iso.match(text); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = monthOf(m.captured(2), locale);
        day = m.captured(3).toInt();
        // A month of 0 fails the split, so dateRefusal() can build the first of the month without
        // checking the month again.
        return month > 0;
    }
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = monthOf(m.captured(2), locale);
        year = m.captured(3).toInt();
        return month > 0;
    }
    return false;
}

} // namespace

QString dateRefusal(const QString& typed, const QLocale& locale, const QDate& least,
                    const QDate& most)
{
    const QString text = typed.simplified();
    int day = 0, month = 0, year = 0;
    if (splitDate(text, locale, day, month, year)) {
        // The length comes from the first of the month, since QDate(2007, 2, 31) is invalid and
        // has none: 31 is more than 28, so the text says that February has 28 days.
        const QDate first(year, month, 1);
        if (day < 1 || day > first.daysInMonth())
            return QCoreApplication::translate("DateEdit", "%1 has %2 days")
                .arg(locale.toString(first, u"MMMM yyyy"_s))
                .arg(first.daysInMonth());
        const QDate d(year, month, day);
        if (d < least)
            return QCoreApplication::translate("DateEdit", "the first day it takes is %1")
                .arg(locale.toString(least, LocaleDates::dayMonthYearFormat(locale)));
        if (d > most)
            return QCoreApplication::translate("DateEdit", "the last day it takes is %1")
                .arg(locale.toString(most, LocaleDates::dayMonthYearFormat(locale)));
    }
    // Also reached by a real day within the range when the field does not read its spelling.
    return QCoreApplication::translate("DateEdit", "not a date; type one as %1 or 2008-02-15")
        .arg(locale.toString(QDate(2008, 2, 15), LocaleDates::dayMonthYearFormat(locale)));
}
