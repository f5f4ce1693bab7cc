#pragma once

#include "core/db/Columns.h"
#include "core/db/QualityScores.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <string>
#include <string_view>

// The values a line hands on: the 34 known columns (indexed as dataColumns()), then the Quality
// Score and its components (QualityScores::valueColumns() order).
inline constexpr int kLineValueCount = kKnownColumnCount + QualityScores::kValueCount;

// For each of the 34 known report columns (indexed as dataColumns()), the name as the report
// declared it, or empty when it did not; the same for the Quality Score values of a keyword
// download.
struct ReportColumns
{
    std::array<std::string, kKnownColumnCount> names;
    std::array<std::string, QualityScores::kValueCount> quality;

    // The name of a line value of any kind, by its index below kLineValueCount.
    const std::string& nameAt(int value) const
    {
        return value < kKnownColumnCount ? names[size_t(value)]
                                         : quality[size_t(value - kKnownColumnCount)];
    }
    bool declaredAt(int value) const { return !nameAt(value).empty(); }

    const std::string& operator[](int column) const { return names[size_t(column)]; }
    bool declared(int column) const { return !names[size_t(column)].empty(); }
    // Both "campaign" and "date" are declared.
    bool hasRequired() const;
    // The figures the report carries (CarriedFigures bits): those whose column it declares.
    int carriedFigures() const;
    // The Quality Score values the report has columns for (QualityScores bits); 0 for none.
    int carriedQuality() const;
    void clear();
    // Takes a declaration: a name that equals a known name without regard to letter case
    // declares that column as written (a later declaration of it wins); any other is ignored.
    // True when this changed what a column is read from.
    bool declare(std::string_view declared);
};

// What the user is told of a report without the required columns.
inline QString missingColumnsMessage()
{
    return QCoreApplication::translate(
        "ReportColumns", "Cannot load the XML file due to missing some report columns.");
}
