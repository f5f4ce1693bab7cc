#pragma once

#include <QLocale>

// Date layouts that follow the order a language writes dates in. The C locale keeps the
// program's original English layouts, which the command line and its references use.
namespace LocaleDates {

// Whether the locale writes the day before the month ("20.12.26", "20/12/2026").
bool dayFirst(const QLocale& locale);
// A day and its month: "Dec 20" (C, English), "20. Dez." (German), "20 déc." (French).
QString dayMonthFormat(const QLocale& locale);
// A month and its year: "2026 Dec" (C, English), "Dez. 2026" (German).
QString monthYearFormat(const QLocale& locale);
// A whole date with the month by name: "20 Dec 2026", "20. Dez. 2026".
QString dayMonthYearFormat(const QLocale& locale);
// A date field's layout: the locale's short date with the year in four digits.
QString fieldFormat(const QLocale& locale);

} // namespace LocaleDates
