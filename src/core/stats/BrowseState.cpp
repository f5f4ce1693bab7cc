/*
 * Holds the choices of what is looked at in a database and computes the grid, chart, notes and
 * report input for them. m_days follows from the range choice through computeDays, or is set
 * directly for custom days. A setter changes its members first and emits viewChanged or
 * chartChanged last, so a listener that reads back gets answers for the new choices. The answers
 * are read from the database on each call and not kept. setDatabase emits nothing, so refresh or
 * restore has to follow it.
 */
#include "core/stats/BrowseState.h"

#include "core/chart/ChartMetric.h"
#include "core/chart/ChartOverlay.h"
#include "core/chart/ChartPoints.h"
#include "core/chart/Clock.h"
#include "core/chart/LocaleDates.h"
#include "core/db/PeriodLines.h"
#include "core/stats/KeywordQuality.h"
#include "core/stats/NavTree.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/PeriodCounting.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool sameDays(const DateSpan& a, const DateSpan& b)
{
    return a.first == b.first && a.last == b.last;
}

} // namespace

// With no database yet, computeDays takes the days of the starting preset from the clock alone.
BrowseState::BrowseState(QObject* parent) : QObject(parent)
{
    (void)computeDays();
}

void BrowseState::setDatabase(SQLite::Database* db, const QString& path)
{
    // The pointer is not owned: the database must stay alive until another call replaces it, and
    // null stands for none open.
    m_db = db;
    m_path = path;
    m_node = NodeFilter::root();
    m_preset = RangePreset::LastWeek;
    // The report goes before computeDays runs, which would otherwise take its period ahead of the
    // preset.
    m_report.reset();
    m_comparison = Comparison::None;
    m_metric = 0;
    m_grouping = ChartGrouping::Days;
    (void)computeDays();
}

Status BrowseState::refresh()
{
    return refresh(m_node);
}

Status BrowseState::refresh(const NodeFilter& node)
{
    // The node is set before the signal, so a new node and new data are shown by one viewChanged.
    m_node = node;
    // The days of the table may have changed; a preset's days from the clock stay as chosen.
    const bool readsTable = m_report || m_preset == RangePreset::All;
    const Status s = readsTable ? computeDays() : Status::success();
    // Emitted even when the days could not be read, as the data behind the view may have changed;
    // the failure goes to the caller.
    emit viewChanged();
    return s;
}

void BrowseState::setNode(const NodeFilter& node)
{
    if (node == m_node)
        return;
    m_node = node;
    emit viewChanged();
}

int BrowseState::setNodeByKey(const NavTree& tree, const QString& key)
{
    // An empty tree has no root to fall back on, so the current node stays.
    if (tree.size() == 0)
        return -1;
    const int found = tree.find(key);
    const int index = found >= 0 ? found : 0;
    setNode(tree.node(index).filter);
    return index;
}

Status BrowseState::computeDays()
{
    // A chosen report wins over the preset, so a caller that wants the preset's days must reset
    // m_report first.
    if (m_report) {
        DateSpan days{m_report->first, m_report->last};
        // A period that starts with the account is held by the first day the database holds.
        if (days.first == PeriodLines::openStart() && m_db) {
            const auto held = tableDateSpan(*m_db);
            if (!held)
                return Status::failure(held.error());
            // When the table holds no days, the open start itself stays as the first day.
            if (held.value())
                days.first = held.value()->first;
        }
        m_days = days;
        return Status::success();
    }
    const auto range = presetRange(m_preset, Clock::now());
    if (!range)
        return Status::success(); // custom days stay as they are
    // The preset's own dates are set before the table is read: allRange gets them as its starting
    // point, and they remain when it fails.
    m_days = {range->start.date(), range->end.date()};
    if (m_preset != RangePreset::All || !m_db)
        return Status::success();
    const auto all = allRange(*m_db, m_days);
    if (!all)
        return Status::failure(all.error());
    m_days = all.value();
    return Status::success();
}

Status BrowseState::choosePreset(RangePreset preset)
{
    // The old choice is kept for comparing, not for an early return: the same preset can give
    // other days once the clock has moved on. LastWeek chosen again in a later week therefore
    // still emits viewChanged.
    const RangePreset oldPreset = m_preset;
    const DateSpan oldDays = m_days;
    const bool hadReport = m_report.has_value();
    m_preset = preset;
    m_report.reset();
    const Status s = computeDays();
    if (oldPreset != m_preset || hadReport || !sameDays(oldDays, m_days))
        emit viewChanged();
    return s;
}

