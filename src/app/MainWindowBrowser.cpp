// The main window's campaign browser: the tree, the statistics grid and the date range.
#include "app/MainWindow.h"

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

void frmMain::buildBrowser()
{
    m_treeModel = new NavTreeModel(this);
    m_treeModel->setNodeIcon(style()->standardIcon(QStyle::SP_DirIcon));
    ui.treeList->setModel(m_treeModel);
    connect(ui.treeList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (Status s = treeList_NodeClick(m_treeModel->nodeOf(current)); !s)
                    Dialogs::warn(this, s.error);
            });

    m_gridModel = new StatGridModel(&m_grid, this);
    ui.flxStat->setModel(m_gridModel);
    ui.flxStat->verticalHeader()->hide();
    // Rows as tall as a line of text, as in a plain grid, rather than the view's roomy default.
    ui.flxStat->verticalHeader()->setDefaultSectionSize(ui.flxStat->fontMetrics().height() + 6);
    ui.flxStat->horizontalHeader()->setMinimumSectionSize(0);
    ui.flxStat->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(ui.cboRange, &QComboBox::currentIndexChanged, this, [this] {
        m_rangeJustChanged = true;
        cboRange_Click();
        // Reset once the user's choice that changed the index has been delivered below.
        QTimer::singleShot(0, this, [this] { m_rangeJustChanged = false; });
    });
    // Choosing the entry that is shown already recomputes its dates too (a new day, a new week).
    connect(ui.cboRange, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_rangeJustChanged, false))
            cboRange_Click();
    });
    connect(ui.dtpStart, &QDateEdit::dateChanged, this, &frmMain::dtpStart_Change);
    connect(ui.dtpEnd, &QDateEdit::dateChanged, this, &frmMain::dtpEnd_Change);
    connect(this, &frmMain::reportImported, this, &frmMain::showTreeRoot);
}

Status frmMain::fillTree()
{
    auto tree = buildNavTree(*m_conn, m_dbName);
    if (!tree) {
        m_treeModel->setTree(NavTree(m_dbName));
        return Status::failure(tree.error());
    }
    m_treeModel->setTree(tree.take());
    ui.treeList->expand(m_treeModel->indexOf(0));
    return Status::success();
}

void frmMain::showTreeRoot()
{
    if (Status s = fillTree(); !s)
        Dialogs::warn(this, s.error);
    {
        // Selecting from code does not count as a click; the root is shown explicitly.
        const QSignalBlocker blocker(ui.treeList->selectionModel());
        ui.treeList->setCurrentIndex(m_treeModel->indexOf(0));
    }
    if (Status s = treeList_NodeClick(0); !s)
        Dialogs::warn(this, s.error);
}

Status frmMain::treeList_NodeClick(int node)
{
    if (node < 0 || node >= m_treeModel->tree().size() || !m_conn)
        return Status::failure(u"No node of the tree is selected."_s);
    const BusyCursor busy;
    const NodeFilter& filter = m_treeModel->tree().node(node).filter;
    ui.lblSum->setText(filter.pathText());
    const Status s = showNodeStatistics(m_grid, *m_conn, filter, ui.dtpStart->date(),
                                        ui.dtpEnd->date(), colorGrid);
    m_gridModel->refresh();
    fitColumns(-1);
    m_currentNode = filter;
    emit nodeStatisticsShown();
    return s;
}

Status frmMain::refreshSelectedNode()
{
    return treeList_NodeClick(m_treeModel->nodeOf(ui.treeList->currentIndex()));
}

void frmMain::initGrid()
{
    GridLayout::initGrid(m_grid, colorGrid);
    m_gridModel->refresh();
    applyColumnWidths();
}

void frmMain::initSummary()
{
    GridLayout::initSummary(m_grid);
    m_gridModel->refresh();
}

void frmMain::fitColumns(int column)
{
    const QFontMetricsF metrics(font());
    const double dpi = logicalDpiX();
    GridLayout::fitColumns(m_grid, column, [&](const QString& text) {
        return metrics.horizontalAdvance(text) * 1440 / dpi;
    });
    applyColumnWidths();
}

void frmMain::applyColumnWidths()
{
    const double dpi = logicalDpiX();
    for (int c = 0; c < m_grid.cols(); ++c) {
        const double twips = m_grid.colWidth(c);
        ui.flxStat->setColumnHidden(c, twips < 1);
        if (twips >= 1)
            ui.flxStat->setColumnWidth(c, qRound(twips * dpi / 1440));
    }
}

void frmMain::applyPreset(int index)
{
    const auto range = presetRange(RangePreset(index), Clock::now());
    if (!range)
        return;
    // Dates the program writes are no edits of the user's.
    const QSignalBlocker blockEnd(ui.dtpEnd);
    const QSignalBlocker blockStart(ui.dtpStart);
    ui.dtpEnd->setDate(range->end.date());
    ui.dtpStart->setDate(range->start.date());
}

void frmMain::cboRange_Click()
{
    applyPreset(ui.cboRange->currentIndex());
    // A refresh started by the range list never reports an error.
    (void)refreshSelectedNode();
}

void frmMain::dtpStart_Change()
{
    ui.cboRange->setCurrentIndex(int(RangePreset::Custom));
    if (Status s = refreshSelectedNode(); !s)
        Dialogs::warn(this, s.error);
}

void frmMain::dtpEnd_Change()
{
    dtpStart_Change();
}
