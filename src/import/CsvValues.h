#pragma once

#include "import/CsvColumns.h"

#include <QDate>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The values of today's CSV downloads turned into the texts the import stores, on UTF-8 data.
namespace CsvValues {

// Without surrounding blanks; the " --" the service writes for "no value" is empty.
std::string_view cell(std::string_view raw);

// Appends the stored text of a Count, Money or Percent cell: thousands separators gone, money
// in millionths, a percentage as a fraction, empty for no value. False (out unchanged) when
// the cell is not a number.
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

// The days a report's date-range line names ("March 31, 2026 - April 27, 2026", "August 8,
// 2020"); two invalid dates for "All time"; none when the line is no date range.
std::optional<std::pair<QDate, QDate>> dateRange(QStringView line);

} // namespace CsvValues
