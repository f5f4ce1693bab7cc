// The main window's campaign browser: the panes over the browsing state, and the tree rebuilt
// for each database and import.
#include "gui/app/MainWindow.h"

#include "core/stats/BrowseState.h"
#include "core/stats/NavTree.h"
#include "gui/app/ChartPane.h"
#include "gui/app/StatsPane.h"
#include "gui/app/TreePane.h"
#include "gui/ui/Dialogs.h"

using namespace Qt::StringLiterals;

// Qt calls directly connected slots in the order they were connected, so on reportImported the
// report ranges are filled before showTreeRoot rebuilds the tree and refreshes the browsing state.
void MainWindow::connectBrowser()
{
    connect(m_statsPane, &StatsPane::gridShown, this, &MainWindow::nodeStatisticsShown);
    connect(this, &MainWindow::reportImported, m_statsPane, &StatsPane::fillReportRanges);
    connect(this, &MainWindow::reportImported, this, &MainWindow::showTreeRoot);
}

Status MainWindow::fillTree()
{
    return m_treePane->fillTree(*m_database, m_dbName);
}

void MainWindow::showTreeRoot()
{
    // A failed fill is reported but does not stop the refresh below.
    if (Status s = fillTree(); !s)
        Dialogs::warn(this, s.error);
    // The filter comes from node 0 of the tree just filled, so fillTree has to run first.
    warnDates(m_browse->refresh(m_treePane->tree().node(0).filter));
}

// Takes a success as well and then does nothing, so a refresh's status can be passed straight in.
void MainWindow::warnDates(const Status& s)
{
    if (!s)
        Dialogs::warn(this, unreadDatesMessage(m_dbPath, s.error));
}

Status MainWindow::showNode(int node)
{
    return m_treePane->chooseNode(node);
}

const NodeFilter& MainWindow::currentNode() const
{
    return m_browse->node();
}

StatGrid MainWindow::statGrid() const
{
    return m_statsPane->grid();
}

const ChartData& MainWindow::chartData() const
{
    return m_chartPane->chartData();
}
