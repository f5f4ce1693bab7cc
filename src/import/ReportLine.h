#pragma once

#include "db/Columns.h"

#include <array>
#include <cstdint>
#include <string_view>

// One report line whatever layout it was read from: the UTF-8 text of each known column
// (indexed as dataColumns(); a null view where the report has no such column) and the line of
// the file it starts on.
struct ReportLine
{
    std::array<std::string_view, kKnownColumnCount> values{};
    int64_t lineNumber = 0;
};
