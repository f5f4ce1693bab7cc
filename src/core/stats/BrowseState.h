#pragma once

#include "core/chart/ChartData.h"
#include "core/chart/ChartPeriods.h"
#include "core/chart/ComparisonPeriod.h"
#include "core/chart/DateRange.h"
#include "core/db/Result.h"
#include "core/import/ReportPeriod.h"
#include "core/report/ReportInput.h"
#include "core/settings/ViewState.h"
#include "core/stats/ComparedStatistics.h"
#include "core/stats/DateSpan.h"
#include "core/stats/NodeFilter.h"
#include "core/stats/NodeSearchTerms.h"

#include <QObject>

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}
class NavTree;

// What is being looked at in a database: the node, the range (a preset, a stored report's
// period or custom days), the comparison and the chart's metric and grouping. It answers the
// grid, the chart and the notes for them, so the window and the command line compute each in
// one place; setters that change nothing say nothing.
class BrowseState : public QObject
{
    Q_OBJECT
public:
    explicit BrowseState(QObject* parent = nullptr);

    // A database just opened, switched or erased (path names it in messages): the start-up
    // choices over it. Says nothing; the caller restores a kept view or calls refresh() once its
    // tree is built.
    void setDatabase(SQLite::Database* db, const QString& path = {});
    SQLite::Database* database() const { return m_db; }
    const QString& databasePath() const { return m_path; }
    // The data changed behind the choices (an import, a database just set): "All" and a report's
    // period are read again, and the view is shown (at node when given) once.
    Status refresh();
    Status refresh(const NodeFilter& node);

    const NodeFilter& node() const { return m_node; }
    void setNode(const NodeFilter& node);
    // The node of tree with key, the root when it has gone; its index in the tree.
    int setNodeByKey(const NavTree& tree, const QString& key);

    RangePreset preset() const { return m_preset; }
    // The stored report whose period is the range, when one was chosen.
    const std::optional<ReportPeriod>& reportPeriod() const { return m_report; }
    // The days shown: a preset's dates computed from the clock, "All" as the days the table
    // holds (its preset dates while the table is empty), a report's period, or custom days.
    const DateSpan& days() const { return m_days; }
    // A preset's dates from the clock now, even when it is the one chosen already; a failure
    // to read the table's days for "All" leaves the preset's own dates.
    Status choosePreset(RangePreset preset);
    void chooseReportPeriod(const ReportPeriod& period);
    void setDays(const DateSpan& days);
    // The stored reports without days, for the range list's entries after the presets.
    Result<std::vector<ReportPeriod>> reportPeriods() const;

    Comparison comparison() const { return m_comparison; }
    void setComparison(Comparison comparison);
    // The days compared with; nullopt without a comparison.
    std::optional<DateSpan> otherPeriod() const;
    // "Previous period, 25/02/2007 – 03/03/2007"; empty without a comparison.
    QString otherPeriodCaption() const;

    int metric() const { return m_metric; }
    void setMetric(int metric);
    QString metricName() const;
    ChartGrouping grouping() const { return m_grouping; }
    void setGrouping(ChartGrouping grouping);

    // The grid of the node over the days, with every group of either period when comparing;
    // the comparison is empty without one.
    using Grid = ComparedTable;
    Result<Grid> grid() const;

    // The chart of the metric, and the other period's bars beside it when comparing.
    struct Chart
    {
        ChartData data;
        QString otherCaption;
        std::vector<std::optional<ChartBar>> otherBars;
        QString otherError; // why the other period's bars could not be read
    };
    Result<Chart> chart() const;

    // The node's search terms over the days.
    Result<NodeSearchTerms> searchTerms() const;

    // What the range holds of reports without days only in part, and what the chart leaves
    // out; empty when there is nothing to say.
    Result<QString> partlyOutsideNote() const;
    Result<QString> chartNote() const;

    // A report's input as far as the choices go: node, days, metric, the other period, the
    // time of writing; the caller adds the grid, the picture and the footer.
    ReportInput reportBase() const;
    // The same with the grid and its comparison, and the chart's note when asked.
    Result<ReportInput> reportInput(bool colorGrid, bool withChartNote) const;

    ViewState viewState() const;
    // A kept view over tree; its node gives way to the root when it has gone. Says so once.
    void restore(const ViewState& view, const NavTree& tree);

signals:
    // The node, the range, the comparison or the data changed: grid, chart and notes (and a
    // restored metric or grouping).
    void viewChanged();
    // The metric or the grouping changed: the chart alone.
    void chartChanged();

private:
    // The days of the current choice, computed again; a failure names what could not be read.
    Status computeDays();
    // The grid of the node over the days alone.
    Result<Grid> currentGrid() const;

    SQLite::Database* m_db = nullptr;
    QString m_path;
    NodeFilter m_node = NodeFilter::root();
    RangePreset m_preset = RangePreset::LastWeek;
    std::optional<ReportPeriod> m_report;
    DateSpan m_days;
    Comparison m_comparison = Comparison::None;
    int m_metric = 0;
    ChartGrouping m_grouping = ChartGrouping::Days;
};
