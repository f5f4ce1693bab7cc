/*
 * Runs the main window: one action per command serves the menus and tool bar, and one open
 * connection feeds the tree, grid and chart through a shared browse state. Choosing a file leads
 * to switchTo, after which useDatabase installs the connection, settles whether it may be written,
 * brings the sums up to date and resets the views. An import passes the write check and the
 * questions about missing names and days, then runs as a job behind a progress dialog before its
 * result is told. The browse state has to let go of the connection before it is destroyed.
 */
#include "gui/app/MainWindow.h"

#include "core/chart/Clock.h"
#include "core/db/ImportLog.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/import/ImportBatch.h"
#include "core/import/PeriodText.h"
#include "core/import/ReportColumns.h"
#include "core/import/ReportFile.h"
#include "core/import/ReportNames.h"
#include "core/import/RowImporter.h"
#include "core/settings/Folders.h"
#include "core/settings/Preferences.h"
#include "core/settings/ReportNamesMemory.h"
#include "core/stats/BrowseState.h"
#include "gui/app/AboutDialog.h"
#include "gui/app/ChartPane.h"
#include "gui/app/HelpWindow.h"
#include "gui/app/OptionsDialog.h"
#include "gui/app/RecentMenu.h"
#include "gui/app/ReportNamesDialog.h"
#include "gui/app/ShortcutsDialog.h"
#include "gui/app/StatsPane.h"
#include "gui/app/TreePane.h"
#include "gui/app/WindowFit.h"
#include "gui/browser/StatsView.h"
#include "gui/import/ImportProgressDialog.h"
#include "gui/import/SumsBuildProgress.h"
#include "gui/report/ExportDialog.h"
#include "gui/report/PrintPreviewDialog.h"
#include "gui/ui/Dialogs.h"

#include <SQLiteCpp/Database.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

QString dbFileFilter()
{
    return QCoreApplication::translate("MainWindow", "Ventarel Data files (*.vtr)");
}

// The window's proportions at 96 dots per inch, in pixels: the area between tool bar and
// status bar at first start and at its least; the tree beside the statistics, and the browser
// above the chart, as the designed window divides them.
constexpr QSize kDefaultClient{857, 645};
constexpr QSize kMinimumClient{725, 320};
// These serve twice: as the first sizes, scaled to the screen's resolution, and as the stretch
// factors that divide later changes in size.
constexpr int kTreeShare = 216, kStatsShare = 628;
constexpr int kBrowserShare = 334, kChartShare = 304;
// Rows the grid shows at first start, when the chart can give up the height.
constexpr int kLeastGridRows = 10;

// Gives back what it was given, so that making, naming and storing an object fit in one
// expression. It needs only setObjectName, so actions and menus pass through it as well as
// widgets.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Compares the absolute forms, so a relative path equals its full one. Links are not resolved: a
// link and its target count as two files.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// An empty path tells the other constructor that no file was named.
MainWindow::MainWindow(QWidget* parent) : MainWindow(QString(), parent) {}

MainWindow::MainWindow(const QString& startDatabase, QWidget* parent)
    : QMainWindow(parent), m_preferences(new Preferences(this)), m_browse(new BrowseState(this))
{
    setObjectName(u"mainWindow"_s);
    setWindowTitle(u"Ventarel"_s);
    // The order counts: the menus, the tool bar and the statistics pane are handed actions that
    // must exist by then, and orderTabs asks the finished panes for their widgets.
    createActions();
    createMenus();
    createToolBar();
    createCentralWidget();
    orderTabs();
    connectBrowser();
    connectWindowState();
    statusBar()->showMessage(tr("Done."));

    // Comes after the bars are built, since the fit adds up their heights, and before
    // restoreWindow, so that what was kept from an earlier run has the last word.
    if (const QScreen* s = screen())
        fitToScreen(s->availableGeometry());
    restoreWindow();

    // Set before a database is opened: useDatabase and openFallback derive the default file's path
    // from this folder.
    m_dataFolder = Folders::initDataFolder();
    // A file named at start-up is the only one opened: the remembered one is not read at all.
    if (!startDatabase.isEmpty() && switchTo(startDatabase))
        return;
    // Reached without a named file, or after switchTo has warned that it could not be opened. A
    // blank remembered path means the default file.
    m_dbPath = m_preferences->lastDatabase();
    if (m_dbPath.trimmed().isEmpty()) {
        m_dbName = u"Ventarel"_s;
        m_dbPath = Folders::defaultDbPath(m_dataFolder);
    } else {
        m_dbName = Folders::displayName(m_dbPath);
    }
    // No connection is open yet, so nothing is released first, and useDatabase opens m_dbPath
    // itself.
    useDatabase(true);
}

