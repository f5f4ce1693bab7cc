#pragma once

#include "browser/NodeFilter.h"
#include "chart/ChartPeriods.h"
#include "chart/DateRange.h"
#include "db/Result.h"

#include <QDate>
#include <QStringList>

#include <optional>

// The options of `ventarel-cli chart`, checked.
struct ChartOptions
{
    bool help = false;
    QString db;
    NodeFilter node;
    std::optional<RangePreset> preset; // else from..to
    QDate from;
    QDate to;
    int metric = 0;
    ChartGrouping grouping = ChartGrouping::Days;
};

QString chartUsage();

// Parses args (without the program and command name); a failure names the faulty option.
Result<ChartOptions> parseChartOptions(const QStringList& args);

// --group days|weeks|months and --metric NAME; a failure names the faulty option.
Result<ChartGrouping> chartGroupingFromName(const QString& text);
Result<int> chartMetricFromName(const QString& text);

// --campaign C [--adgroup A [--network search|content [--keyword K [--kwtype T]]]].
Result<NodeFilter> nodeFromOptions(const QString& campaign, const QString& adgroup,
                                   const QString& network, const QString& keyword,
                                   const QString& kwType, const QStringList& given);
