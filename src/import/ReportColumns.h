#pragma once

#include "db/Columns.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// For each of the 34 known report columns (indexed as dataColumns()), the attribute name as
// the report declared it, or empty when it did not.
struct ReportColumns
{
    std::array<std::string, kKnownColumnCount> names;

    const std::string& operator[](int column) const { return names[size_t(column)]; }
    bool declared(int column) const { return !names[size_t(column)].empty(); }
    // Both "campaign" and "date" are declared.
    bool hasRequired() const;
    void clear();
};

// What the scan of a report finds: its declared columns and its lines, in document order (the
// nodes belong to the scanned document, which must outlive them).
struct ReportScan
{
    ReportColumns reportColumns;
    int64_t rowCount = 0;
    std::vector<pugi::xml_node> rows;
};

// Scans the whole document below node for "column" declarations and "row" lines (element
// names compare with letter case, column names without) and tells whether both required
// columns are declared anywhere in it.
bool scanColumns(const pugi::xml_node& node, ReportScan& scan);
