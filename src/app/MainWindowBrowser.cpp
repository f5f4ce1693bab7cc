// The main window's campaign browser: the tree, the statistics grid and the date range.
#include "app/MainWindow.h"

#include "app/Preferences.h"

#include "browser/BrowseState.h"
#include "browser/GridLayout.h"
#include "browser/NavTreeFilterModel.h"
#include "browser/NavTreeModel.h"
#include "browser/NodeStatistics.h"
#include "browser/StatGridModel.h"
#include "browser/StatsView.h"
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
#include <QTreeView>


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
                if (!current.isValid())
                    return; // the search hid the node: the grid keeps it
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

    connect(m_browse, &BrowseState::viewChanged, this, &MainWindow::showBrowseState);
    connect(m_rangeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != rangeIndex())
            chooseRange(index);
    });
    // Choosing the entry that is shown already recomputes its dates too (a new day, a new week).
    connect(m_rangeCombo, &QComboBox::activated, this, &MainWindow::chooseRange);
    connect(m_compareCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_browse->setComparison(Comparison(std::max(0, index))); });
    // The fields report a typed date once it is complete, a calendar pick at once.
    connect(m_startEdit, &QDateEdit::dateChanged, this, &MainWindow::dateEdited);
    connect(m_endEdit, &QDateEdit::dateChanged, this, &MainWindow::dateEdited);
    connect(this, &MainWindow::reportImported, this, &MainWindow::fillReportRanges);
    connect(this, &MainWindow::reportImported, this, &MainWindow::showTreeRoot);
}

Status MainWindow::fillTree()
{
    auto tree = buildNavTree(*m_database, m_dbName);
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
    warnDates(m_browse->refresh(m_treeModel->tree().node(0).filter));
}

Status MainWindow::showNode(int node)
{
    if (node < 0 || node >= m_treeModel->tree().size() || !m_database)
        return Status::failure(u"No node of the tree is selected."_s);
    m_browse->setNode(m_treeModel->tree().node(node).filter);
    return Status::success();
}

const NodeFilter& MainWindow::currentNode() const
{
    return m_browse->node();
}

int MainWindow::shownNode() const
{
    return m_treeModel->tree().find(m_browse->node().key());
}

void MainWindow::showBrowseState()
{
    showChoices();
    if (!m_database)
        return;
    const Status s = showGrid();
    emit nodeStatisticsShown();
    if (!s)
        Dialogs::warn(this, s.error);
}

void MainWindow::showChoices()
{
    m_rangeCombo->setCurrentIndex(rangeIndex());
    m_compareCombo->setCurrentIndex(int(m_browse->comparison()));
    m_metricCombo->setCurrentIndex(m_browse->metric());
    m_groupCombo->setCurrentIndex(int(m_browse->grouping()));
    {
        // Dates the program writes are no edits of the user's.
        const QSignalBlocker blockStart(m_startEdit);
        const QSignalBlocker blockEnd(m_endEdit);
        m_startEdit->setDate(m_browse->days().first);
        m_endEdit->setDate(m_browse->days().last);
    }
    m_summaryLabel->setText(m_browse->node().pathText());
    const QModelIndex shown = viewIndexOf(shownNode());
    if (shown.isValid() && m_tree->currentIndex() != shown) {
        m_tree->setCurrentIndex(shown);
        m_tree->scrollTo(shown);
    }
}

Status MainWindow::showGrid()
{
    const BusyCursor busy;
    auto grid = m_browse->grid();
    if (grid)
        m_gridModel->setTable(std::move(grid.value().table));
    fitColumns(m_gridModel->grid());
    applyColumnWidths();
    m_statsView->dressGrid(grid ? grid.value().comparison : GridComparison(),
                           m_browse->otherPeriodCaption());
    return grid ? Status::success() : Status::failure(grid.error());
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

void MainWindow::dateEdited()
{
    m_browse->setDays({m_startEdit->date(), m_endEdit->date()});
}
