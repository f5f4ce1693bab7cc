#pragma once

#include <cstdint>

// Days of the proleptic Gregorian calendar as the table stores them: the day count behind
// every date range, the weekday and the week number of the "week" column.
namespace Calendar {

bool isValidDay(int year, int month, int day); // years 1 to 9999

// Days since 1970-01-01 (negative before).
int64_t daysSinceEpoch(int year, int month, int day);
// 0 for Sunday to 6 for Saturday.
int weekday(int year, int month, int day);
int dayOfYear(int year, int month, int day);
// Weeks start on Sunday and week 1 holds 1 January, so the last days of a year may fall in
// week 53 or 54: (day of year - 1 + weekday of 1 January) / 7 + 1.
int weekOfYear(int year, int month, int day);

} // namespace Calendar
