#pragma once

#include <QDate>

// The days a report without a Day column covers: its first and last day, both invalid for an
// "All time" download.
struct ReportPeriod
{
    QDate first;
    QDate last;

    bool allTime() const { return !first.isValid() && !last.isValid(); }
    bool oneDay() const { return first.isValid() && first == last; }
    bool operator==(const ReportPeriod&) const = default;
};
