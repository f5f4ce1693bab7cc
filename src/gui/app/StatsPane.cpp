#include "gui/app/StatsPane.h"

#include "core/chart/ChartPoints.h"
#include "core/chart/EmptyRangeHint.h"
#include "core/import/PeriodText.h"
#include "core/settings/Preferences.h"
#include "core/stats/BrowseState.h"
#include "core/stats/NodeLines.h"
#include "gui/app/EmptyGridNotice.h"
#include "gui/browser/StatGridModel.h"
#include "gui/browser/SearchTermsView.h"
#include "gui/browser/StatsView.h"
#include "gui/ui/DateEdit.h"
#include "gui/ui/Dialogs.h"
#include "gui/ui/ElidedLabel.h"
#include "gui/ui/Labelled.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Room beside a Quality Score column's widest text, in pixels.
constexpr int kQualityMargin = 12;

// The busy pointer for as long as a handler runs.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

StatsPane::StatsPane(BrowseState& state, Preferences& preferences,
                     const QList<QAction*>& gridActions, QWidget* parent)
    : QGroupBox(parent), m_state(state)
{
    setObjectName(u"statsPane"_s);
    m_summaryLabel = new ElidedLabel(u"Campaign Summary"_s);
    m_summaryLabel->setObjectName(u"summaryLabel"_s);
    m_statsView = new StatsView;
    m_statsView->setObjectName(u"statsView"_s);
    // Tab leaves the grid for the chart's lists instead of walking every cell.
    m_statsView->setTabKeyNavigation(false);
    m_statsView->addContextActions(gridActions);
    m_periodNote = new QLabel;
    m_periodNote->setObjectName(u"periodNote"_s);
    m_periodNote->setWordWrap(true);
    m_periodNote->hide();

    m_termsView = new SearchTermsView;
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"statsTabs"_s);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(m_statsView, tr("Statistics"));
    m_tabs->addTab(m_termsView, tr("Search terms"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createDateRow());
    layout->addLayout(createHeadingRow());
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_periodNote);

    m_gridModel = new StatGridModel(this);
    m_gridModel->setColorGrid(preferences.colorGrid());
    // A switch changed in the options shows at once, not at the next fill.
    connect(&preferences, &Preferences::changed, this,
            [this, &preferences] { m_gridModel->setColorGrid(preferences.colorGrid()); });
    m_statsView->setGridModel(m_gridModel);
    m_statsView->verticalHeader()->hide();
    // Rows as tall as a line of text, as in a plain grid, rather than the view's roomy default.
    m_statsView->verticalHeader()->setDefaultSectionSize(m_statsView->fontMetrics().height() + 6);
    m_statsView->horizontalHeader()->setMinimumSectionSize(0);
    m_statsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_emptyNotice = new EmptyGridNotice(m_statsView);
    connectChoices();
}

StatsPane::~StatsPane()
{
    // A date being typed is read when its field loses the focus, which happens while the
    // window's children go; by then there is no window left to refresh.
    m_startEdit->blockSignals(true);
    m_endEdit->blockSignals(true);
}

QLayout* StatsPane::createDateRow()
{
    m_startEdit = new DateEdit;
    m_startEdit->setObjectName(u"startEdit"_s);
    m_endEdit = new DateEdit;
    m_endEdit->setObjectName(u"endEdit"_s);
    for (QDateEdit* d : {m_startEdit, m_endEdit})
        d->setCalendarPopup(true);
    m_rangeCombo = new QComboBox;
    m_rangeCombo->setObjectName(u"rangeCombo"_s);
    for (int i = 0; i < kPresetCount; ++i)
        m_rangeCombo->addItem(QCoreApplication::translate(
            "RangePreset", presetCaption(RangePreset(i)).toLatin1().constData()));

    auto* row = new QHBoxLayout;
    addLabelled(row, tr("Start Date:"), m_startEdit);
    row->addSpacing(12);
    addLabelled(row, tr("End Date:"), m_endEdit);
    row->addSpacing(12);
    addLabelled(row, tr("Date Range:"), m_rangeCombo);
    row->addStretch();
    return row;
}

