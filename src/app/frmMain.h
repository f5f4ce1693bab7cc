#pragma once

#include "browser/NodeFilter.h"
#include "browser/StatGrid.h"
#include "chart/ChartData.h"
#include "db/DatabaseFile.h"
#include "report/ReportInput.h"

#include <QMainWindow>

#include <memory>

class NavTreeModel;
class QAction;
class QChartView;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTableView;
class QToolBar;
class QTreeView;
class frmOptions;
class frmPrev;
struct OutputContext;
class StatGridModel;

namespace pugi {
class xml_document;
}
struct ImportResult;
class ReportFile;
namespace SQLite {
class Statement;
}

// Ends the program's wait loop once the main window has closed.
extern bool quitApp;

// The main window: menus, tool bar, the three frames and the database it has open.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Opens dbPath (or the given, already checked connection) and resets the views. At
    // start-up a file that cannot be used gives way to the default database.
    void initApp(bool first, DatabasePtr opened = {});
    void loadDefaults();

    const QString& dbPath() const { return m_dbPath; }
    const QString& dbName() const { return m_dbName; }
    const QString& dataFolder() const { return m_dataFolder; }
    SQLite::Database* conn() const { return m_conn.get(); }

    // The node whose statistics the grid, the chart and the report show, and the grid.
    const NodeFilter& currentNode() const { return m_currentNode; }
    const StatGrid& statGrid() const { return m_grid; }
    // The chart as last drawn.
    const ChartData& chartData() const { return m_chartData; }

    // The colour-coding switches, loaded at start-up and changed by the options dialog.
    bool colorGrid = false;
    bool colorExport = false;
    bool colorPrint = false;
    // What a report written now shows: the node, range, grid, metric and chart as on screen.
    ReportInput reportInput() const;

    struct Controls
    {
        QToolBar* Toolbar1 = nullptr;
        QStatusBar* sbMain = nullptr;
        QGroupBox* Frame1 = nullptr;
        QGroupBox* Frame2 = nullptr;
        QGroupBox* Frame3 = nullptr;
        QTreeView* treeList = nullptr;
        QLabel* lblStart = nullptr;
        QDateEdit* dtpStart = nullptr;
        QLabel* lblEnd = nullptr;
        QDateEdit* dtpEnd = nullptr;
        QLabel* lblRange = nullptr;
        QComboBox* cboRange = nullptr;
        QLabel* lblSum = nullptr;
        QTableView* flxStat = nullptr;
        QChartView* mscMain = nullptr;
        QLabel* picChart = nullptr;
        QLabel* lblLeft = nullptr;
        QComboBox* cboLeft = nullptr;
        QLabel* lblGroup = nullptr;
        QComboBox* cboGroup = nullptr;
        QAction* mnuNew = nullptr;
        QAction* mnuOpen = nullptr;
        QAction* mnuPRint = nullptr;
        QAction* mnuImport = nullptr;
        QAction* mnuExport = nullptr;
        QAction* mnuExit = nullptr;
        QAction* mnuClean = nullptr;
        QAction* mnuOptions = nullptr;
        QAction* mnuAbout = nullptr;
    } ui;

public slots:
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuClean_Click();
    void mnuOptions_Click();
    void mnuAbout_Click();
    void impRep();
    void expRep();
    void prnRep();
    void toolbarButtonClick(const QString& key);
    void drawChart();
    void cboLeft_Click();
    void cboGroup_Click();

    // The navigation tree and the statistics of a node (the tree's node index).
    Status fillTree();
    Status treeList_NodeClick(int node);
    void initGrid();
    void initSummary();
    void fitColumns(int column);

    // The date range: the list's choice and the pickers' edits.
    void cboRange_Click();
    void dtpStart_Change();
    void dtpEnd_Change();

signals:
    // A report import has ended; the tree is to be rebuilt and its root shown.
    void reportImported();
    // The grid has been filled for the current node and range; the chart follows it.
    void nodeStatisticsShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildFrames();
    void applyLayout();
    void connectChart();
    bool applyAllRange();
    void releaseObjects();
    // Opens a checked database as the current one and remembers it; false after a message.
    bool switchTo(const QString& path);
    DatabasePtr openFallback();
    OutputContext outputContext();
    void buildBrowser();
    void applyPreset(int index);
    void showTreeRoot();
    Status refreshSelectedNode();
    void applyColumnWidths();
    // False when the file turned out not to parse: nothing changed.
    bool startImport(const QString& path, ReportFile& reader);
    ImportResult importUnderWait(ReportFile& reader);
    void showImportResult(const QString& path, const ImportResult& r);

    // Created hidden at start-up so the switches are loaded; shown by the first use.
    frmOptions* m_options = nullptr;
    QString m_dataFolder;
    QString m_dbPath;
    QString m_dbName;
    NodeFilter m_currentNode;
    StatGrid m_grid;
    frmPrev* m_preview = nullptr; // one preview window for the whole run
    NavTreeModel* m_treeModel = nullptr;
    bool m_rangeJustChanged = false; // the range list's index changed in this event
    StatGridModel* m_gridModel = nullptr;
    ChartData m_chartData;

    // Released in this order: rs, conn, xmlDoc.
    std::unique_ptr<SQLite::Statement> m_rs;
    DatabasePtr m_conn;
    std::unique_ptr<pugi::xml_document> m_xmlDoc;
};