// Members are destroyed before QObject deletes the child objects, so without this call the browse
// state and the panes would outlive the connection they read.
MainWindow::~MainWindow()
{
    releaseDatabase();
}

QSize MainWindow::defaultSize() const
{
    return outerSize(kDefaultClient);
}

// Scales the client area from 96 dots per inch and adds the bars unscaled, because their size
// hints are already in the window's pixels. At 144 dots the scale is 1.5, so 725 by 320 becomes
// 1088 by 480 plus the bars' heights. Size hints can be asked for before the window is shown.
QSize MainWindow::outerSize(QSize client) const
{
    const double scale = logicalDpiX() / 96.0;
    const int bars = menuBar()->sizeHint().height() + m_toolBar->sizeHint().height() +
                     statusBar()->sizeHint().height();
    return {qRound(client.width() * scale), qRound(client.height() * scale) + bars};
}

void MainWindow::createActions()
{
    // Makes an action owned by the window, names it and connects it to a slot. An empty key
    // sequence leaves it without a shortcut.
    auto action = [this](const QString& text, const QString& name, QKeySequence keys,
                         void (MainWindow::*slot)()) {
        auto* a = named(new QAction(text, this), name);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_newAction =
        action(tr("&New Database"), u"newAction"_s, QKeySequence::New, &MainWindow::newDatabase);
    m_openAction = action(tr("&Open Database"), u"openAction"_s, QKeySequence::Open,
                          &MainWindow::openDatabase);
    m_printAction =
        action(tr("&Print"), u"printAction"_s, QKeySequence::Print, &MainWindow::printReport);
    m_importAction = action(tr("&Import Report"), u"importAction"_s, QKeySequence(u"Ctrl+I"_s),
                            &MainWindow::importReport);
    m_exportAction = action(tr("&Export"), u"exportAction"_s, QKeySequence(u"Ctrl+E"_s),
                            &MainWindow::exportReport);
    m_exportPdfAction = action(tr("Export as &PDF..."), u"exportPdfAction"_s, QKeySequence(),
                               &MainWindow::exportPdf);
    m_exportGridAction = action(tr("Export &Grid as CSV..."), u"exportGridAction"_s, QKeySequence(),
                                &MainWindow::exportGrid);
    m_exportWorkbookAction = action(tr("Export Grid as Exce&l..."), u"exportWorkbookAction"_s,
                                    QKeySequence(), &MainWindow::exportGridWorkbook);
    // Made by hand because close is a QWidget slot returning bool, which does not fit the helper's
    // pointer type. Leaving this way passes through closeEvent like the title bar's button.
    m_exitAction = named(new QAction(tr("E&xit"), this), u"exitAction"_s);
    m_exitAction->setShortcut(QKeySequence(u"Ctrl+Q"_s));
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    m_cleanAction =
        action(tr("&Clean Database"), u"cleanAction"_s, QKeySequence(), &MainWindow::cleanDatabase);
    m_optionsAction =
        action(tr("&Options"), u"optionsAction"_s, QKeySequence(), &MainWindow::showOptions);
    m_guideAction = action(tr("&User Guide"), u"guideAction"_s, QKeySequence::HelpContents,
                           &MainWindow::showGuide);
    m_shortcutsAction = action(tr("&Keyboard Shortcuts"), u"shortcutsAction"_s, QKeySequence(),
                               &MainWindow::showShortcuts);
    m_aboutAction =
        action(tr("About..."), u"aboutAction"_s, QKeySequence(), &MainWindow::showAbout);

    // The tool bar shows the three report commands with their own short captions.
    m_importAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_importAction->setIconText(tr("Import  "));
    m_exportAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_exportAction->setIconText(tr("Export  "));
    m_printAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_printAction->setIconText(tr("Print    "));
}

void MainWindow::createMenus()
{
    QMenu* file = named(menuBar()->addMenu(tr("&File")), u"fileMenu"_s);
    file->addActions({m_newAction, m_openAction});
    m_recentMenu = new RecentMenu(*m_preferences, this);
    file->addMenu(m_recentMenu);
    file->addActions({m_printAction, m_importAction, m_exportAction, m_exportPdfAction,
                      m_exportGridAction, m_exportWorkbookAction, m_exitAction});
    QMenu* tools = named(menuBar()->addMenu(tr("&Tools")), u"toolsMenu"_s);
    // The one command that cannot be undone stands apart, below the everyday ones.
    tools->addAction(m_optionsAction);
    tools->addSeparator();
    tools->addAction(m_cleanAction);
    QMenu* help = named(menuBar()->addMenu(tr("&Help")), u"helpMenu"_s);
    help->addActions({m_guideAction, m_shortcutsAction, m_aboutAction});
    // Menu entries show their text only; the icons belong to the tool bar.
    for (QAction* a : {m_importAction, m_exportAction, m_printAction})
        a->setIconVisibleInMenu(false);
}

void MainWindow::createToolBar()
{
    m_toolBar = named(addToolBar(tr("Report")), u"toolBar"_s);
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->addActions({m_importAction, m_exportAction, m_printAction});
}

// Nests two splitters: tree and statistics side by side form the upper part of the one that has
// the chart below. The panes are made without a parent; addWidget and finally setCentralWidget
// give them their owners.
void MainWindow::createCentralWidget()
{
    m_browserSplitter = named(new QSplitter(Qt::Horizontal), u"browserSplitter"_s);
    m_treePane = new TreePane(*m_browse);
    m_statsPane =
        new StatsPane(*m_browse, *m_preferences, {m_exportGridAction, m_exportWorkbookAction});
    m_chartPane = new ChartPane(*m_browse);
    m_browserSplitter->addWidget(m_treePane);
    m_browserSplitter->addWidget(m_statsPane);
    m_browserSplitter->setStretchFactor(0, kTreeShare);
    m_browserSplitter->setStretchFactor(1, kStatsShare);
    m_browserSplitter->setChildrenCollapsible(false);

    m_chartSplitter = named(new QSplitter(Qt::Vertical), u"chartSplitter"_s);
    m_chartSplitter->addWidget(m_browserSplitter);
    m_chartSplitter->addWidget(m_chartPane);
    m_chartSplitter->setStretchFactor(0, kBrowserShare);
    m_chartSplitter->setStretchFactor(1, kChartShare);
    m_chartSplitter->setChildrenCollapsible(false);

    const double scale = logicalDpiX() / 96.0;
    m_browserSplitter->setSizes({qRound(kTreeShare * scale), qRound(kStatsShare * scale)});
    m_chartSplitter->setSizes({qRound(kBrowserShare * scale), qRound(kChartShare * scale)});
    setCentralWidget(m_chartSplitter);
}

// Joins the panes' own lists into one chain, tree first and chart last. setTabOrder links one pair
// at a time, so the pairs must overlap and run in order: a, b, c gives (a, b), then (b, c). With
// fewer than two widgets there is nothing to link.
void MainWindow::orderTabs()
{
    const QList<QWidget*> order =
        m_treePane->tabOrder() + m_statsPane->tabOrder() + m_chartPane->tabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// An empty state means that none was kept, and the sizes from createCentralWidget stand.
void MainWindow::restoreSplitters()
{
    const QByteArray browser = m_preferences->splitterState(Preferences::Splitter::Browser);
    const QByteArray chart = m_preferences->splitterState(Preferences::Splitter::Chart);
    if (!browser.isEmpty())
        m_browserSplitter->restoreState(browser);
    // Only the chart's divider sets the flag, because that is the one makeRoomForGridRows would
    // move.
    if (!chart.isEmpty())
        m_dividersKept = m_chartSplitter->restoreState(chart);
}

void MainWindow::fitToScreen(const QRect& available)
{
    // The window manager's frame is not known before the window is shown: a title bar of two
    // text lines and thin borders leave it room until it is.
    const int border = 4;
    // Kept for showEvent, which repeats the fit with the measured frame if this estimate was too
    // small.
    m_fitArea = available;
    placeWithin(QMargins(border, 2 * fontMetrics().height(), border, border));
}

// The fitted rectangle is the window without its frame, while move places the frame's corner,
// hence the subtraction. With a frame 4 wide at the left and 36 high at the top, contents meant
// for (104, 136) need a move to (100, 100). The minimum is set before the resize, which it would
// otherwise have to correct.
void MainWindow::placeWithin(const QMargins& frame)
{
    const QRect fitted = WindowFit::firstGeometry(m_fitArea, defaultSize(), frame);
    setMinimumSize(WindowFit::leastSize(outerSize(kMinimumClient), fitted.size()));
    resize(fitted.size());
    move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Sets the flag and tests its old value in one step, so showing the window again after hiding
    // or minimising it does not refit it.
    if (std::exchange(m_shownOnce, true))
        return;
    // The frame and the grid's height are known once the window is up and laid out.
    QTimer::singleShot(0, this, [this] {
        const QRect outer = frameGeometry(), inner = geometry();
        // A QRect's right and bottom lie one pixel short of the true edge, but both rectangles
        // share that offset and the differences come out exact.
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        // An empty area means fitToScreen was not called. A window whose real frame stays inside
        // the area keeps its place, and a maximised one is left to the window manager.
        if (!m_fitArea.isEmpty() && !m_fitArea.contains(outer) && !isMaximized())
            placeWithin(frame);
        if (!m_dividersKept)
            makeRoomForGridRows();
    });
}

// Moves height from the chart to the grid, limited by what the chart has above its minimum size
// hint. What one part gains the other loses, so the total stays the same: when 40 pixels move, 334
// and 304 become 374 and 264. Zero or less leaves the divider alone.
void MainWindow::makeRoomForGridRows()
{
    const QTableView* grid = m_statsPane->statsView();
    QList<int> sizes = m_chartSplitter->sizes();
    if (sizes.size() != 2)
        return;
    const int spare = sizes[1] - m_chartPane->minimumSizeHint().height();
    const int moved =
        WindowFit::heightForRows(kLeastGridRows, grid->verticalHeader()->defaultSectionSize(),
                                 grid->viewport()->height(), spare);
    if (moved <= 0)
        return;
    sizes[0] += moved;
    sizes[1] -= moved;
    m_chartSplitter->setSizes(sizes);
}

void MainWindow::saveSplitters() const
{
    m_preferences->setSplitterState(Preferences::Splitter::Browser, m_browserSplitter->saveState());
    m_preferences->setSplitterState(Preferences::Splitter::Chart, m_chartSplitter->saveState());
}

void MainWindow::releaseDatabase()
{
    // Nothing reads the connection once it is gone.
    m_browse->setDatabase(nullptr);
    m_database.reset();
}

// Points the name and path at the default file before opening it, so the title and later
// comparisons follow the fallback and not the file that failed. Its callers use m_database without
// a test, so it has to come back with a connection.
DatabasePtr MainWindow::openFallback()
{
    m_dbName = u"Ventarel"_s;
    m_dbPath = Folders::defaultDbPath(m_dataFolder);
    auto r = openOrCreateDatabaseFile(m_dbPath, kBusyTimeoutMs, kNotOpened, OpenFor::Reading);
    if (r)
        return r.take();
    // Without even the default file the program still runs, on a database kept in memory.
    Dialogs::warn(
        this,
        r.error() +
            tr("\n\nUntil you open another database, Ventarel keeps its data in memory only."));
    auto db = std::make_unique<SQLite::Database>(":memory:",
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A database in memory starts without tables, so the schema has to be made here.
    createSchema(*db);
    return db;
}

// Takes its connection from the caller, from the file at m_dbPath or from openFallback, in that
// order. With atStartUp the caller vouches that no connection is open, which also holds for
// newDatabase once it has released the old one.
void MainWindow::useDatabase(bool atStartUp, DatabasePtr opened)
{
    if (!atStartUp)
        releaseDatabase();
    if (opened) {
        m_database = std::move(opened);
    } else {
        // Only the default file may be created when it is missing. Another path has to exist
        // already, or the default database takes its place after a warning.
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
            Dialogs::warn(this, r.error() + tr("\n\nVentarel opens its default database instead."));
            m_database = openFallback();
        }
    }
    // Decided before the views are filled, since it also settles whether the database may be
    // written while they are shown.
    const bool checking = chooseAccess();
    // With its sums current, the file is shown read-only behind the check's progress window.
    const bool shownFirst = checking && Rollups::current(*m_database);
    if (shownFirst) {
        resetViews();
        databaseOpened();
    }
    // Runs before m_writable is read below, because the check's outcome can change it.
    if (checking)
        checkForDamage();
    // An older file, or one another program changed, gets its sums before anything reads them;
    // read-only, the statistics sum its lines instead.
    if (m_writable) {
        if (Status s = buildSumsWithProgress(this, *m_database); !s)
            Dialogs::warn(this, s.error);
    }
    // The views are reset once per opening: above when the sums were current before a check, here
    // in the other cases, after the sums have been built.
    if (!shownFirst) {
        resetViews();
        databaseOpened();
    }
}

// The browse state gets its connection first, as the steps after it read through it. A kept view
// comes back once per opening; otherwise, as after cleaning, the tree's root is shown.
void MainWindow::resetViews()
{
    m_browse->setDatabase(m_database.get(), m_dbPath);
    m_statsPane->fillReportRanges();
    m_statsPane->clearGrid();
    if (!restoreView())
        showTreeRoot();
}

void MainWindow::newDatabase()
{
    const QString chosen = Dialogs::saveFileName(
        this, tr("Create a new database"), Folders::documentsFolder(), dbFileFilter(), u"vtr"_s);
    if (chosen.isEmpty())
        return;
    QString path = chosen.trimmed();
    // A name typed without a suffix gets one: "sales" becomes "sales.vtr", while "sales.db" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".vtr"_s;

    // The open file is closed before it is replaced, and reopened if that fails.
    const bool replacesOpenFile = sameFile(path, m_dbPath);
    if (replacesOpenFile)
        releaseDatabase();
    if (Status s = createDatabaseFile(path); !s) {
        Dialogs::warn(this, s.error);
        // m_dbPath still names the old file here, so this opens it again. The flag is true because
        // its connection has already been released.
        if (replacesOpenFile)
            useDatabase(true);
        return;
    }
    // A file made anew starts from the first view, whatever was kept for the one it replaced.
    m_preferences->forgetViewState(path);
    // Opens the new file by the same path as any other; the message here then replaces the
    // "Opened" one that switchTo has just shown.
    if (switchTo(path))
        statusBar()->showMessage(tr("Created %1.").arg(QFileInfo(path).fileName()));
    else if (replacesOpenFile)
        useDatabase(true);
}

void MainWindow::openDatabase()
{
    const QString chosen = Dialogs::openFileName(this, tr("Open database"),
                                                 Folders::documentsFolder(), dbFileFilter());
    const QString path = chosen.trimmed();
    if (!path.isEmpty())
        switchTo(path);
}

// Opens the new file before giving up the old one, so a failure leaves the present database, its
// path and its views as they were.
bool MainWindow::switchTo(const QString& path)
{
    // Checked for damage, when it needs it, once it is shown.
    auto opened = openDatabaseFile(path, kBusyTimeoutMs, OpenFor::Reading);
    if (!opened) {
        Dialogs::warn(this, opened.error());
        return false;
    }
    // The view left behind is kept for when that database is opened again.
    keepView();
    m_preferences->setLastDatabase(path);
    m_dbName = Folders::displayName(path);
    m_dbPath = path;
    // Must be set before useDatabase, whose resetViews asks restoreView for the view kept for this
    // file.
    m_viewPending = true;
    // Hands over the connection opened above, so the file is not opened a second time; false has
    // the previous connection released first.
    useDatabase(false, opened.take());
    // Whichever way the file was chosen (the menu, the command line, a drop).
    statusBar()->showMessage(tr("Opened %1.").arg(QFileInfo(path).fileName()));
    return true;
}

void MainWindow::cleanDatabase()
{
    const auto answer =
        Dialogs::message(this, Dialogs::Icon::Critical, tr("Delete all the data"),
                         tr("Are you sure you want to erase all of the database contents?\n\n"
                            "Every line stored in %1 is deleted; this cannot be undone.")
                             .arg(QDir::toNativeSeparators(m_dbPath)),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    // No is the default button, so pressing Enter does not erase anything. mayWrite is asked only
    // after a Yes, as it shows a message of its own when it refuses.
    if (answer != QMessageBox::Yes || !mayWrite())
        return;
    // The leading colons pick the free function; without them the name would find this member,
    // which takes no arguments.
    if (Status s = ::cleanDatabase(*m_database); !s) {
        Dialogs::warn(this, s.error);
        return;
    }
    resetViews();
    statusBar()->showMessage(tr("Erased every line of %1.").arg(QFileInfo(m_dbPath).fileName()));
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

// The guide is made on first use and then kept as a child, so a later call finds the same window
// with its place and size.
void MainWindow::showGuide()
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(this);
    m_helpWindow->showContents();
}

void MainWindow::showShortcuts()
{
    ShortcutsDialog dialog(*this, this);
    dialog.exec();
}

void MainWindow::importReport()
{
    const QString path =
        Dialogs::openFileName(this, tr("Import a Google Report XML file"),
                              Folders::documentsFolder(), tr("Reports (*.xml *.csv)"));
    if (!path.isEmpty())
        importReportFile(path);
}

// Asks in order of cost to the user: a database that may not be written is refused before the file
// is opened, and names and days are asked only once it has opened. The one reader carries the
// answers on to the import. A cancelled question ends it with nothing stored.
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
    if (startImport(path, reader))
        emit reportImported();
}

bool MainWindow::nameMissingColumns(const QString& path, ReportFile& reader)
{
    if (!reader.lacksCampaign() && !reader.lacksAdgroup())
        return true;
    const QString fileName = QFileInfo(path).fileName();
    // A list that cannot be read leaves the user to type the name.
    const auto listed = [](const Result<QStringList>& r) { return r ? r.value() : QStringList(); };
    // Run whenever the dialog wants the ad groups of a campaign, which may change while it is
    // open. It reads through the window's own connection, which stays open while the dialog runs
    // modally.
    const auto adgroupsOf = [this, listed](const QString& campaign) {
        return listed(adgroupNames(*m_database, campaign));
    };
    const QStringList campaigns = listed(campaignNames(*m_database));
    // Suggestions are kept by file name without its folder, so a report of the same name saved
    // elsewhere is offered the same names.
    ReportNamesDialog dialog(fileName, reader.lacksCampaign(), reader.lacksAdgroup(), campaigns,
                             adgroupsOf, ReportNamesMemory::recall(fileName), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The names stand in for the missing columns. They are remembered only after the dialog was
    // accepted, so cancelling leaves earlier ones in place.
    reader.setDefaults(dialog.names());
    ReportNamesMemory::remember(fileName, dialog.names());
    return true;
}

// True means only that the file did not turn out unreadable. It is also the answer when required
// columns are missing, and then the caller still emits reportImported.
bool MainWindow::startImport(const QString& path, ReportFile& reader)
{
    if (!reader.hasRequired()) {
        Dialogs::warn(this, missingColumnsMessage(), tr("Error"));
        return true;
    }
    const ImportResult r = importUnderProgress(reader);
    showImportResult(path, r);
    return !r.unreadable;
}

ImportResult MainWindow::importUnderProgress(ReportFile& reader)
{
    // The worker writes through a connection of its own; a database kept in memory (or one that
    // cannot be opened twice) has only the one, which the window leaves alone meanwhile.
    const QString file = fileOf(*m_database);
    // The job fills these two by reference. They are read only after exec has returned, and so
    // must be declared outside the job.
    ImportResult r;
    QString refused; // why the worker's own open refused the file
    ImportProgressDialog progress(this);
    if (reader.format() == ReportFormat::Csv)
        progress.setLabelText(tr("Please wait while the CSV file is importing..."));
    progress.setRange(0, reader.progressTotal());
    progress.setFinishingText(tr("Storing the lines and their sums in the database..."));
    progress.setCancellable();
    reader.setWatch(progress.watch());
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
        // The refusal becomes the import's error, which showImportResult then puts in a message
        // box, and the database shown turns read-only with the same reason.
        r.error = refused;
        setWritable(false, refused);
    }
    return r;
}

// Warnings come first, then one status line put together from clauses. An error does not end the
// report unless the file was unreadable: the counts still follow it.
void MainWindow::showImportResult(const QString& path, const ImportResult& r)
{
    if (r.cancelled) {
        statusBar()->showMessage(r.error); // asked for: no warning
        return;
    }
    if (!r.ok())
        Dialogs::warn(this, r.error);
    if (r.unreadable)
        return; // as a file that fails to parse at once: nothing else to say
    if (r.refused > 0)
        Dialogs::warn(this, refusalSummary(r, path));
    const QString lines = r.stored == 1 ? tr("line") : tr("lines");
    // Further clauses are appended only when they apply. With 12 stored, 3 already there and 2
    // refused, the line reads "Imported may.xml: 12 lines stored, 3 already stored, 2 refused."
    QString text = tr("Imported %1: %2 %3 stored, %4 already stored")
                       .arg(QFileInfo(path).fileName())
                       .arg(r.stored)
                       .arg(lines)
                       .arg(r.alreadyStored);
    // Search terms replace the whole sentence with their own counts; the clauses below are added
    // to either wording.
    if (r.searchTerms)
        text = tr("Imported %1: ").arg(QFileInfo(path).fileName()) +
               termCounts(r.stored, r.alreadyStored, 0);
    if (r.summed > 0)
        text += tr(", %1 added to a line of the same report").arg(r.summed);
    if (r.refused > 0)
        text += tr(", %1 refused").arg(r.refused);
    if (!r.currency.isEmpty())
        text += tr(", in %1").arg(r.currency);
    if (r.period)
        text += tr(", as a report without days (%1)").arg(periodText(*r.period));
    statusBar()->showMessage(text + u'.');
    // Asked of the whole database, since the lines just added may differ in currency from those of
    // earlier imports. An empty answer means there is nothing to warn of.
    if (const QString mixed = mixedCurrencyWarning(*m_database); !mixed.isEmpty())
        Dialogs::warn(this, mixed);
}

// Starts from the browse state's part and adds what the panes show at this moment. The comparison
// is filled in only while another period is chosen.
ReportInput MainWindow::reportInput() const
{
    ReportInput in = m_browse->reportBase();
    in.grid = m_statsPane->statsView()->shownGrid(); // in the order the user sorted it
    in.chart = m_chartPane->chartImage();
    in.chartNote = m_chartPane->chartNote();
    in.footerUrl = m_preferences->footerAddress();
    if (m_browse->otherPeriod())
        in.comparison = m_statsPane->statsView()->comparison();
    return in;
}

OutputContext MainWindow::outputContext()
{
    if (!m_preview)
        m_preview = new PrintPreviewDialog(this);
    OutputContext c;
    // Passed as a function, so the report is gathered when the dialog asks for it and not here. It
    // captures the window, so the context must not outlive it; the colour settings, by contrast,
    // are read now.
    c.input = [this] { return reportInput(); };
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

// expandedTo takes the larger value of each side: 700 by 600 with a minimum of 725 by 400 becomes
// 725 by 600. The correction waits for the event loop, to avoid resizing inside a resize event,
// and works out the size anew then. Once the minimum is met the test fails, so the correction does
// not repeat itself. Minimised windows are left out.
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Saved before the release, since the view kept at exit describes the database that is about
    // to close.
    saveWindow();
    releaseDatabase();
    event->accept();
}
