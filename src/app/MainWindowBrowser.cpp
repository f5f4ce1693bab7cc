// The main window's campaign browser: the tree, the statistics grid and the date range.
#include "app/MainWindow.h"

#include "app/Preferences.h"

#include "browser/GridLayout.h"
#include "browser/NavTreeFilterModel.h"
#include "browser/NavTreeModel.h"
#include "browser/NodeStatistics.h"
#include "browser/StatGridModel.h"
#include "browser/StatsView.h"
#include "chart/Clock.h"
#include "chart/DateRange.h"
#include "ui/Dialogs.h"
#include "ui/ElidedLabel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The busy pointer for as long as a handler runs.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void MainWindow::connectBrowser()
{
    m_treeModel = new NavTreeModel(this);
    m_treeModel->setNodeIcon(style()->standardIcon(QStyle::SP_DirIcon));
    m_treeFilter = new NavTreeFilterModel(m_treeModel, this);
    m_tree->setModel(m_treeFilter);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (Status s = showNode(nodeAt(current)); !s)
                    Dialogs::warn(this, s.error);
            });

    m_gridModel = new StatGridModel(this);
    m_gridModel->setColorGrid(m_preferences->colorGrid());
    // A switch changed in the options shows at once, not at the next fill.
    connect(m_preferences, &Preferences::changed, this,
            [this] { m_gridModel->setColorGrid(m_preferences->colorGrid()); });
    m_statsView->setGridModel(m_gridModel);
    m_statsView->verticalHeader()->hide();
    // Rows as tall as a line of text, as in a plain grid, rather than the view's roomy default.
    m_statsView->verticalHeader()->setDefaultSectionSize(m_statsView->fontMetrics().height() + 6);
    m_statsView->horizontalHeader()->setMinimumSectionSize(0);
    m_statsView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(m_rangeCombo, &QComboBox::currentIndexChanged, this, [this] {
        m_rangeJustChanged = true;
        applyDateRange();
        // Reset once the user's choice that changed the index has been delivered below.
        QTimer::singleShot(0, this, [this] { m_rangeJustChanged = false; });
    });
    // Choosing the entry that is shown already recomputes its dates too (a new day, a new week).
    connect(m_rangeCombo, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_rangeJustChanged, false))
            applyDateRange();
    });
    // The fields report a typed date once it is complete, a calendar pick at once.
    connect(m_startEdit, &QDateEdit::dateChanged, this, &MainWindow::dateEdited);
    connect(m_endEdit, &QDateEdit::dateChanged, this, &MainWindow::dateEdited);
    connect(this, &MainWindow::reportImported, this, &MainWindow::showTreeRoot);
}

Status MainWindow::fillTree()
{
    auto tree = buildNavTree(*m_database, m_dbName);
    m_shownNode = -1; // an index into the tree being replaced
    if (!tree) {
        m_treeModel->setTree(NavTree(m_dbName));
        return Status::failure(tree.error());
    }
    m_treeModel->setTree(tree.take());
    expandTree();
    return Status::success();
}

void MainWindow::showTreeRoot()
{
    if (Status s = fillTree(); !s)
        Dialogs::warn(this, s.error);
    {
        // Selecting from code does not count as a click; the root is shown explicitly.
        const QSignalBlocker blocker(m_tree->selectionModel());
        m_tree->setCurrentIndex(viewIndexOf(0));
    }
    if (Status s = showNode(0); !s)
        Dialogs::warn(this, s.error);
}

Status MainWindow::showNode(int node)
{
    if (node < 0 || node >= m_treeModel->tree().size() || !m_database)
        return Status::failure(u"No node of the tree is selected."_s);
    const BusyCursor busy;
    const NodeFilter& filter = m_treeModel->tree().node(node).filter;
    m_summaryLabel->setText(filter.pathText());
    // "All" covers every day the database holds, for the grid as for the chart and the export.
    if (m_rangeCombo->currentIndex() == int(RangePreset::All))
        applyAllRange();
    auto compared = fillGrid(filter);
    fitColumns(m_gridModel->grid());
    applyColumnWidths();
    m_statsView->dressGrid(compared ? compared.value() : GridComparison(), otherPeriodCaption());
    m_currentNode = filter;
    m_shownNode = node;
    emit nodeStatisticsShown();
    return compared ? Status::success() : Status::failure(compared.error());
}

Status MainWindow::refreshSelectedNode()
{
    return showNode(m_shownNode);
}

void MainWindow::initGrid()
{
    m_gridModel->setTable(StatTable());
    applyColumnWidths();
}

void MainWindow::fitColumns(const StatGrid& grid)
{
    const QFontMetricsF metrics(font());
    const double dpi = logicalDpiX();
    GridLayout::fitColumns(m_columnWidths, grid, -1, [&](const QString& text) {
        return metrics.horizontalAdvance(text) * 72 / dpi;
    });
}

void MainWindow::applyColumnWidths()
{
    const double dpi = logicalDpiX();
    for (int c = 0; c < kStatColumns; ++c) {
        const double points = m_columnWidths[size_t(c)];
        m_statsView->setColumnHidden(c, points * 20 < 1);
        if (points * 20 >= 1)
            m_statsView->setColumnWidth(c, qRound(points * dpi / 72));
    }
}

void MainWindow::applyPreset(int index)
{
    const auto range = presetRange(RangePreset(index), Clock::now());
    if (!range)
        return;
    // Dates the program writes are no edits of the user's.
    const QSignalBlocker blockEnd(m_endEdit);
    const QSignalBlocker blockStart(m_startEdit);
    m_endEdit->setDate(range->end.date());
    m_startEdit->setDate(range->start.date());
}

void MainWindow::applyDateRange()
{
    applyPreset(m_rangeCombo->currentIndex());
    // A refresh started by the range list never reports an error.
    (void)refreshSelectedNode();
}

void MainWindow::dateEdited()
{
    {
        // "Custom" keeps the dates; the one refresh below is the edit's.
        const QSignalBlocker blocker(m_rangeCombo);
        m_rangeCombo->setCurrentIndex(int(RangePreset::Custom));
    }
    if (Status s = refreshSelectedNode(); !s)
        Dialogs::warn(this, s.error);
}
