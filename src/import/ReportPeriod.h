#pragma once

#include <QDate>

// The days a report without a Day column covers; both invalid for an "All time" download.
struct ReportPeriod
{
    QDate first;
    QDate last;
};
