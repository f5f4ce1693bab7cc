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
    Custom = 5
};

struct DateRange
{
    QDateTime start;
    QDateTime end;
};

// The list's captions: "This week", "Last week", "This month", "Last month", "All", "Custom".
QString presetCaption(RangePreset preset);

// The dates a preset sets, computed from now (weeks run Sunday to Saturday). Custom has no
// dates of its own and returns nullopt.
std::optional<DateRange> presetRange(RangePreset preset, const QDateTime& now);

// "this-week", "last-week", "this-month", "last-month", "all" for the command line.
std::optional<RangePreset> presetFromName(const QString& name);
