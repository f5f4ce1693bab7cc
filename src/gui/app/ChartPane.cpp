/*
 * Draws the chart that BrowseState computes and sends the user's choice of metric and grouping
 * back to it. A choice in a list goes to the state first; the pane redraws only when the state
 * signals a change, so the state remains the one source of what is shown. The last chart's data
 * stays in m_chartData for readers of the pane.
 */
#include "gui/app/ChartPane.h"

#include "core/chart/ChartMetric.h"
#include "core/chart/TrendChart.h"
#include "core/stats/BrowseState.h"
#include "gui/chart/ChartWidget.h"
#include "gui/ui/Dialogs.h"
#include "gui/ui/Labelled.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The chart's lists keep a column of their own beside the chart, at 96 dots per inch.
constexpr int kChartListWidth = 137;

} // namespace

// The state is held by reference and must outlive the pane.
ChartPane::ChartPane(BrowseState& state, QWidget* parent) : QGroupBox(parent), m_state(state)
{
    setObjectName(u"chartPane"_s);
    m_chartView = new ChartWidget;
    m_chartView->setObjectName(u"chartView"_s);
    m_chartNote = new QLabel;
    m_chartNote->setObjectName(u"chartNote"_s);
    m_chartNote->setWordWrap(true);
    m_chartNote->hide();
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(m_chartView, 1);
    chartColumn->addWidget(m_chartNote);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(chartColumn, 1);
    // Creates both combo boxes, so it has to run before the connections below. Filling them moves
    // their index from -1 to 0, which does not reach the state because nothing is connected yet.
    layout->addWidget(createListColumn());

    connect(m_metricCombo, &QComboBox::currentIndexChanged, &m_state, &BrowseState::setMetric);
    // A combo box without a selection reports -1, which is taken as the first grouping.
    connect(m_groupCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_state.setGrouping(ChartGrouping(std::max(0, index))); });
    // Redraws without touching the note; only viewChanged refreshes that too.
    connect(&m_state, &BrowseState::chartChanged, this, [this] {
        showChoices();
        drawChart();
    });
    connect(&m_state, &BrowseState::viewChanged, this, [this] {
        showChoices();
        drawChart();
        showNote();
    });
}

QWidget* ChartPane::createListColumn()
{
    m_metricCombo = new QComboBox;
    m_metricCombo->setObjectName(u"metricCombo"_s);
    m_metricCombo->addItems(chartMetricNames());
    // The list is narrower than its longest name; its popup shows them whole.
    m_metricCombo->view()->setMinimumWidth(m_metricCombo->sizeHint().width());
    // With a minimum of one character the box may shrink below its longest entry and fit the fixed
    // column. The popup width above is taken from the size hint for the full names.
    m_metricCombo->setMinimumContentsLength(1);
    m_groupCombo = new QComboBox;
    m_groupCombo->setObjectName(u"groupCombo"_s);
    // The order must follow the values of ChartGrouping, as the index is cast to it and back.
    m_groupCombo->addItems({tr("Days"), tr("Weeks"), tr("Months")});

    auto* lists = new QVBoxLayout;
    addLabelled(lists, tr("Shown Values (bar):"), m_metricCombo);
    lists->addSpacing(12);
    addLabelled(lists, tr("Group by:"), m_groupCombo);
    lists->addStretch();
    auto* column = new QWidget;
    column->setLayout(lists);
    // At 144 dots per inch the column is 137 * 1.5 = 205.5, rounded to 206 pixels.
    column->setFixedWidth(qRound(kChartListWidth * logicalDpiX() / 96.0));
    return column;
}

QImage ChartPane::chartImage() const
{
    return m_chartView->picture(m_chartView->size()); // as shown, never the clipboard
}

QString ChartPane::chartNote() const
{
    return m_chartNote->text();
}

QList<QWidget*> ChartPane::tabOrder() const
{
    return {m_metricCombo, m_groupCombo};
}

// Brings the lists in line with the state. An index that is already set emits no signal; a changed
// one sends the state the value it already holds.
void ChartPane::showChoices()
{
    m_metricCombo->setCurrentIndex(m_state.metric());
    m_groupCombo->setCurrentIndex(int(m_state.grouping()));
}

void ChartPane::drawChart()
{
    // Without a database the widget and m_chartData keep what they had.
    if (!m_state.database())
        return;
    auto r = m_state.chart();
    if (!r) {
        // An empty chart rather than the last node's bars under the new selection.
        m_chartData = ChartData{};
        m_chartData.metric = m_state.metricName();
        showChart(m_chartData, {}, {});
        Dialogs::warn(
            this,
            tr("The chart could not be drawn from %1:\n%2").arg(m_state.databasePath(), r.error()));
        return;
    }
    m_chartData = r.value().data;
    showChart(m_chartData, r.value().otherBars, r.value().otherCaption);
    // A failure in the other period does not cost the main chart, which is already drawn when the
    // warning comes.
    if (!r.value().otherError.isEmpty())
        Dialogs::warn(this, tr("The other period could not be charted from %1:\n%2")
                                .arg(m_state.databasePath(), r.value().otherError));
}

void ChartPane::showChart(const ChartData& data,
                          const std::vector<std::optional<ChartBar>>& otherBars,
                          const QString& otherCaption)
{
    m_chartView->setChart(data, TrendChart::OtherPeriod{otherCaption, otherBars});
}

void ChartPane::showNote()
{
    // A note that could not be determined is treated like an empty one: the label is hidden and no
    // warning appears.
    const auto counted = m_state.chartNote();
    const QString note = counted ? counted.value() : QString();
    m_chartNote->setText(note);
    m_chartNote->setVisible(!note.isEmpty());
}
