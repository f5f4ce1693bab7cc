// The main window's grid commands: the comparison with another period and the CSV export.
#include "gui/app/MainWindow.h"

#include "core/chart/ChartPoints.h"
#include "core/chart/DateRange.h"
#include "core/settings/Folders.h"
#include "core/settings/Preferences.h"
#include "core/stats/ComparedStatistics.h"
#include "core/stats/GridExport.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatTable.h"
#include "gui/browser/StatGridModel.h"
#include "gui/browser/StatsView.h"
#include "gui/ui/Dialogs.h"
#include "gui/ui/ElidedLabel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

using namespace Qt::StringLiterals;

QLayout* MainWindow::createHeadingRow()
{
    m_compareCombo = new QComboBox;
    m_compareCombo->setObjectName(u"compareCombo"_s);
    for (int i = 0; i < kComparisonCount; ++i)
        m_compareCombo->addItem(comparisonCaption(Comparison(i)));
    connect(m_compareCombo, &QComboBox::currentIndexChanged, this, &MainWindow::comparisonChosen);

    auto* label = new QLabel(u"Co&mpare with:"_s);
    label->setBuddy(m_compareCombo);
    auto* row = new QHBoxLayout;
    // As wide as its text, up to the room the compare list leaves.
    row->addWidget(m_summaryLabel, 1, Qt::AlignLeft);
    row->addWidget(label);
    row->addWidget(m_compareCombo);
    return row;
}

void MainWindow::comparisonChosen()
{
    if (Status s = refreshSelectedNode(); !s)
        Dialogs::warn(this, s.error);
}

std::optional<DateSpan> MainWindow::otherPeriod()
{
    const auto comparison = Comparison(std::max(0, m_compareCombo->currentIndex()));
    if (comparison == Comparison::None)
        return std::nullopt;
    DateSpan shown{m_startEdit->date(), m_endEdit->date()};
    // "All" compares the days the table holds, which the pickers show once the chart is drawn.
    if (m_rangeCombo->currentIndex() == int(RangePreset::All)) {
        if (auto all = allRange(*m_database, shown))
            shown = all.value();
    }
    return comparisonPeriod(shown, comparison);
}

QString MainWindow::otherPeriodCaption() const
{
    if (!m_otherPeriod)
        return {};
    const QLocale locale;
    return u"%1, %2 – %3"_s.arg(comparisonCaption(Comparison(m_compareCombo->currentIndex())),
                                locale.toString(m_otherPeriod->first, QLocale::ShortFormat),
                                locale.toString(m_otherPeriod->last, QLocale::ShortFormat));
}

Result<GridComparison> MainWindow::fillGrid(const NodeFilter& node)
{
    m_otherPeriod = otherPeriod();
    const QDate start = m_startEdit->date(), end = m_endEdit->date();
    auto current = queryGroupTotals(*m_database, node, start, end);
    if (!current)
        return Result<GridComparison>::failure(current.error());
    if (!m_otherPeriod) {
        m_gridModel->setTable(StatTable(node.levelCaption(), current.take()));
        return Result<GridComparison>::success(GridComparison());
    }
    const auto other =
        queryGroupTotals(*m_database, node, m_otherPeriod->first, m_otherPeriod->last);
    if (!other)
        return Result<GridComparison>::failure(other.error());
    // Every group of either period, with zeros where a period has none, so rows add up.
    GridComparison::Aligned both = GridComparison::align(current.value(), other.value());
    const bool compared = !both.current.empty();
    StatTable shown(node.levelCaption(), std::move(both.current));
    const StatTable otherTable(node.levelCaption(), std::move(both.other));
    GridComparison comparison;
    if (compared)
        comparison = GridComparison(shown.grid(false), otherTable.grid(false));
    m_gridModel->setTable(std::move(shown));
    return Result<GridComparison>::success(std::move(comparison));
}

void MainWindow::exportGrid()
{
    const QString suggested =
        u"%1 %2 to %3.csv"_s.arg(m_dbName, m_startEdit->date().toString(Qt::ISODate),
                                 m_endEdit->date().toString(Qt::ISODate));
    const QString path = Dialogs::saveFileName(this, u"Export Grid as CSV"_s,
                                               QDir(Folders::documentsFolder()).filePath(suggested),
                                               u"CSV files (*.csv)"_s, u"csv"_s);
    if (path.isEmpty())
        return;
    const GridComparison& comparison = m_statsView->comparison();
    const Status s = GridExport::saveCsv(path, m_statsView->shownGrid(),
                                         comparison.isEmpty() ? nullptr : &comparison);
    if (!s) {
        Dialogs::warn(this, s.error);
        return;
    }
    statusBar()->showMessage(u"Grid written to %1."_s.arg(QDir::toNativeSeparators(path)));
}
