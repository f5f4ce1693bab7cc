#pragma once

#include "core/chart/ChartData.h"
#include "core/db/DatabaseFile.h"
#include "core/report/ReportInput.h"
#include "core/stats/StatGrid.h"
#include "gui/report/ExportDialog.h"

#include <QMainWindow>

#include <memory>

class BrowseState;
class ChartPane;
class HelpWindow;
class Preferences;
class PrintPreviewDialog;
class QAction;
class QSplitter;
class QToolBar;
class RecentMenu;
class ReportFile;
class StatsPane;
class TreePane;
struct ImportOutcome;
struct ImportResult;
struct ViewState;

// The main window: menus and tool bar over one action per command, the navigation tree, the
// date row and statistics grid beside it, the chart below, and the database it has open.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Opens startDatabase instead of the remembered database, which is then never read; when
    // startDatabase cannot be opened, the window says why and opens the remembered one.
    explicit MainWindow(const QString& startDatabase, QWidget* parent = nullptr);
    ~MainWindow() override;

    const QString& dbPath() const { return m_dbPath; }
    const QString& dbName() const { return m_dbName; }
    const QString& dataFolder() const { return m_dataFolder; }
    SQLite::Database* database() const { return m_database.get(); }
    Preferences& preferences() const { return *m_preferences; }

    // What is being looked at: the node, the range, the comparison, the chart's lists.
    BrowseState& browseState() const { return *m_browse; }
    // The node whose statistics the grid, the chart and the report show, and the grid.
    const NodeFilter& currentNode() const;
    StatGrid statGrid() const;
    // The chart as last drawn.
    const ChartData& chartData() const;
    // What a report written now shows: the node, range, grid, metric and chart as on screen.
    ReportInput reportInput() const;

    // Open Database and Import Report once the file is chosen: the same checks and messages.
    // Open gives false after a message.
    bool switchTo(const QString& path);
    void importReportFile(const QString& path);

    // The size a freshly opened window takes, and the least it can be made.
    QSize defaultSize() const;

    // What is shown now, as kept at exit for the next start on the same database.
    ViewState viewState() const;

    // Whether imports and Clean Database may write to the database shown; a read-only file, one
    // being checked for damage and one the check refused are shown read-only.
    bool isWritable() const { return m_writable; }

public slots:
    void newDatabase();
    void openDatabase();
    void cleanDatabase();
    void importReport();
    void exportReport();
    void printReport();
    // File > Export Grid as CSV...: the grid as shown, with the comparison when one is on.
    void exportGrid();
    // File > Export Grid as Excel...: the same grid as a workbook with numbers as numbers.
    void exportGridWorkbook();
    // File > Export as PDF...: the pages printing the report makes, written to a file.
    void exportPdf();
    void showOptions();
    void showAbout();
    // Help > User Guide (F1): the guide's contents in a window of its own, kept while shown.
    void showGuide();
    // Help > Keyboard Shortcuts.
    void showShortcuts();

    // Chooses a node (the tree's node index) as a click on it does; false for no such node.
    Status showNode(int node);
    // Opens one of File > Recent Databases; a file that is gone or unusable leaves the list.
    void openRecent(const QString& path);
    // Files dropped on the window: a database opens, then the reports are imported in turn.
    void openDropped(const QStringList& paths);

    // Sizes and places the window on a screen whose free area is available: the default size
    // where it fits, smaller where it does not, its least size never larger than the screen.
    void fitToScreen(const QRect& available);

