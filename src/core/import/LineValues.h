#pragma once

#include "core/db/Columns.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The values of one report line as the import reads them, on plain char data so that the
// hot path makes no QString per cell.
namespace LineValues {

// Without leading and trailing blanks (space, tab, line breaks).
std::string_view trimmed(std::string_view text);

struct Number
{
    bool isInteger = true;
    int64_t integer = 0;
    double real = 0;
};

// The largest magnitude a figure of a report line can mean: counts and amounts up to 10^15,
// which an amount stored in millionths of the money unit reaches at 10^21. Beyond them a value
// is a mistake or an attack, and the sums of many such lines would outgrow 64 bits.
inline constexpr double kLargestFigure = 1e15;
inline constexpr double kLargestMillionths = 1e21;

enum class Bound
{
    Within,
    Negative, // a count below 0
    TooLarge
};

// Whether n is a value a figure of that kind can have.
Bound figureBound(const Number& n, Figure figure);

// A plain decimal with "." as separator whatever the locale: optional sign, digits, optional
// point and fraction. Whole numbers stay integers; the empty text is 0; anything else fails.
std::optional<Number> parseNumber(std::string_view trimmedText);

struct Day
{
    int year = 0;
    int month = 0;
    int day = 0;
};

bool isCalendarDay(int year, int month, int day);

// YYYY-MM-DD, optionally followed by a time of day ("T" or a space, HH:MM[:SS[.fff]], an
// optional zone), or YYYYMMDD.
std::optional<Day> parseDate(std::string_view trimmedText);

// Days since 1970-01-01 (negative before).
int64_t daysSinceEpoch(const Day& d);
// 0 for Sunday to 6 for Saturday.
int weekday(const Day& d);
int dayOfYear(const Day& d);
// Weeks start on Sunday and week 1 holds 1 January: (day of year - 1 + weekday of 1 Jan) / 7 + 1.
int weekOfYear(const Day& d);

// Fixed-width texts of a day, zero-terminated, ready to bind.
struct DayTexts
{
    char iso[11];  // "2007-03-05"
    char month[8]; // "2007 03"
    char week[8];  // "2007 10"
};
DayTexts dayTexts(const Day& d);

} // namespace LineValues
