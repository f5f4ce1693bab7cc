#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The longest line a reader takes, in bytes of the file: a CSV record, an XML element with its
// attributes. Longer ones are refused as they are read, before they cost more than their length.
inline constexpr int64_t kLongestReportLine = 1 << 22;

// One value of a report line: the name the report gives it (an attribute of an XML line, a
// header cell of a CSV download) and its text in UTF-8, as the file holds it.
struct ReportValue
{
    std::string_view name;
    std::string_view text;
};

// One line of a report as a reader found it, whatever the file's format: its named values
// (a name the report repeats counts with its first value) and the line of the file where it
// starts, which names it when it is refused. The values belong to the reader and stay valid
// only while the line is stored.
struct ReportLine
{
    std::span<const ReportValue> values;
    int64_t lineNumber = 0; // 1-based
};