void BrowseState::chooseReportPeriod(const ReportPeriod& period)
{
    if (m_report == period)
        return;
    // Custom keeps the old preset from being shown as chosen; the days come from m_report, which
    // computeDays looks at first.
    m_preset = RangePreset::Custom;
    m_report = period;
    (void)computeDays(); // an unreadable first day leaves the period's own
    emit viewChanged();
}

void BrowseState::setDays(const DateSpan& days)
{
    // Equal days are no change only when no report is chosen; otherwise the report has to be
    // dropped and the view told.
    if (m_preset == RangePreset::Custom && !m_report && sameDays(days, m_days))
        return;
    m_preset = RangePreset::Custom;
    m_report.reset();
    m_days = days;
    emit viewChanged();
}

Result<std::vector<ReportPeriod>> BrowseState::reportPeriods() const
{
    // Without a database the list is empty, not a failure, so the range list simply gets no
    // further entries.
    if (!m_db)
        return Result<std::vector<ReportPeriod>>::success({});
    return PeriodCounting::storedPeriods(*m_db);
}

void BrowseState::setComparison(Comparison comparison)
{
    if (comparison == m_comparison)
        return;
    m_comparison = comparison;
    emit viewChanged();
}

std::optional<DateSpan> BrowseState::otherPeriod() const
{
    // Worked out from m_days on each call, so it follows every change of the range.
    return comparisonPeriod(m_days, m_comparison);
}

QString BrowseState::otherPeriodCaption() const
{
    const auto other = otherPeriod();
    if (!other)
        return {};
    const QLocale locale;
    // The caption is the source text looked up in the "Comparison" translation context, so both
    // have to match the translation files.
    const QString caption = QCoreApplication::translate(
        "Comparison", comparisonCaption(m_comparison).toLatin1().constData());
    // One arg() call with all three texts fills the places in a single pass, so a percent sign in
    // a caption is not taken for a place.
    return u"%1, %2 – %3"_s.arg(caption,
                                locale.toString(other->first, LocaleDates::fieldFormat(locale)),
                                locale.toString(other->last, LocaleDates::fieldFormat(locale)));
}

void BrowseState::setMetric(int metric)
{
    // A number out of range is ignored, which keeps m_metric a valid argument for chartMetric().
    if (metric == m_metric || metric < 0 || metric >= kChartMetricCount)
        return;
    m_metric = metric;
    emit chartChanged();
}

QString BrowseState::metricName() const
{
    return QString::fromLatin1(chartMetric(m_metric).name);
}

void BrowseState::setGrouping(ChartGrouping grouping)
{
    if (grouping == m_grouping)
        return;
    m_grouping = grouping;
    emit chartChanged();
}

Result<BrowseState::Grid> BrowseState::grid() const
{
    if (!m_db)
        return Result<Grid>::failure(
            QCoreApplication::translate("BrowseState", "No database is open."));
    const auto other = otherPeriod();
    auto grid = other ? compareStatistics(*m_db, m_node, m_days, *other) : currentGrid();
    // A keyword's rows are its match types, each with a Quality Score of its own.
    if (grid && m_node.level >= 4) {
        // The scores are read for the shown days only, also when the grid compares two periods.
        auto quality = queryKeywordQuality(*m_db, m_node, m_days.first, m_days.last);
        if (!quality)
            return Result<Grid>::failure(quality.error());
        grid.value().table.setQuality(quality.take());
    }
    return grid;
}

Result<BrowseState::Grid> BrowseState::currentGrid() const
{
    // Uses m_db unchecked; grid() has already returned when there is none.
    auto current = queryGroupTotals(*m_db, m_node, m_days.first, m_days.last);
    if (!current)
        return Result<Grid>::failure(current.error());
    return Result<Grid>::success({StatTable(m_node.levelCaption(), current.take()), {}});
}