QLayout* StatsPane::createHeadingRow()
{
    m_compareCombo = new QComboBox;
    m_compareCombo->setObjectName(u"compareCombo"_s);
    for (int i = 0; i < kComparisonCount; ++i)
        m_compareCombo->addItem(QCoreApplication::translate(
            "Comparison", comparisonCaption(Comparison(i)).toLatin1().constData()));

    auto* label = new QLabel(tr("Co&mpare with:"));
    label->setBuddy(m_compareCombo);
    auto* row = new QHBoxLayout;
    // As wide as its text, up to the room the compare list leaves.
    row->addWidget(m_summaryLabel, 1, Qt::AlignLeft);
    row->addWidget(label);
    row->addWidget(m_compareCombo);
    return row;
}

void StatsPane::connectChoices()
{
    connect(&m_state, &BrowseState::viewChanged, this, &StatsPane::showState);
    connect(m_rangeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != rangeIndex())
            chooseRange(index);
    });
    // Choosing the entry that is shown already recomputes its dates too (a new day, a new week).
    connect(m_rangeCombo, &QComboBox::activated, this, &StatsPane::chooseRange);
    connect(m_compareCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_state.setComparison(Comparison(std::max(0, index))); });
    // The fields report a typed date once it is complete, a calendar pick at once.
    connect(m_startEdit, &QDateEdit::dateChanged, this, &StatsPane::dateEdited);
    connect(m_endEdit, &QDateEdit::dateChanged, this, &StatsPane::dateEdited);
    connect(m_emptyNotice, &EmptyGridNotice::showAllClicked, this, &StatsPane::chooseAll);
    // The terms are read when their tab is looked at, not with every grid.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_tabs->currentWidget() == m_termsView && m_termsStale)
            showTerms();
    });
}

void StatsPane::showTerms()
{
    const BusyCursor busy;
    m_termsStale = false;
    m_termsView->setExportName(m_state.days().first.toString(Qt::ISODate) + tr(" to ") +
                               m_state.days().last.toString(Qt::ISODate));
    auto terms = m_state.searchTerms();
    m_termsView->setTerms(terms ? terms.take() : NodeSearchTerms());
    if (!terms)
        Dialogs::warn(this, terms.error());
}

QList<QWidget*> StatsPane::tabOrder() const
{
    return {m_startEdit, m_endEdit, m_rangeCombo, m_compareCombo, m_statsView};
}

StatGrid StatsPane::grid() const
{
    return m_gridModel->grid();
}

void StatsPane::clearGrid()
{
    m_gridModel->setTable(StatTable());
    applyColumnWidths();
}

void StatsPane::showState()
{
    showChoices();
    if (!m_state.database())
        return;
    const Status s = showGrid();
    m_termsStale = true;
    if (m_tabs->currentWidget() == m_termsView)
        showTerms();
    showPeriodNote();
    updateEmptyRangeNotice();
    emit gridShown();
    if (!s)
        Dialogs::warn(this, s.error);
}

void StatsPane::showChoices()
{
    m_rangeCombo->setCurrentIndex(rangeIndex());
    m_compareCombo->setCurrentIndex(int(m_state.comparison()));
    {
        // Dates the program writes are no edits of the user's.
        const QSignalBlocker blockStart(m_startEdit);
        const QSignalBlocker blockEnd(m_endEdit);
        m_startEdit->setDate(m_state.days().first);
        m_endEdit->setDate(m_state.days().last);
    }
    m_summaryLabel->setText(m_state.node().pathText());
}

Status StatsPane::showGrid()
{
    const BusyCursor busy;
    auto grid = m_state.grid();
    if (grid)
        m_gridModel->setTable(std::move(grid.value().table));
    fitColumns(m_gridModel->grid());
    applyColumnWidths();
    m_statsView->dressGrid(grid ? grid.value().comparison : GridComparison(),
                           m_state.otherPeriodCaption());
    return grid ? Status::success() : Status::failure(grid.error());
}

void StatsPane::fitColumns(const StatGrid& grid)
{
    const QFontMetricsF metrics(font());
    const double dpi = logicalDpiX();
    GridLayout::fitColumns(m_columnWidths, grid, -1, [&](const QString& text) {
        return metrics.horizontalAdvance(text) * 72 / dpi;
    });
}

void StatsPane::applyColumnWidths()
{
    const double dpi = logicalDpiX();
    for (int c = 0; c < kStatColumns; ++c) {
        const double points = m_columnWidths[size_t(c)];
        m_statsView->setColumnHidden(c, points * 20 < 1);
        if (points * 20 >= 1)
            m_statsView->setColumnWidth(c, qRound(points * dpi / 72));
    }
    fitQualityColumns();
}

