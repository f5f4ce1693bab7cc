#pragma once

#include "core/chart/ChartPeriods.h"
#include "core/chart/ComparisonPeriod.h"
#include "core/chart/DateRange.h"

#include <QDate>
#include <QString>

#include <optional>

class QSettings;

// What the window shows of a database, kept at exit and when another database is opened, and
// restored when the same database opens again, each database its own: the selected node, the
// date range (with its dates when custom), the comparison and the chart's metric and grouping.
struct ViewState
{
    QString nodeKey; // the tree's key; the window falls back to the root when it is gone
    RangePreset range = RangePreset::LastWeek;
    QDate start; // the pickers' dates, used for a custom range
    QDate end;
    Comparison comparison = Comparison::None;
    int metric = 0;
    ChartGrouping grouping = ChartGrouping::Days;

    bool operator==(const ViewState&) const = default;

    // The view kept for the database at dbPath; nullopt when the kept view is another
    // database's or there is none. A value out of its range reads as the start-up default.
    static std::optional<ViewState> load(const QSettings& settings, const QString& dbPath);
    void save(QSettings& settings, const QString& dbPath) const;
    // Drops the view kept for dbPath, as for a database made anew there.
    static void forget(QSettings& settings, const QString& dbPath);
};