Result<BrowseState::Chart> BrowseState::chart() const
{
    if (!m_db)
        return Result<Chart>::failure(
            QCoreApplication::translate("BrowseState", "No database is open."));
    auto points = chartPoints(*m_db, m_node, m_days.first, m_days.last, m_grouping, m_metric);
    if (!points)
        return Result<Chart>::failure(points.error());
    Chart c;
    c.data = points.take();
    if (m_comparison != Comparison::None) {
        // The other period's bars are computed against c.data, so the chart's own points must be
        // read before them.
        const auto bars =
            comparedBars(*m_db, m_node, m_days, m_comparison, m_grouping, m_metric, c.data);
        if (bars) {
            c.otherCaption = otherPeriodCaption();
            c.otherBars = bars.value();
        } else {
            // A failure here does not fail the chart: the main period is still returned, with the
            // reason beside it.
            c.otherError = bars.error();
        }
    }
    return Result<Chart>::success(std::move(c));
}

Result<NodeSearchTerms> BrowseState::searchTerms() const
{
    if (!m_db)
        return Result<NodeSearchTerms>::failure(
            QCoreApplication::translate("BrowseState", "No database is open."));
    return NodeSearchTerms::read(*m_db, m_node, m_days.first, m_days.last);
}

Result<QString> BrowseState::partlyOutsideNote() const
{
    // No database means nothing to say, so the note is empty where grid() and chart() would fail.
    if (!m_db)
        return Result<QString>::success({});
    const auto outside = PeriodCounting::partlyOutside(*m_db, m_node, m_days.first, m_days.last);
    if (!outside)
        return Result<QString>::failure(outside.error());
    return Result<QString>::success(PeriodCounting::partlyOutsideNote(outside.value()));
}

Result<QString> BrowseState::chartNote() const
{
    if (!m_db)
        return Result<QString>::success({});
    const auto counted = PeriodCounting::countedPeriods(*m_db, m_node, m_days.first, m_days.last);
    if (!counted)
        return Result<QString>::failure(counted.error());
    return Result<QString>::success(PeriodCounting::chartNote(int(counted.value().size())));
}

ReportInput BrowseState::reportBase() const
{
    ReportInput in;
    in.node = m_node;
    in.start = m_days.first;
    in.end = m_days.last;
    in.metric = metricName();
    // Without a comparison the other period's dates keep the defaults of ReportInput.
    if (const auto other = otherPeriod()) {
        in.otherStart = other->first;
        in.otherEnd = other->last;
    }
    in.createdAt = Clock::now();
    return in;
}

Result<ReportInput> BrowseState::reportInput(bool colorGrid, bool withChartNote) const
{
    ReportInput in = reportBase();
    // grid() fails without a database, so the steps below run only with one open.
    auto g = grid();
    if (!g)
        return Result<ReportInput>::failure(g.error());
    in.grid = g.value().table.grid(colorGrid);
    in.comparison = g.value().comparison;
    // The note costs a query of its own, so it is read only when asked for.
    if (withChartNote) {
        const auto note = chartNote();
        if (!note)
            return Result<ReportInput>::failure(note.error());
        in.chartNote = note.value();
    }
    return Result<ReportInput>::success(in);
}

ViewState BrowseState::viewState() const
{
    ViewState v;
    v.nodeKey = m_node.key();
    // A report's entry is kept as its dates: the list of reports may differ next time.
    v.range = m_report ? RangePreset::Custom : m_preset;
    // The dates are kept for every range, but restore() uses them only for a custom one.
    v.start = m_days.first;
    v.end = m_days.last;
    v.comparison = m_comparison;
    v.metric = m_metric;
    v.grouping = m_grouping;
    return v;
}

void BrowseState::restore(const ViewState& view, const NavTree& tree)
{
    // Members are set directly, not through the setters, so that one viewChanged at the end covers
    // them all. The clamp keeps the metric in range whatever the view holds.
    m_metric = std::clamp(view.metric, 0, kChartMetricCount - 1);
    m_grouping = view.grouping;
    m_comparison = view.comparison;
    m_preset = view.range;
    // Without this reset computeDays would return the old report's period in place of the view's
    // preset.
    m_report.reset();
    if (view.range == RangePreset::Custom)
        m_days = {view.start, view.end};
    else
        (void)computeDays(); // the grid's read names a failure of the table's days
    const int found = tree.size() > 0 ? tree.find(view.nodeKey) : -1;
    // A key no longer in the tree gives the tree's first node; an empty tree gives the plain root
    // filter.
    m_node = found >= 0 ? tree.node(found).filter
                        : (tree.size() > 0 ? tree.node(0).filter : NodeFilter::root());
    emit viewChanged();
}
