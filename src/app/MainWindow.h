#pragma once

#include "browser/GridLayout.h"
#include "browser/StatGrid.h"
#include "chart/ChartData.h"
#include "db/DatabaseFile.h"
#include "report/ExportDialog.h"
#include "report/ReportInput.h"
#include "stats/NodeFilter.h"

#include <QMainWindow>

#include <memory>

class NavTreeModel;
class Preferences;
class PrintPreviewDialog;
class QAction;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QSplitter;
class QTableView;
class QToolBar;
class QTreeView;
class ReportReader;
class StatGridModel;
struct ImportResult;


// The main window: menus and tool bar over one action per command, the navigation tree, the
// date row and statistics grid beside it, the chart below, and the database it has open.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    const QString& dbPath() const { return m_dbPath; }
    const QString& dbName() const { return m_dbName; }
    const QString& dataFolder() const { return m_dataFolder; }
    SQLite::Database* database() const { return m_database.get(); }
    Preferences& preferences() const { return *m_preferences; }

    // The node whose statistics the grid, the chart and the report show, and the grid.
    const NodeFilter& currentNode() const { return m_currentNode; }
    const StatGrid& statGrid() const;
    // The chart as last drawn.
    const ChartData& chartData() const { return m_chartData; }
    // What a report written now shows: the node, range, grid, metric and chart as on screen.
    ReportInput reportInput() const;

    // Open Database and Import Report once the file is chosen: the same checks and messages.
    // Open gives false after a message.
    bool switchTo(const QString& path);
    void importReportFile(const QString& path);

    // The size a freshly opened window takes, and the least it can be made.
    QSize defaultSize() const;

public slots:
    void newDatabase();
    void openDatabase();
    void cleanDatabase();
    void importReport();
    void exportReport();
    void printReport();
    void showOptions();
    void showAbout();

    // Shows the statistics of a node (the tree's node index) for the dates shown.
    Status showNode(int node);
    // The range list's choice: its preset's dates, then the node's statistics again.
    void applyDateRange();
    void drawChart();

signals:
    // A report import has ended; the tree is to be rebuilt and its root shown.
    void reportImported();
    // The grid has been filled for the current node and range; the chart follows it.
    void nodeStatisticsShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window's size for an area between tool bar and status bar given at 96 dots per inch.
    QSize outerSize(QSize client) const;
    void createActions();
    void createMenus();
    void createToolBar();
    QWidget* createTreePane();
    QWidget* createStatsPane();
    QWidget* createChartPane();
    void createCentralWidget();
    void orderTabs();
    void connectBrowser();
    void connectChart();
    void restoreSplitters();
    void saveSplitters() const;

    // Opens dbPath (or the given, already checked connection) and resets the views. At
    // start-up a file that cannot be used gives way to the default database.
    void useDatabase(bool atStartUp, DatabasePtr opened = {});
    void resetViews();
    void releaseDatabase();
    DatabasePtr openFallback();

    Status fillTree();
    void showTreeRoot();
    Status refreshSelectedNode();
    void initGrid();
    void fitColumns(const StatGrid& grid);
    void applyColumnWidths();
    void applyPreset(int index);
    void dateEdited();
    bool applyAllRange();
    void metricChosen();
    void groupingChosen();

    // False when the file turned out not to parse: nothing changed.
    bool startImport(const QString& path, ReportReader& reader);
    ImportResult importUnderProgress(ReportReader& reader);
    void showImportResult(const QString& path, const ImportResult& r);
    OutputContext outputContext();
    void runOutput(ExportDialog::Mode mode);

    Preferences* m_preferences = nullptr;
    QString m_dataFolder;
    QString m_dbPath;
    QString m_dbName;
    NodeFilter m_currentNode;
    GridLayout::ColumnWidths m_columnWidths = GridLayout::initialWidths();
    ChartData m_chartData;
    PrintPreviewDialog* m_preview = nullptr; // one preview window for the whole run
    NavTreeModel* m_treeModel = nullptr;
    StatGridModel* m_gridModel = nullptr;
    bool m_rangeJustChanged = false; // the range list's index changed in this event

    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_cleanAction = nullptr;
    QAction* m_optionsAction = nullptr;
    QAction* m_aboutAction = nullptr;

    QToolBar* m_toolBar = nullptr;
    QSplitter* m_chartSplitter = nullptr;   // browser above, chart below
    QSplitter* m_browserSplitter = nullptr; // tree left, date row and grid right
    QTreeView* m_tree = nullptr;
    QDateEdit* m_startEdit = nullptr;
    QDateEdit* m_endEdit = nullptr;
    QComboBox* m_rangeCombo = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QTableView* m_statsView = nullptr;
    QChartView* m_chartView = nullptr;
    QComboBox* m_metricCombo = nullptr;
    QComboBox* m_groupCombo = nullptr;

    DatabasePtr m_database;
};
