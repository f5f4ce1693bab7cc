#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number styles of today's CSV downloads: a decimal point with commas grouping thousands
// (English downloads) or a decimal comma with points grouping them (many other languages),
// money with a currency sign or code before or after it.
namespace CsvNumbers {

enum class Style
{
    Point, // 1,234.50
    Comma  // 1.234,50
};

// What a number may hold: a count of events is whole, other figures may have a fraction.
enum class Figure
{
    Whole,
    Decimal
};

// A money cell without its currency: the number's text and the currency the sign names (its
// code, or the sign as written when it stands for several currencies), empty when none.
struct Priced
{
    std::string number;
    std::string currency;
};
// None when a sign or code stands on both sides, or a text that names no currency.
std::optional<Priced> withoutCurrency(std::string_view cell);

// How a number's text reads in each style: the plain decimal ("-1234.5") or none.
struct Readings
{
    std::optional<std::string> point;
    std::optional<std::string> comma;

    // Read in one style only: the file's style shows in it.
    bool onlyPoint() const { return point && !comma; }
    bool onlyComma() const { return comma && !point; }
    // Read in both styles as two different numbers ("1,234" is 1234 or 1.234).
    bool twoWays() const { return point && comma && *point != *comma; }
};
Readings readings(std::string_view number, Figure figure);
// The reading in one style; none when the text is no such number.
std::optional<std::string> readIn(std::string_view number, Style style, Figure figure);
// Whether the text reads in the style, without building the reading.
bool readsIn(std::string_view number, Style style, Figure figure);

// Whether a whole figure's text holds a fraction in the style ("1.5" impressions).
bool hasFraction(std::string_view number, Style style);

// The style of a file, told by the values that can be read in one style only.
class StyleVote
{
public:
    void add(const Readings& r);
    // A value that reads in the one style, the other, both or neither.
    void add(bool point, bool comma);
    // The style more of the file's values are written in; Point when none tells.
    Style style() const { return m_comma > m_point ? Style::Comma : Style::Point; }
    // Some values are written in one style, some in the other.
    bool mixed() const { return m_point > 0 && m_comma > 0; }

private:
    int64_t m_point = 0;
    int64_t m_comma = 0;
};

} // namespace CsvNumbers
