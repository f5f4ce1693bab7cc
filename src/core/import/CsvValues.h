#pragma once

#include "core/import/CsvColumns.h"
#include "core/import/CsvNumbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The values of today's CSV downloads turned into the texts the import stores, on UTF-8 data.
namespace CsvValues {

// Without surrounding blanks; the " --" the service writes for "no value" is empty.
std::string_view cell(std::string_view raw);

// How the file writes its numbers, found by a first look at all of them.
struct NumberStyle
{
    CsvNumbers::Style style = CsvNumbers::Style::Point;
    bool mixed = false; // some values in one style, some in the other
};

enum class NumberFault
{
    None,
    NotANumber,
    Fraction,   // a count of events with a fraction
    OtherStyle, // written in the style the file's other numbers are not
    TwoWays     // a file of both styles, and a value that reads as two numbers
};

// Adds the figure cell's readings to the vote, without building them.
void vote(CsvNumbers::StyleVote& vote, std::string_view cell, CsvValue kind);

// Appends the stored text of a Whole, Count, Money or Percent cell in the file's style: grouping
// gone, money in millionths, a percentage as a fraction, empty for no value. Out is unchanged
// when the cell is refused. The money's currency sign, when it has one, goes to currency.
NumberFault appendNumber(std::string& out, std::string_view cell, CsvValue kind,
                         const NumberStyle& style, std::string* currency = nullptr);
// The same in a file of decimal points.
bool appendNumber(std::string& out, std::string_view cell, CsvValue kind);

// "Broad", "Phrase" or "Exact" for the service's match type names; none for any other text.
std::optional<std::string_view> matchType(std::string_view cell);

// A keyword without the punctuation that carries its match type: [shoes] is exact, "shoes"
// phrase, anything else broad.
struct Keyword
{
    std::string_view text;
    std::string_view matchType;
};
Keyword keyword(std::string_view cell);

// "Search Only" for the search network and its partners, "Content Only" for the display
// network, empty for no value; none for a network the table cannot tell.
std::optional<std::string_view> network(std::string_view cell);

// Appends the day as YYYY-MM-DD; a cell that is not a day is appended as written, so that the
// import refuses it with its text.
void appendDay(std::string& out, std::string_view cell);

} // namespace CsvValues