// The Quality Score columns, there only where the node's reports carried them, take the width
// of their widest text.
void StatsPane::fitQualityColumns()
{
    const ExtraColumns quality = m_gridModel->extraColumns();
    const QFontMetrics metrics(font());
    for (int i = 0; i < quality.count(); ++i) {
        int width = 0;
        for (const QStringList& row : quality.rows)
            width = std::max(width, metrics.horizontalAdvance(row[i]));
        m_statsView->setColumnHidden(kStatColumns + i, false);
        m_statsView->setColumnWidth(kStatColumns + i, width + kQualityMargin);
    }
}

void StatsPane::showPeriodNote()
{
    const auto outside = m_state.partlyOutsideNote();
    const QString note = outside ? outside.value() : QString();
    m_periodNote->setText(note);
    m_periodNote->setVisible(!note.isEmpty());
}

void StatsPane::updateEmptyRangeNotice()
{
    SQLite::Database* db = m_state.database();
    const QDate start = m_state.days().first, end = m_state.days().last;
    // A failed query has been reported by the grid; the note only adds to a grid that is right.
    const auto has =
        db ? nodeHasLines(*db, m_state.node(), start, end) : Result<bool>::success(true);
    if (!has || has.value()) {
        m_emptyNotice->hide();
        return;
    }
    const auto held = tableDateSpan(*db);
    if (!held) {
        m_emptyNotice->hide();
        return;
    }
    const std::optional<DateSpan>& span = held.value();
    // When every day held is in range already, the node simply has no lines.
    if (span && start <= span->first && end >= span->last) {
        m_emptyNotice->hide();
        return;
    }
    m_emptyNotice->showText(emptyRangeHint(span), span.has_value());
}

void StatsPane::fillReportRanges()
{
    {
        // The list's entries are rewritten; its choice is the browsing state's, set below.
        const QSignalBlocker blocker(m_rangeCombo);
        while (m_rangeCombo->count() > kPresetCount)
            m_rangeCombo->removeItem(kPresetCount);
        const auto periods = m_state.reportPeriods();
        // On a failure the list keeps its presets; the grid's read names the failure.
        const std::vector<ReportPeriod> none;
        const auto& listed = periods ? periods.value() : none;
        // A report's entry is wider than the presets: the list grows to show it whole.
        if (!listed.empty())
            m_rangeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const ReportPeriod& p : listed)
            m_rangeCombo->addItem(tr("Report: ") + periodText(p),
                                  QVariant::fromValue(QList<QDate>{p.first, p.last}));
    }
    // A report that is no longer stored leaves its days as a custom range.
    if (m_state.reportPeriod() && rangeIndex() == int(RangePreset::Custom))
        m_state.setDays(m_state.days());
    m_rangeCombo->setCurrentIndex(rangeIndex());
}

int StatsPane::rangeIndex() const
{
    const auto& report = m_state.reportPeriod();
    if (!report)
        return int(m_state.preset());
    const QVariant days = QVariant::fromValue(QList<QDate>{report->first, report->last});
    const int i = m_rangeCombo->findData(days);
    return i >= kPresetCount ? i : int(RangePreset::Custom);
}

void StatsPane::chooseRange(int index)
{
    if (index < 0)
        return;
    if (index < kPresetCount) {
        warnDates(m_state.choosePreset(RangePreset(index)));
        return;
    }
    const QList<QDate> days = m_rangeCombo->itemData(index).value<QList<QDate>>();
    if (days.size() == 2)
        m_state.chooseReportPeriod({days[0], days[1]});
}

void StatsPane::chooseAll()
{
    warnDates(m_state.choosePreset(RangePreset::All));
}

void StatsPane::dateEdited()
{
    m_state.setDays({m_startEdit->date(), m_endEdit->date()});
}

void StatsPane::warnDates(const Status& s)
{
    if (!s)
        Dialogs::warn(this, unreadDatesMessage(m_state.databasePath(), s.error));
}

QString unreadDatesMessage(const QString& dbPath, const QString& error)
{
    return QCoreApplication::translate("StatsPane", "The dates of %1 could not be read:\n%2")
        .arg(dbPath, error);
}