signals:
    // A report import has ended; the tree is to be rebuilt and its root shown.
    void reportImported();
    // The grid has been filled for the current node and range.
    void nodeStatisticsShown();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The window's size for an area between tool bar and status bar given at 96 dots per inch.
    QSize outerSize(QSize client) const;
    void createActions();
    void createMenus();
    void createToolBar();
    void createCentralWidget();
    void orderTabs();
    void connectBrowser();
    void restoreSplitters();
    void saveSplitters() const;
    // At first start, height from the chart for ten rows of the grid, as far as it can spare.
    void makeRoomForGridRows();
    // Fits the window to m_fitArea with a frame of the given margins around it.
    void placeWithin(const QMargins& frame);
    // Size, position, maximised state, dividers and (at exit) the view, kept between runs.
    void restoreWindow();
    void saveWindow() const;
    // The file for a grid export, suggested as "<database> <first> to <last>.<suffix>".
    QString askGridFile(const QString& title, const QString& filter, const QString& suffix);
    // A failed export in a message box, a written one in the status bar.
    void reportGridSaved(const Status& saved, const QString& path);
    // The view of the open database, kept for when it opens again.
    void keepView() const;
    void connectWindowState();
    // The view kept for the database just opened, once per opening; false when there is none.
    bool restoreView();
    // The title, the recent list: what follows the database that has just opened.
    void databaseOpened();
    // "data.vtr (read-only) - Ventarel" while the database may not be written.
    void updateTitle();
    ImportOutcome importQuietly(const QString& path);

    // Opens dbPath (or the given, already checked connection) and resets the views. At
    // start-up a file that cannot be used gives way to the default database.
    void useDatabase(bool atStartUp, DatabasePtr opened = {});
    // Writable at once when Ventarel closed the file cleanly; otherwise shown read-only while it
    // is checked for damage, and for good when it cannot be written or the check refuses it.
    // True when the check is to run (checkForDamage).
    bool chooseAccess();
    void checkForDamage();
    void setWritable(bool writable, const QString& whyNot = {});
    // False, after saying why, while the database may not be written.
    bool mayWrite();
    void resetViews();
    void releaseDatabase();
    DatabasePtr openFallback();

    Status fillTree();
    void showTreeRoot();
    // Asks the days of an "All time" download; false when the user cancels the import.
    bool choosePeriod(const QString& path, ReportFile& reader);
    // "The dates of data.vtr could not be read" after a failure to read the table's days.
    void warnDates(const Status& s);

    // False when the file turned out not to parse: nothing changed.
    bool startImport(const QString& path, ReportFile& reader);
    // Asks the campaign and ad group of a CSV report without those columns; false when the
    // user cancels (nothing is imported then).
    bool nameMissingColumns(const QString& path, ReportFile& reader);
    ImportResult importUnderProgress(ReportFile& reader);
    void showImportResult(const QString& path, const ImportResult& r);
    OutputContext outputContext();
    void runOutput(ExportDialog::Mode mode);

    Preferences* m_preferences = nullptr;
    QString m_dataFolder;
    QString m_dbPath;
    QString m_dbName;
    BrowseState* m_browse = nullptr;
    PrintPreviewDialog* m_preview = nullptr; // one preview window for the whole run
    bool m_viewPending = true;               // the kept view is yet to be restored
    bool m_dividersKept = false;             // the dividers came from an earlier run
    bool m_shownOnce = false;
    QRect m_fitArea; // the screen's free area the first window was fitted to

    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_exportGridAction = nullptr;
    QAction* m_exportWorkbookAction = nullptr;
    QAction* m_exportPdfAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_cleanAction = nullptr;
    QAction* m_optionsAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_guideAction = nullptr;
    QAction* m_shortcutsAction = nullptr;
    HelpWindow* m_helpWindow = nullptr;
    RecentMenu* m_recentMenu = nullptr;

    QToolBar* m_toolBar = nullptr;
    QSplitter* m_chartSplitter = nullptr;   // browser above, chart below
    QSplitter* m_browserSplitter = nullptr; // tree left, date row and grid right
    TreePane* m_treePane = nullptr;
    StatsPane* m_statsPane = nullptr;
    ChartPane* m_chartPane = nullptr;

    bool m_writable = true;
    QString m_readOnlyReason; // why the database is shown read-only

    DatabasePtr m_database;
};

// The answer to an "All time" download whose days the user did not choose.
QString notImportedWithoutPeriod(const QString& path);
