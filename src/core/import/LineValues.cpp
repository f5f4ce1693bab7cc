/*
 * Turns the text of report cells into numbers and days, answering nullopt for text it can't read
 * instead of throwing. Blanks are not skipped while parsing, so text goes through trimmed first.
 * Size is a separate question: parseNumber takes large values and figureBound then judges them.
 * parseDate checks the shape before the calendar, and the day functions and dayTexts build on the
 * Day it returns.
 */
#include "core/import/LineValues.h"

#include "core/stats/Calendar.h"

#include <charconv>

namespace LineValues {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks neither bounds nor characters: allDigits must have passed for the same range.
int digitsAt(std::string_view s, size_t pos, size_t count)
{
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

bool allDigits(std::string_view s, size_t pos, size_t count)
{
    // Tested before any character is read, so callers may ask about a range that runs past the
    // end.
    if (pos + count > s.size())
        return false;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(s[i]))
            return false;
    }
    return true;
}

// HH:MM[:SS[.fff]] then nothing, "Z" or +HH:MM / -HH:MM.
bool isTimeOfDay(std::string_view t)
{
    if (!allDigits(t, 0, 2) || t.size() < 5 || t[2] != ':' || !allDigits(t, 3, 2))
        return false;
    if (digitsAt(t, 0, 2) > 23 || digitsAt(t, 3, 2) > 59)
        return false;
    size_t pos = 5;
    if (pos < t.size() && t[pos] == ':') {
        // Seconds may be 60, which admits a leap second.
        if (!allDigits(t, pos + 1, 2) || digitsAt(t, pos + 1, 2) > 60)
            return false;
        pos += 3;
        if (pos < t.size() && t[pos] == '.') {
            const size_t start = ++pos;
            while (pos < t.size() && isDigit(t[pos]))
                ++pos;
            // A point needs at least one digit after it: "12:30:15." is refused.
            if (pos == start)
                return false;
        }
    }
    const std::string_view zone = t.substr(pos);
    if (zone.empty() || zone == "Z")
        return true;
    return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && allDigits(zone, 1, 2) &&
           zone[3] == ':' && allDigits(zone, 4, 2);
}

} // namespace

std::string_view trimmed(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::optional<Number> parseNumber(std::string_view s)
{
    if (s.empty())
        return Number{};
    const bool negative = s[0] == '-';
    const size_t start = (negative || s[0] == '+') ? 1 : 0;
    // Most values are short whole numbers: read them in one pass.
    if (s.size() - start <= 18 && s.size() > start) {
        // At most 18 digits stay below 10^18, so v can't overflow 64 bits. Any other character
        // leaves the loop early and the general path below decides.
        int64_t v = 0;
        size_t i = start;
        for (; i < s.size() && isDigit(s[i]); ++i)
            v = v * 10 + (s[i] - '0');
        if (i == s.size())
            return Number{true, negative ? -v : v, 0};
    }
    // This scan keeps out forms from_chars would take, such as "inf" and "nan", and stops at a
    // second point or an exponent. ".5" and "5." both pass it.
    size_t digits = 0;
    bool point = false;
    for (size_t i = start; i < s.size(); ++i) {
        if (isDigit(s[i]))
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // Refuses a lone sign or point.
    if (digits == 0)
        return std::nullopt;
    // from_chars takes no "+"; the sign of a "-" stays in the text.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const char* last = s.data() + s.size();
    Number n;
    if (!point) {
        // A whole number outside 64 bits fails here and falls through to the double:
        // "10000000000000000000" comes back as a real 1e19.
        const auto r = std::from_chars(first, last, n.integer);
        if (r.ec == std::errc() && r.ptr == last)
            return n;
    }
    // Fractions, and whole numbers too large for 64 bits.
    n.isInteger = false;
    const auto r = std::from_chars(first, last, n.real, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != last)
        return std::nullopt;
    return n;
}

Bound figureBound(const Number& n, Figure figure)
{
    const double v = n.isInteger ? double(n.integer) : n.real;
    // Only counts are refused below 0; other figures may be negative down to -largest.
    if (figure == Figure::Count && v < 0)
        return Bound::Negative;
    const double largest = figure == Figure::Millionths ? kLargestMillionths : kLargestFigure;
    // A NaN fails both comparisons and is refused with the too large.
    if (!(v <= largest && v >= -largest))
        return Bound::TooLarge;
    return Bound::Within;
}

bool isCalendarDay(int year, int month, int day)
{
    return Calendar::isValidDay(year, month, day);
}

std::optional<Day> parseDate(std::string_view s)
{
    Day d;
    // "20070305" splits into 2007, 3 and 5. The length must be exactly 8, so this form takes no
    // time of day.
    if (s.size() == 8 && allDigits(s, 0, 8)) {
        d = {digitsAt(s, 0, 4), digitsAt(s, 4, 2), digitsAt(s, 6, 2)};
    } else if (s.size() >= 10 && allDigits(s, 0, 4) && s[4] == '-' && allDigits(s, 5, 2) &&
               s[7] == '-' && allDigits(s, 8, 2)) {
        // The time is checked and then dropped, and a zone never shifts the day. "2007-03-05T"
        // fails because an empty time is refused.
        if (s.size() > 10 && !((s[10] == 'T' || s[10] == ' ') && isTimeOfDay(s.substr(11))))
            return std::nullopt;
        d = {digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2)};
    } else {
        return std::nullopt;
    }
    // So far only digits were checked: "2007-02-30" gets this far and fails here.
    if (!isCalendarDay(d.year, d.month, d.day))
        return std::nullopt;
    return d;
}

int64_t daysSinceEpoch(const Day& d)
{
    return Calendar::daysSinceEpoch(d.year, d.month, d.day);
}

int weekday(const Day& d)
{
    return Calendar::weekday(d.year, d.month, d.day);
}

int dayOfYear(const Day& d)
{
    return Calendar::dayOfYear(d.year, d.month, d.day);
}

int weekOfYear(const Day& d)
{
    return Calendar::weekOfYear(d.year, d.month, d.day);
}

DayTexts dayTexts(const Day& d)
{
    DayTexts t;
    // Writes from the last digit back, padding with zeros: 3 in width 2 gives "03". Digits beyond
    // the width are lost, so a year must fit in four.
    auto put = [](char* p, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            p[i] = char('0' + value % 10);
    };
    put(t.iso, d.year, 4);
    t.iso[4] = '-';
    put(t.iso + 5, d.month, 2);
    t.iso[7] = '-';
    put(t.iso + 8, d.day, 2);
    t.iso[10] = '\0';
    put(t.month, d.year, 4);
    t.month[4] = ' ';
    put(t.month + 5, d.month, 2);
    t.month[7] = '\0';
    put(t.week, d.year, 4);
    t.week[4] = ' ';
    // The week counts within the day's own calendar year, so year and week always agree. 5 March
    // 2007 is day 64 and 1 January was a Monday (1): (63 + 1) / 7 + 1 = 10, giving "2007 10".
    put(t.week + 5, weekOfYear(d), 2);
    t.week[7] = '\0';
    return t;
}

} // namespace LineValues
