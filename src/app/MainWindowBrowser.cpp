// The main window's campaign browser: the tree, the statistics grid and the date range.
#include "app/MainWindow.h"

#include "app/Preferences.h"

#include "browser/GridLayout.h"
#include "browser/NavTreeModel.h"
#include "browser/NodeStatistics.h"
#include "browser/StatGridModel.h"
#include "chart/Clock.h"
#include "chart/DateRange.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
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
    m_tree->setModel(m_treeModel);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (Status s = showNode(m_treeModel->nodeOf(current)); !s)
                    Dialogs::warn(this, s.error);
            });

    m_gridModel = new StatGridModel(this);
    m_statsView->setModel(m_gridModel);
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
    connect(m_startEdit, &QDateEdit::dateChanged, this, &MainWindow::dateEdited);
    connect(m_endEdit, &QDateEdit::dateChanged, this, &MainWindow::dateEdited);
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
    m_tree->expand(m_treeModel->indexOf(0));
    return Status::success();
}

void MainWindow::showTreeRoot()
{
    if (Status s = fillTree(); !s)
        Dialogs::warn(this, s.error);
    {
        // Selecting from code does not count as a click; the root is shown explicitly.
        const QSignalBlocker blocker(m_tree->selectionModel());
        m_tree->setCurrentIndex(m_treeModel->indexOf(0));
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
    StatGrid grid = m_gridModel->grid();
    const Status s = showNodeStatistics(grid, *m_database, filter, m_startEdit->date(),
                                        m_endEdit->date(), m_preferences->colorGrid());
    fitColumns(grid);
    m_gridModel->setGrid(std::move(grid));
    applyColumnWidths();
    m_currentNode = filter;
    emit nodeStatisticsShown();
    return s;
}

Status MainWindow::refreshSelectedNode()
{
    return showNode(m_treeModel->nodeOf(m_tree->currentIndex()));
}

void MainWindow::initGrid()
{
    StatGrid grid = m_gridModel->grid();
    GridLayout::initGrid(grid, m_preferences->colorGrid());
    m_gridModel->setGrid(std::move(grid));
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
    m_rangeCombo->setCurrentIndex(int(RangePreset::Custom));
    if (Status s = refreshSelectedNode(); !s)
        Dialogs::warn(this, s.error);
}
