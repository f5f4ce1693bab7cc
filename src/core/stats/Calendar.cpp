/*
 * Does the day arithmetic of the calendar with std::chrono dates.
 */
#include "core/stats/Calendar.h"

#include <chrono>

namespace {

std::chrono::sys_days civil(int year, int month, int day)
{
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                       std::chrono::day(unsigned(day))};
}

} // namespace

namespace Calendar {

bool isValidDay(int year, int month, int day)
{
    // The bounds are tested before the casts to unsigned; ok() then checks the month's length, so
    // 29 February passes in 2024 and fails in 2023.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                       std::chrono::day(unsigned(day))}
        .ok();
}

int64_t daysSinceEpoch(int year, int month, int day)
{
    return civil(year, month, day).time_since_epoch().count();
}

int weekday(int year, int month, int day)
{
    return int(std::chrono::weekday(civil(year, month, day)).c_encoding());
}

int dayOfYear(int year, int month, int day)
{
    return int((civil(year, month, day) - civil(year, 1, 1)).count()) + 1;
}

int weekOfYear(int year, int month, int day)
{
    // 1 January 2024 is a Monday (1): 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th
    // gives (6 + 1) / 7 + 1 = 2.
    return (dayOfYear(year, month, day) - 1 + weekday(year, 1, 1)) / 7 + 1;
}

} // namespace Calendar
