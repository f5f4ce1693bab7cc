#pragma once

#include "core/db/Columns.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

// For each of the 34 known report columns (indexed as dataColumns()), the name as the report
// declared it, or empty when it did not.
struct ReportColumns
{
    std::array<std::string, kKnownColumnCount> names;

    const std::string& operator[](int column) const { return names[size_t(column)]; }
    bool declared(int column) const { return !names[size_t(column)].empty(); }
    // Both "campaign" and "date" are declared.
    bool hasRequired() const;
    // The figures the report carries (CarriedFigures bits): those whose column it declares.
    int carriedFigures() const;
    void clear();
    // Takes a declaration: a name that equals a known name without regard to letter case
    // declares that column as written (a later declaration of it wins); any other is ignored.
    // True when this changed what a column is read from.
    bool declare(std::string_view declared);
};

// What the user is told of a report without the required columns.
inline QString missingColumnsMessage()
{
    return QStringLiteral("Cannot load the XML file due to missing some report columns.");
}
