#pragma once

#include "core/chart/ChartData.h"

#include <QLocale>

// The entries of the grouping list, by index.
enum class ChartGrouping
{
    Days = 0,
    Weeks = 1,
    Months = 2
};

inline constexpr int kMaxChartBars = 90;
inline constexpr int kMaxChartStep = 8;

// The week of the year of a date, weeks starting on Sunday and week 1 holding 1 January.
int googleWeekNumber(QDate date);

// The label of a bar that starts on first: "MMM dd", "yyyy ww", "yyyy MMM" or "yyyy", day and
// month in the order of the locale ("20. Dez.", "Dez. 2026" in German).
QString chartBarLabel(ChartUnit unit, QDate first, const QLocale& locale = QLocale());

// The bars of the range from start to end (both included), values 0: every day of the range
// in exactly one bar. The unit is the grouping's, or a coarser one when it would give more
// than 90 bars even with 8 units a bar.
ChartData chartPeriods(QDate start, QDate end, ChartGrouping grouping,
                       const QLocale& locale = QLocale());
