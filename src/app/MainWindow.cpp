/*
 * Builds the program's main window and carries its commands from a menu choice through file
 * dialogs, checks and warnings to the open database. One connection, m_database, feeds everything
 * on screen, and whichever way a file is chosen it passes through useDatabase, which settles
 * access, checks and sums and hands the connection to m_browse. The grid and chart are drawn from
 * m_browse: lists change its state, its signals redraw the chart, and reports are gathered from
 * what the widgets show. Imports pass a row of checks before a job under a progress dialog writes
 * the lines. Actions must exist before the menus, tool bar and panes that use them, and the panes
 * before tab order and signal connections.
 */
#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/Folders.h"
#include "app/OptionsDialog.h"
#include "app/Preferences.h"
#include "app/RecentMenu.h"
#include "app/ReportNamesDialog.h"
#include "app/ReportNamesMemory.h"
#include "browser/BrowseState.h"
#include "browser/StatGridModel.h"
#include "browser/StatsView.h"
#include "chart/ChartMetric.h"
#include "chart/ChartOverlay.h"
#include "chart/ChartPoints.h"
#include "chart/Clock.h"
#include "chart/DateRange.h"
#include "chart/TrendChart.h"
#include "db/ImportLog.h"
#include "db/Rollups.h"
#include "db/Schema.h"
#include "import/ImportProgressDialog.h"
#include "import/PeriodText.h"
#include "import/ReportColumns.h"
#include "import/ReportFile.h"
#include "import/ReportNames.h"
#include "import/RowImporter.h"
#include "import/SumsBuildProgress.h"
#include "report/ExportDialog.h"
#include "report/PrintPreviewDialog.h"
#include "ui/DateEdit.h"
#include "ui/Dialogs.h"
#include "ui/ElidedLabel.h"

#include <SQLiteCpp/Database.h>

#include <QAction>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shared by the New and Open dialogs, so both offer the same kind of file.
const QString kDbFileFilter = u"Ventarel Data files (*.vtr)"_s;

// The window's proportions at 96 dots per inch, in pixels: the area between tool bar and
// status bar at first start and at its least; the tree beside the statistics, and the browser
// above the chart, as the designed window divides them.
constexpr QSize kDefaultClient{857, 645};
// Scaled by outerSize like the default size: at 120 dots per inch 725 x 320 becomes 906 x 400,
// plus the height of the bars.
constexpr QSize kMinimumClient{725, 320};
// These numbers serve twice in createCentralWidget: scaled, as the first sizes of the panes, and
// unscaled, as stretch factors when the window grows. The tree gets 216 of 844 parts, about a
// quarter of the width.
constexpr int kTreeShare = 216, kStatsShare = 628;
constexpr int kBrowserShare = 334, kChartShare = 304;
// The chart's lists keep a column of their own beside the chart.
constexpr int kChartListWidth = 137;

// Returns the pointer with its own type, so a new widget can be named and assigned in one
// expression. Qt finds objects by this name, in findChild and when a main window saves its tool
// bar state.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Compares the paths as text once both are made absolute, so a relative path matches its full
// spelling and neither file has to exist. Links are not followed: a file and a link to it count as
// different.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A control after its label, which names it for the keyboard (Alt and the marked letter).
void addLabelled(QBoxLayout* layout, const QString& text, QWidget* control)
{
    // The label has no parent yet; it gets one when the layout is installed on a widget, which
    // then owns and deletes it.
    auto* label = new QLabel(text);
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control);
}

} // namespace

// The order of the steps matters. createMenus, createToolBar and createStatsPane use actions made
// by createActions, orderTabs needs the finished panes, and outerSize needs the tool bar. The
// database comes last, since opening it fills the views and may show warnings over the window.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_preferences(new Preferences(this)), m_browse(new BrowseState(this))
{
    setObjectName(u"mainWindow"_s);
    setWindowTitle(u"Ventarel"_s);
    createActions();
    createMenus();
    createToolBar();
    createCentralWidget();
    orderTabs();
    connectBrowser();
    connectChart();
    connectWindowState();
    statusBar()->showMessage(u"Done."_s);

    // The minimum is set before the first resize, and resizeEvent holds the window to it from then
    // on.
    setMinimumSize(outerSize(kMinimumClient));
    resize(defaultSize());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Runs after the default size and the centring, so whatever it puts back takes precedence over
    // them.
    restoreWindow();

    m_dataFolder = Folders::initDataFolder();
    m_dbPath = m_preferences->lastDatabase();
    // A blank stored path, as on a first run, means the default database in the data folder, which
    // useDatabase creates if it is missing.
    if (m_dbPath.trimmed().isEmpty()) {
        m_dbName = u"Ventarel"_s;
        m_dbPath = Folders::defaultDbPath(m_dataFolder);
    } else {
        m_dbName = Folders::displayName(m_dbPath);
    }
    // True only says that no connection is open that would have to be released first.
    useDatabase(true);
}

