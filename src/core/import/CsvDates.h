#pragma once

#include "core/import/ReportPeriod.h"

#include <QDate>
#include <QStringView>

#include <optional>

// The spellings of days in today's CSV downloads, read the same whatever the machine's locale.
namespace CsvDates {

// "March 31, 2026", "Mar 31, 2026", "31 March 2026", "31 Mar 2026", "01 June 2021" or
// "2026-03-31"; invalid for any other text.
QDate day(QStringView text);

// A date-range line: "1 May 2026 - 8 May 2026", one day ("August 8, 2020"), or "All time";
// none when the line is no date range.
std::optional<ReportPeriod> dateLine(QStringView line);

// The date in a title's parentheses: "Keyword report (Jun 14, 2016)"; none without one.
std::optional<ReportPeriod> titleDate(QStringView title);

// The dates of a file name: "Search_keywords(2026.02.05-2026.02.10).csv"; none without them.
std::optional<ReportPeriod> fileNameDates(QStringView fileName);

} // namespace CsvDates
