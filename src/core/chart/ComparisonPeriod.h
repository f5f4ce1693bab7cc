#pragma once

#include "core/chart/ChartPoints.h"

#include <QString>

#include <optional>

// The period a range is compared with, by the index of the "Compare with" list.
enum class Comparison
{
    None = 0,
    PreviousPeriod = 1, // the same number of days, ending the day before the first day
    YearEarlier = 2     // the same calendar dates a year before, 29 February as 28 February
};

inline constexpr int kComparisonCount = 3;

// "None", "Previous period", "Same period last year".
QString comparisonCaption(Comparison comparison);

// "none", "previous", "year" for the command line.
std::optional<Comparison> comparisonFromName(const QString& name);

// The days the range is compared with; nullopt for None. A range whose last day comes before
// its first holds no day, and neither does its previous period.
std::optional<DateSpan> comparisonPeriod(const DateSpan& range, Comparison comparison);
