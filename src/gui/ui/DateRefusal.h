#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Why a typed date is refused, in words a person can act on: "February 2007 has 28 days" for a
// day past the end of its month, the field's first or last day for a date out of its range,
// "not a date" with the spellings that are for anything else.
QString dateRefusal(const QString& typed, const QLocale& locale, const QDate& least,
                    const QDate& most);
