/*
 * Derives date layouts from where the day and month letters stand in the locale's short date
 * format, so no list of languages is needed.
 */
#include "core/chart/LocaleDates.h"

using namespace Qt::StringLiterals;

namespace LocaleDates {

namespace {

bool isC(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

// German and its neighbours write the day as an ordinal: "20." before the month.
bool dotAfterDay(const QLocale& locale)
{
    // "dd.MM.yy" passes, "d/M/yy" does not.
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(u'd');
    return d >= 0 && (f.mid(d).startsWith(u"d.") || f.mid(d).startsWith(u"dd."));
}

} // namespace

bool dayFirst(const QLocale& locale)
{
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M');
    return d >= 0 && m >= 0 && d < m;
}

QString dayMonthFormat(const QLocale& locale)
{
    // C is tested by itself, so its layout does not depend on its short format.
    if (isC(locale) || !dayFirst(locale))
        return u"MMM dd"_s;
    return dotAfterDay(locale) ? u"d. MMM"_s : u"d MMM"_s;
}

QString monthYearFormat(const QLocale& locale)
{
    if (isC(locale) || !dayFirst(locale))
        return u"yyyy MMM"_s;
    return u"MMM yyyy"_s;
}

QString dayMonthYearFormat(const QLocale& locale)
{
    return dotAfterDay(locale) ? u"d. MMM yyyy"_s : u"d MMM yyyy"_s;
}

QString fieldFormat(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // A four-digit year must be left alone: replacing each "yy" in "yyyy" would give eight
    // letters. "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!f.contains(u"yyyy"_s))
        f.replace(u"yy"_s, u"yyyy"_s);
    return f;
}

} // namespace LocaleDates