MainWindow::~MainWindow()
{
    // A date being typed is read when its field loses the focus, which happens while the
    // window's children go; by then there is no window left to refresh.
    m_startEdit->blockSignals(true);
    m_endEdit->blockSignals(true);
    // After closeEvent the connection is already gone, and resetting an empty pointer does
    // nothing. Child objects such as m_browse are deleted later, by the base class, so they must
    // not use the connection while they go.
    releaseDatabase();
}

StatGrid MainWindow::statGrid() const
{
    return m_gridModel->grid();
}

QSize MainWindow::defaultSize() const
{
    return outerSize(kDefaultClient);
}

// Scales only the area between the bars; the bars' size hints are already in the screen's own
// pixels. At 120 dots per inch the scale is 1.25, so 857 x 645 becomes 1071 x 806 plus the three
// bar heights. Needs m_toolBar, so it cannot be called before createToolBar.
QSize MainWindow::outerSize(QSize client) const
{
    const double scale = logicalDpiX() / 96.0;
    const int bars = menuBar()->sizeHint().height() + m_toolBar->sizeHint().height() +
                     statusBar()->sizeHint().height();
    return {qRound(client.width() * scale), qRound(client.height() * scale) + bars};
}

void MainWindow::createActions()
{
    // Makes an action owned by the window, names it and ties it to a slot. An empty key sequence
    // leaves the command without a shortcut.
    auto action = [this](const QString& text, const QString& name, QKeySequence keys,
                         void (MainWindow::*slot)()) {
        auto* a = named(new QAction(text, this), name);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_newAction =
        action(u"&New Database"_s, u"newAction"_s, QKeySequence::New, &MainWindow::newDatabase);
    m_openAction =
        action(u"&Open Database"_s, u"openAction"_s, QKeySequence::Open, &MainWindow::openDatabase);
    m_printAction =
        action(u"&Print"_s, u"printAction"_s, QKeySequence::Print, &MainWindow::printReport);
    m_importAction = action(u"&Import Report"_s, u"importAction"_s, QKeySequence(u"Ctrl+I"_s),
                            &MainWindow::importReport);
    m_exportAction = action(u"&Export"_s, u"exportAction"_s, QKeySequence(u"Ctrl+E"_s),
                            &MainWindow::exportReport);
    m_exportGridAction = action(u"Export &Grid as CSV..."_s, u"exportGridAction"_s, QKeySequence(),
                                &MainWindow::exportGrid);
    // Made by hand because the helper takes only void members of MainWindow, while QWidget::close
    // returns a bool. Going through close means that Exit also runs closeEvent and so saves the
    // window.
    m_exitAction = named(new QAction(u"E&xit"_s, this), u"exitAction"_s);
    m_exitAction->setShortcut(QKeySequence(u"Ctrl+Q"_s));
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    m_cleanAction =
        action(u"&Clean Database"_s, u"cleanAction"_s, QKeySequence(), &MainWindow::cleanDatabase);
    m_optionsAction =
        action(u"&Options"_s, u"optionsAction"_s, QKeySequence(), &MainWindow::showOptions);
    m_aboutAction = action(u"About..."_s, u"aboutAction"_s, QKeySequence(), &MainWindow::showAbout);

    // The tool bar shows the three report commands with their own short captions.
    m_importAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_importAction->setIconText(u"Import  "_s);
    m_exportAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_exportAction->setIconText(u"Export  "_s);
    m_printAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_printAction->setIconText(u"Print    "_s);
}

// The menus hold the same QAction objects as the tool bar and the grid's context menu, so enabling
// or renaming one shows everywhere at once.
void MainWindow::createMenus()
{
    QMenu* file = named(menuBar()->addMenu(u"&File"_s), u"fileMenu"_s);
    file->addActions({m_newAction, m_openAction});
    m_recentMenu = new RecentMenu(*m_preferences, this);
    file->addMenu(m_recentMenu);
    file->addActions(
        {m_printAction, m_importAction, m_exportAction, m_exportGridAction, m_exitAction});
    QMenu* tools = named(menuBar()->addMenu(u"&Tools"_s), u"toolsMenu"_s);
    tools->addActions({m_cleanAction, m_optionsAction});
    QMenu* help = named(menuBar()->addMenu(u"&Help"_s), u"helpMenu"_s);
    help->addAction(m_aboutAction);
    // Menu entries show their text only; the icons belong to the tool bar.
    for (QAction* a : {m_importAction, m_exportAction, m_printAction})
        a->setIconVisibleInMenu(false);
}

void MainWindow::createToolBar()
{
    m_toolBar = named(addToolBar(u"Report"_s), u"toolBar"_s);
    // The bar stays along the top edge, where outerSize counts its height as part of the window's
    // height.
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->addActions({m_importAction, m_exportAction, m_printAction});
}

QWidget* MainWindow::createTreePane()
{
    auto* pane = named(new QGroupBox, u"treePane"_s);
    m_tree = named(new QTreeView, u"tree"_s);
    m_tree->setHeaderHidden(true);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(createTreeSearch());
    layout->addWidget(m_tree);
    return pane;
}

QWidget* MainWindow::createStatsPane()
{
    auto* pane = named(new QGroupBox, u"statsPane"_s);
    m_startEdit = named(new DateEdit, u"startEdit"_s);
    m_endEdit = named(new DateEdit, u"endEdit"_s);
    for (QDateEdit* d : {m_startEdit, m_endEdit})
        d->setCalendarPopup(true);
    m_rangeCombo = named(new QComboBox, u"rangeCombo"_s);
    // Entry i stands for RangePreset(i), so the list's index can be turned straight into a preset.
    // Inserting or sorting entries here would break that.
    for (int i = 0; i < kPresetCount; ++i)
        m_rangeCombo->addItem(presetCaption(RangePreset(i)));

    auto* dateRow = new QHBoxLayout;
    addLabelled(dateRow, u"Start Date:"_s, m_startEdit);
    dateRow->addSpacing(12);
    addLabelled(dateRow, u"End Date:"_s, m_endEdit);
    dateRow->addSpacing(12);
    addLabelled(dateRow, u"Date Range:"_s, m_rangeCombo);
    dateRow->addStretch();

    m_summaryLabel = named(new ElidedLabel(u"Campaign Summary"_s), u"summaryLabel"_s);
    m_statsView = named(new StatsView, u"statsView"_s);
    // Tab leaves the grid for the chart's lists instead of walking every cell.
    m_statsView->setTabKeyNavigation(false);
    // The same action as in the File menu, so both places run exportGrid.
    m_statsView->addContextActions({m_exportGridAction});

    m_periodNote = named(new QLabel, u"periodNote"_s);
    m_periodNote->setWordWrap(true);
    // A hidden label takes no room in the layout, which leaves the space to the grid until there
    // is something to note.
    m_periodNote->hide();

    auto* layout = new QVBoxLayout(pane);
    layout->addLayout(dateRow);
    layout->addLayout(createHeadingRow());
    layout->addWidget(m_statsView, 1);
    layout->addWidget(m_periodNote);
    return pane;
}

QWidget* MainWindow::createChartPane()
{
    auto* pane = named(new QGroupBox, u"chartPane"_s);
    m_chartView = named(new QChartView, u"chartView"_s);
    m_metricCombo = named(new QComboBox, u"metricCombo"_s);
    // The list's index goes unchanged to BrowseState::setMetric, so the order of these names
    // carries meaning.
    m_metricCombo->addItems(chartMetricNames());
    // The list is narrower than its longest name; its popup shows them whole.
    m_metricCombo->view()->setMinimumWidth(m_metricCombo->sizeHint().width());
    m_metricCombo->setMinimumContentsLength(1);
    m_groupCombo = named(new QComboBox, u"groupCombo"_s);
    // The index is cast to ChartGrouping in connectChart, so the entries must stay in the order of
    // that enumeration.
    m_groupCombo->addItems({u"Days"_s, u"Weeks"_s, u"Months"_s});

    auto* lists = new QVBoxLayout;
    addLabelled(lists, u"Shown Values (bar):"_s, m_metricCombo);
    lists->addSpacing(12);
    addLabelled(lists, u"Group by:"_s, m_groupCombo);
    lists->addStretch();
    auto* listColumn = new QWidget;
    listColumn->setLayout(lists);
    // Fixed, so widening the window gives all the extra width to the chart. At 120 dots per inch
    // 137 becomes 171 pixels.
    listColumn->setFixedWidth(qRound(kChartListWidth * logicalDpiX() / 96.0));

    m_chartNote = named(new QLabel, u"chartNote"_s);
    m_chartNote->setWordWrap(true);
    m_chartNote->hide();
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(m_chartView, 1);
    chartColumn->addWidget(m_chartNote);

    auto* layout = new QHBoxLayout(pane);
    layout->addLayout(chartColumn, 1);
    layout->addWidget(listColumn);
    return pane;
}

// Nests one splitter in the other: tree and statistics side by side, and that pair above the
// chart. Dragging the outer handle therefore resizes tree and statistics together.
void MainWindow::createCentralWidget()
{
    m_browserSplitter = named(new QSplitter(Qt::Horizontal), u"browserSplitter"_s);
    m_browserSplitter->addWidget(createTreePane());
    m_browserSplitter->addWidget(createStatsPane());
    m_browserSplitter->setStretchFactor(0, kTreeShare);
    m_browserSplitter->setStretchFactor(1, kStatsShare);
    // Without this a pane could be dragged shut until nothing of it was left to see.
    m_browserSplitter->setChildrenCollapsible(false);

    m_chartSplitter = named(new QSplitter(Qt::Vertical), u"chartSplitter"_s);
    m_chartSplitter->addWidget(m_browserSplitter);
    m_chartSplitter->addWidget(createChartPane());
    m_chartSplitter->setStretchFactor(0, kBrowserShare);
    m_chartSplitter->setStretchFactor(1, kChartShare);
    m_chartSplitter->setChildrenCollapsible(false);

    const double scale = logicalDpiX() / 96.0;
    // QSplitter shares out the space it really has in proportion to these sizes, so they need not
    // add up to its exact width or height.
    m_browserSplitter->setSizes({qRound(kTreeShare * scale), qRound(kStatsShare * scale)});
    m_chartSplitter->setSizes({qRound(kBrowserShare * scale), qRound(kChartShare * scale)});
    setCentralWidget(m_chartSplitter);
}

// Links each widget to the one after it: search field to tree, tree to start date, and so on down
// to the grouping list. All of them must already exist in this window, so this runs after
// createCentralWidget.
void MainWindow::orderTabs()
{
    QWidget* const order[] = {m_treeSearch,   m_tree,      m_startEdit,   m_endEdit,   m_rangeCombo,
                              m_compareCombo, m_statsView, m_metricCombo, m_groupCombo};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// An empty state means that nothing was stored for that splitter, which then keeps the proportions
// from createCentralWidget.
void MainWindow::restoreSplitters()
{
    const QByteArray browser = m_preferences->splitterState(Preferences::Splitter::Browser);
    const QByteArray chart = m_preferences->splitterState(Preferences::Splitter::Chart);
    if (!browser.isEmpty())
        m_browserSplitter->restoreState(browser);
    if (!chart.isEmpty())
        m_chartSplitter->restoreState(chart);
}

void MainWindow::saveSplitters() const
{
    m_preferences->setSplitterState(Preferences::Splitter::Browser, m_browserSplitter->saveState());
    m_preferences->setSplitterState(Preferences::Splitter::Chart, m_chartSplitter->saveState());
}

// Closes the connection and leaves m_database null until useDatabase sets it again. Pointers
// handed out earlier, such as the one in m_browse, are stale from here until resetViews replaces
// them.
void MainWindow::releaseDatabase()
{
    m_database.reset();
}

// Returns a usable connection even when the default file fails, so that useDatabase can go on
// without testing for null.
DatabasePtr MainWindow::openFallback()
{
    // Changed before the attempt, so the window names the default file from now on, even if the
    // data ends up in memory. Whether a connection has a file behind it is asked with fileOf, as
    // importUnderProgress does.
    m_dbName = u"Ventarel"_s;
    m_dbPath = Folders::defaultDbPath(m_dataFolder);
    auto r = openOrCreateDatabaseFile(m_dbPath, kBusyTimeoutMs, kNotOpened, OpenFor::Reading);
    if (r)
        return r.take();
    // Without even the default file the program still runs, on a database kept in memory.
    Dialogs::warn(
        this,
        r.error() +
            u"\n\nUntil you open another database, Ventarel keeps its data in memory only."_s);
    auto db = std::make_unique<SQLite::Database>(":memory:",
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A database in memory starts without any tables, so they must be made before the views query
    // it.
    createSchema(*db);
    return db;
}

// Makes m_database the connection for the current m_dbPath, or takes one already opened, then
// fills the views from it. The callers set m_dbPath and m_dbName first. With atStartUp true the
// caller vouches that nothing is open, which also covers newDatabase after it has released the
// file itself.
void MainWindow::useDatabase(bool atStartUp, DatabasePtr opened)
{
    if (!atStartUp)
        releaseDatabase();
    if (opened) {
        m_database = std::move(opened);
    } else {
        // Only the default file is created when it is missing. Any other path must exist, so a
        // moved or deleted file brings a warning and the default database rather than a new empty
        // file in its place.
        const bool isDefault = sameFile(m_dbPath, Folders::defaultDbPath(m_dataFolder));
        auto r = isDefault ? openOrCreateDatabaseFile(m_dbPath, kBusyTimeoutMs, kNotOpened,
                                                      OpenFor::Reading)
                           : openDatabaseFile(m_dbPath, kBusyTimeoutMs, OpenFor::Reading);
        if (r) {
            m_database = r.take();
        } else if (isDefault) {
            Dialogs::warn(this, r.error());
            m_database = openFallback();
        } else {
            Dialogs::warn(this, r.error() + u"\n\nVentarel opens its default database instead."_s);
            m_database = openFallback();
        }
    }
    // The access is settled before anything is shown or built, since the steps below depend on it.
    const bool checking = chooseAccess();
    // With its sums current, the file is shown read-only behind the check's progress window.
    const bool shownFirst = checking && Rollups::current(*m_database);
    if (shownFirst) {
        resetViews();
        databaseOpened();
    }
    if (checking)
        checkForDamage();
    // An older file, or one another program changed, gets its sums before anything reads them;
    // read-only, the statistics sum its lines instead.
    if (m_writable) {
        // Runs after the damage check, so sums are not built in a file before it has been looked
        // at. A failure only warns, and the database stays open.
        if (Status s = buildSumsWithProgress(this, *m_database); !s)
            Dialogs::warn(this, s.error);
    }
    // Otherwise the views are filled only now, once the sums they read have been brought up to
    // date.
    if (!shownFirst) {
        resetViews();
        databaseOpened();
    }
}

// The new connection goes to m_browse first, because the steps after it read through m_browse. The
// tree's root is shown only when restoreView finds no earlier view to put back.
void MainWindow::resetViews()
{
    m_browse->setDatabase(m_database.get());
    fillReportRanges();
    initGrid();
    if (!restoreView())
        showTreeRoot();
}

// Creates the file, then opens it through switchTo like any other. When the chosen path is the
// open file itself, each failing branch must reopen a database, as the connection has already been
// released by then.
void MainWindow::newDatabase()
{
    const QString chosen = Dialogs::saveFileName(
        this, u"Create a new database"_s, Folders::documentsFolder(), kDbFileFilter, u"vtr"_s);
    if (chosen.isEmpty())
        return;
    QString path = chosen.trimmed();
    // A name typed without an extension gets one: "sales" becomes "sales.vtr", while "sales.old"
    // is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".vtr"_s;

    // The open file is closed before it is replaced, and reopened if that fails.
    const bool replacesOpenFile = sameFile(path, m_dbPath);
    if (replacesOpenFile)
        releaseDatabase();
    if (Status s = createDatabaseFile(path); !s) {
        Dialogs::warn(this, s.error);
        if (replacesOpenFile)
            useDatabase(true);
        return;
    }
    // switchTo has already reported the file as opened; this message replaces that one.
    if (switchTo(path))
        statusBar()->showMessage(u"Created %1."_s.arg(QFileInfo(path).fileName()));
    else if (replacesOpenFile)
        useDatabase(true);
}

void MainWindow::openDatabase()
{
    const QString chosen =
        Dialogs::openFileName(this, u"Open database"_s, Folders::documentsFolder(), kDbFileFilter);
    const QString path = chosen.trimmed();
    if (!path.isEmpty())
        switchTo(path);
}

// Opens the new file before letting go of the old one, so a file that is refused leaves the
// current database, its views and the stored path untouched.
bool MainWindow::switchTo(const QString& path)
{
    // Checked for damage, when it needs it, once it is shown.
    auto opened = openDatabaseFile(path, kBusyTimeoutMs, OpenFor::Reading);
    if (!opened) {
        Dialogs::warn(this, opened.error());
        return false;
    }
    // Stored only after the file has opened, so a refused file is not tried again at the next
    // start.
    m_preferences->setLastDatabase(path);
    m_dbName = Folders::displayName(path);
    m_dbPath = path;
    // Hands over the connection opened above, so the file is not opened a second time; the
    // previous connection is released inside.
    useDatabase(false, opened.take());
    // Whichever way the file was chosen (the menu, the command line, a drop).
    statusBar()->showMessage(u"Opened %1."_s.arg(QFileInfo(path).fileName()));
    return true;
}

void MainWindow::cleanDatabase()
{
    const auto answer =
        Dialogs::message(this, Dialogs::Icon::Critical, u"Delete all the data"_s,
                         u"Are you sure you want to erase all of the database contents?"_s,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    // No is the default button, so a stray Enter erases nothing. mayWrite is asked only after a
    // Yes, because the condition stops at the first part that holds.
    if (answer != QMessageBox::Yes || !mayWrite())
        return;
    // The leading :: picks the free function; without it the name would mean this method.
    if (Status s = ::cleanDatabase(*m_database); !s) {
        Dialogs::warn(this, s.error);
        return;
    }
    // Tree, grid and chart still show the erased lines until they are filled again.
    resetViews();
    statusBar()->showMessage(u"Erased every line of %1."_s.arg(QFileInfo(m_dbPath).fileName()));
}

void MainWindow::showOptions()
{
    OptionsDialog dialog(*m_preferences, this);
    dialog.exec();
}

void MainWindow::showAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::importReport()
{
    const QString path =
        Dialogs::openFileName(this, u"Import a Google Report XML file"_s,
                              Folders::documentsFolder(), u"Reports (*.xml *.csv)"_s);
    if (!path.isEmpty())
        importReportFile(path);
}

// Each step can end the import before a line is stored: write access, opening the file, names for
// missing columns, then the period. The questions come before the progress window, so the job
// itself never has to ask the user anything.
void MainWindow::importReportFile(const QString& path)
{
    if (!mayWrite())
        return;
    ReportFile reader(path);
    if (Status s = reader.open(); !s) {
        Dialogs::warn(this, s.error);
        return;
    }
    if (!nameMissingColumns(path, reader))
        return;
    if (!choosePeriod(path, reader)) {
        statusBar()->showMessage(notImportedWithoutPeriod(path));
        return;
    }
    // Listeners are told unless the file could not be parsed, so they may also hear of an import
    // that stored nothing.
    if (startImport(path, reader))
        emit reportImported();
}

// Asks only when the report lacks a campaign or ad group column. The names given then become the
// reader's defaults. False means that the user cancelled, and the import ends without a message.
bool MainWindow::nameMissingColumns(const QString& path, ReportFile& reader)
{
    if (!reader.lacksCampaign() && !reader.lacksAdgroup())
        return true;
    const QString fileName = QFileInfo(path).fileName();
    // A list that cannot be read leaves the user to type the name.
    const auto listed = [](const Result<QStringList>& r) { return r ? r.value() : QStringList(); };
    // The dialog calls this for a campaign when it needs that campaign's ad groups, so they are
    // not all read in advance. It uses m_database, which must stay open while the dialog runs.
    const auto adgroupsOf = [this, listed](const QString& campaign) {
        return listed(adgroupNames(*m_database, campaign));
    };
    const QStringList campaigns = listed(campaignNames(*m_database));
    ReportNamesDialog dialog(fileName, reader.lacksCampaign(), reader.lacksAdgroup(), campaigns,
                             adgroupsOf, ReportNamesMemory::recall(fileName), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    reader.setDefaults(dialog.names());
    // Kept under the file name without its folder, the same key as for recall above, so a report
    // of the same name in another folder is offered these names too.
    ReportNamesMemory::remember(fileName, dialog.names());
    return true;
}

bool MainWindow::startImport(const QString& path, ReportFile& reader)
{
    if (!reader.hasRequired()) {
        Dialogs::warn(this, missingColumnsMessage(), u"Error"_s);
        // Returns true although nothing was stored, because false is kept for a file that could
        // not be parsed.
        return true;
    }
    const ImportResult r = importUnderProgress(reader);
    showImportResult(path, r);
    return !r.unreadable;
}

// Runs the import as a job of the progress dialog and returns its counts and errors. A database
// with a file is written through a second connection, opened inside the job, while the window
// keeps its own.
ImportResult MainWindow::importUnderProgress(ReportFile& reader)
{
    // The worker writes through a connection of its own; a database kept in memory (or one that
    // cannot be opened twice) has only the one, which the window leaves alone meanwhile.
    const QString file = fileOf(*m_database);
    ImportResult r;
    QString refused; // why the worker's own open refused the file
    ImportProgressDialog progress(this);
    if (reader.format() == ReportFormat::Csv)
        progress.setLabelText(u"Please wait while the CSV file is importing..."_s);
    progress.setRange(0, reader.progressTotal());
    progress.setFinishingText(u"Storing the lines and their sums in the database..."_s);
    // The job fills r and refused through references to locals, so it must have ended before this
    // method returns. It only notes a refusal; messages and changes to the window wait until exec
    // is over.
    progress.setJob([&](const std::function<void(int64_t)>& advanceTo) {
        if (file.isEmpty()) {
            r = reader.importRows(*m_database, advanceTo);
            return;
        }
        // Opened for writing: a file changed since it was checked is checked again first.
        auto own = openDatabaseFile(file, kBusyTimeoutMs, OpenFor::Writing, kNothingImported);
        if (own)
            r = reader.importRows(*own.value(), advanceTo);
        else
            refused = own.error();
    });
    progress.exec();
    // Changed since it was checked, and now refused: nothing more is written to it.
    if (!refused.isEmpty()) {
        // Passed on as the import's error, so showImportResult reports it like any other failure.
        r.error = refused;
        setWritable(false, refused);
    }
    return r;
}

// An error that still left the file readable does not end the report: the counts follow, since
// some lines may have been stored. With 12 lines stored, 3 known and 2 refused the status bar
// reads "Imported may.csv: 12 lines stored, 3 already stored, 2 refused."
void MainWindow::showImportResult(const QString& path, const ImportResult& r)
{
    if (!r.ok())
        Dialogs::warn(this, r.error);
    if (r.unreadable)
        return; // as a file that fails to parse at once: nothing else to say
    if (r.refused > 0)
        Dialogs::warn(this, refusalSummary(r, path));
    // Only exactly one takes the singular; none gives "0 lines".
    const QString lines = r.stored == 1 ? u"line"_s : u"lines"_s;
    QString text = u"Imported %1: %2 %3 stored, %4 already stored"_s.arg(QFileInfo(path).fileName())
                       .arg(r.stored)
                       .arg(lines)
                       .arg(r.alreadyStored);
    if (r.summed > 0)
        text += u", %1 added to a line of the same report"_s.arg(r.summed);
    if (r.refused > 0)
        text += u", %1 refused"_s.arg(r.refused);
    if (!r.currency.isEmpty())
        text += u", in %1"_s.arg(r.currency);
    if (r.period)
        text += u", as a report without days (%1)"_s.arg(periodText(*r.period));
    statusBar()->showMessage(text + u'.');
    // Asks about the whole database, not just this file, since the currencies may differ between
    // one import and an earlier one.
    if (const QString mixed = mixedCurrencyWarning(*m_database); !mixed.isEmpty())
        Dialogs::warn(this, mixed);
}

// Gathers the report from the widgets as they stand, so it matches the screen, including sorting
// and the note under the chart. The comparison is filled only while another period is chosen.
ReportInput MainWindow::reportInput() const
{
    ReportInput in = m_browse->reportBase();
    in.grid = m_statsView->shownGrid(); // in the order the user sorted it
    in.chart = m_chartView->grab().toImage(); // straight from the widget, never the clipboard
    in.chartNote = m_chartNote->text();
    in.footerUrl = m_preferences->footerAddress();
    if (m_browse->otherPeriod())
        in.comparison = m_statsView->comparison();
    return in;
}

OutputContext MainWindow::outputContext()
{
    // Made at first use and then kept; being a child of the window, it is deleted with it.
    if (!m_preview)
        m_preview = new PrintPreviewDialog(this);
    OutputContext c;
    // A function rather than a finished input, so the grid and chart are read when the output asks
    // for them. It captures the window, which must outlive the context.
    c.input = [this] { return reportInput(); };
    // Read again for each dialog, so a change made in the options applies to the next export or
    // print.
    c.colorExport = m_preferences->colorExport();
    c.colorPrint = m_preferences->colorPrint();
    c.dataFolder = m_dataFolder;
    c.documentsFolder = Folders::documentsFolder();
    c.preview = m_preview;
    c.comparing = m_browse->otherPeriod().has_value();
    return c;
}

void MainWindow::runOutput(ExportDialog::Mode mode)
{
    ExportDialog dialog(mode, outputContext(), this);
    dialog.exec();
}

void MainWindow::exportReport()
{
    runOutput(ExportDialog::Mode::Export);
}

void MainWindow::printReport()
{
    runOutput(ExportDialog::Mode::Print);
}

// The lists do not draw anything themselves. They change m_browse, and its chartChanged signal
// brings the redraw, so a change made elsewhere in m_browse reaches the chart and the lists by the
// same path.
void MainWindow::connectChart()
{
    connect(m_metricCombo, &QComboBox::currentIndexChanged, m_browse, &BrowseState::setMetric);
    // A list without a selection reports -1, which is raised to 0 and so means days.
    connect(m_groupCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_browse->setGrouping(ChartGrouping(std::max(0, index))); });
    connect(m_browse, &BrowseState::chartChanged, this, [this] {
        showChoices();
        drawChart();
    });
    // Slots run in the order they were connected, so the chart is drawn before the period notes
    // are shown.
    connect(this, &MainWindow::nodeStatisticsShown, this, &MainWindow::drawChart);
    connect(this, &MainWindow::nodeStatisticsShown, this, &MainWindow::showPeriodNotes);
}

// Takes the bars for the current node, range, metric and grouping from m_browse and keeps them in
// m_chartData. Without a connection it leaves the chart as it is.
void MainWindow::drawChart()
{
    if (!m_database)
        return;
    auto r = m_browse->chart();
    if (!r) {
        // An empty chart rather than the last node's bars under the new selection.
        m_chartData = ChartData{};
        m_chartData.metric = m_browse->metricName();
        // Shown before the warning, so the emptied chart is already in place while the message
        // waits for an answer.
        showChart(m_chartData, {}, {});
        Dialogs::warn(this,
                      u"The chart could not be drawn from %1:\n%2"_s.arg(m_dbPath, r.error()));
        return;
    }
    m_chartData = r.value().data;
    showChart(m_chartData, r.value().otherBars, r.value().otherCaption);
    // A failure in the other period alone does not cost the user the main bars, which have been
    // drawn by now.
    if (!r.value().otherError.isEmpty())
        Dialogs::warn(this, u"The other period could not be charted from %1:\n%2"_s.arg(
                                m_dbPath, r.value().otherError));
}

void MainWindow::showChart(const ChartData& data,
                           const std::vector<std::optional<ChartBar>>& otherBars,
                           const QString& otherCaption)
{
    TrendChart::show(m_chartView, data, TrendChart::OtherPeriod{otherCaption, otherBars});
}

// expandedTo takes the larger value of each side: with a minimum of 750 x 420, a window of 700 x
// 900 goes back to 750 x 900. The correction waits for the event loop, so it does not resize from
// within the resize being handled.
void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A window manager that ignores the size hints can still make the window smaller.
    if (!isMinimized() && size() != size().expandedTo(minimumSize()))
        QTimer::singleShot(0, this, [this] { resize(size().expandedTo(minimumSize())); });
}

bool MainWindow::event(QEvent* event)
{
    // The commands carry no status tips: passing over a menu leaves the last message standing
    // instead of wiping it with an empty tip.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty())
        return true;
    return QMainWindow::event(event);
}

// Also reached from the Exit command. The window's state is saved while the widgets and the
// connection still exist, and only then is the database closed.
void MainWindow::closeEvent(QCloseEvent* event)
{
    saveWindow();
    releaseDatabase();
    event->accept();
}
