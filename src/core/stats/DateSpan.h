#pragma once

#include <QDate>

// The first and last day of a range, both included.
struct DateSpan
{
    QDate first;
    QDate last;
};
