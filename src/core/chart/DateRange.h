#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The entries of the date range list, by index.
enum class RangePreset
{
    ThisWeek = 0,
    LastWeek = 1,
    ThisMonth = 2,
    LastMonth = 3,
    All = 4,
    Custom = 5,
    // Added after the first six, so their indexes stay what stored choices expect.
    Yesterday = 6,
    Last7Days = 7,
    Last30Days = 8,
    ThisYear = 9,
    LastYear = 10
};

inline constexpr int kPresetCount = 11;

struct DateRange
{
    QDateTime start;
    QDateTime end;
};

// The list's captions: "This week", "Last week", "This month", "Last month", "All", "Custom",
// "Yesterday", "Last 7 days", "Last 30 days", "This year", "Last year".
QString presetCaption(RangePreset preset);

// The dates a preset sets, computed from now (weeks run Sunday to Saturday; "last N days" end
// yesterday, today excluded). Custom has no dates of its own and returns nullopt.
std::optional<DateRange> presetRange(RangePreset preset, const QDateTime& now);

// "this-week", "last-week", "this-month", "last-month", "all", "yesterday", "last-7-days",
// "last-30-days", "this-year", "last-year" for the command line; Custom has no name.
std::optional<RangePreset> presetFromName(const QString& name);

// The command-line names in list order, joined by ", " ("this-week, last-week, ...").
QString presetNames();
