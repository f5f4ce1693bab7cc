/*
 * Runs the main window: it builds the menus, frames and chart, opens a database, and starts
 * imports, exports and prints. Start, switch and reopen all pass through initApp(), which installs
 * the connection in m_conn and ends in loadDefaults(), so each shows the same first view. Import,
 * cleaning and chart share m_conn, which is null between releaseObjects() and the next initApp().
 * The chart is redrawn when nodeStatisticsShown is emitted or one of its lists changes. Reports
 * read the window's state through reportInput().
 */
#include "app/frmMain.h"

#include "app/Folders.h"
#include "app/Settings.h"
#include "app/WindowLayout.h"
#include "app/frmAbout.h"
#include "app/frmOptions.h"
#include "browser/StatGridModel.h"
#include "chart/ChartMetric.h"
#include "chart/ChartPoints.h"
#include "chart/Clock.h"
#include "chart/DateRange.h"
#include "chart/TrendChart.h"
#include "db/Schema.h"
#include "import/ReportColumns.h"
#include "import/ReportReader.h"
#include "import/RowImporter.h"
#include "import/SumsBuildProgress.h"
#include "import/frmWait.h"
#include "report/FooterAddress.h"
#include "report/frmOutput.h"
#include "report/frmPrev.h"
#include "ui/Dialogs.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <pugixml.hpp>

#include <QAbstractItemView>
#include <QAction>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

using namespace Qt::StringLiterals;

// Becomes true when the main window accepts its close, after the database has been released.
bool quitApp = false;

namespace {

const QString kDbFileFilter = u"Ventarel Data files (*.vtr)"_s;

// Returns the widget it was given with its own type, so that naming fits into the expression that
// creates it.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Compares absolute paths, so a relative spelling matches the full one, and neither file has to
// exist.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// The order of the steps matters: connectChart() needs the lists made by buildFrames(), the size
// needs all three bars, and initApp() needs the finished widgets and m_dbPath.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"Ventarel"_s);
    buildMenus();
    buildToolbar();
    buildFrames();
    buildBrowser();
    connectChart();
    ui.sbMain = named(statusBar(), u"sbMain"_s);
    ui.sbMain->showMessage(u"Done."_s);

    const double dpi = logicalDpiX();
    // The default size covers only the area between tool bar and status bar, so the heights of the
    // bars are added to it. At 96 dpi that area is 12855 / 15 = 857 by 9675 / 15 = 645 pixels.
    resize(qRound(WindowLayout::toPixels(WindowLayout::kDefaultClientWidth, dpi)),
           qRound(WindowLayout::toPixels(WindowLayout::kDefaultClientHeight, dpi)) +
               menuBar()->sizeHint().height() + ui.Toolbar1->sizeHint().height() +
               ui.sbMain->sizeHint().height());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    m_dataFolder = Folders::initDataFolder();
    QString stored;
    // A missing setting leaves stored empty, and a text of blanks counts as empty too; both lead
    // to the default database.
    Settings::queryValue(u"dbfname"_s, stored);
    m_dbPath = stored;
    if (m_dbPath.trimmed().isEmpty()) {
        m_dbName = u"Ventarel"_s;
        m_dbPath = Folders::defaultDbPath(m_dataFolder);
    } else {
        m_dbName = Folders::getFileName(m_dbPath);
    }
    m_options = new frmOptions(colorGrid, colorExport, colorPrint, this);
    // Nothing is open yet, so there is nothing for initApp() to release.
    initApp(true);
}

frmMain::~frmMain()
{
    // The grid model reads m_grid, which goes before the child widgets do.
    delete m_gridModel;
    // After closeEvent() the pointers are already empty and this does nothing; a window destroyed
    // without being closed lets go of its database here.
    releaseObjects();
}

void frmMain::buildMenus()
{
    QMenu* file = named(menuBar()->addMenu(u"&File"_s), u"mnuFile"_s);
    ui.mnuNew = named(file->addAction(u"&New Database"_s), u"mnuNew"_s);
    ui.mnuOpen = named(file->addAction(u"&Open Database"_s), u"mnuOpen"_s);
    ui.mnuPRint = named(file->addAction(u"&Print"_s), u"mnuPRint"_s);
    ui.mnuImport = named(file->addAction(u"&Import Report"_s), u"mnuImport"_s);
    ui.mnuExport = named(file->addAction(u"&Export"_s), u"mnuExport"_s);
    ui.mnuExit = named(file->addAction(u"E&xit"_s), u"mnuExit"_s);
    QMenu* tools = named(menuBar()->addMenu(u"&Tools"_s), u"mnuTools"_s);
    ui.mnuClean = named(tools->addAction(u"&Clean Database"_s), u"mnuClean"_s);
    ui.mnuOptions = named(tools->addAction(u"&Options"_s), u"mnuOptions"_s);
    QMenu* help = named(menuBar()->addMenu(u"&Help"_s), u"mnuHelp"_s);
    ui.mnuAbout = named(help->addAction(u"About..."_s), u"mnuAbout"_s);

    ui.mnuNew->setShortcut(QKeySequence::New);
    ui.mnuOpen->setShortcut(QKeySequence::Open);
    ui.mnuPRint->setShortcut(QKeySequence::Print);
    ui.mnuImport->setShortcut(QKeySequence(u"Ctrl+I"_s));
    ui.mnuExport->setShortcut(QKeySequence(u"Ctrl+E"_s));
    ui.mnuExit->setShortcut(QKeySequence(u"Ctrl+Q"_s));

    connect(ui.mnuNew, &QAction::triggered, this, &frmMain::mnuNew_Click);
    connect(ui.mnuOpen, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    connect(ui.mnuPRint, &QAction::triggered, this, &frmMain::prnRep);
    connect(ui.mnuImport, &QAction::triggered, this, &frmMain::impRep);
    connect(ui.mnuExport, &QAction::triggered, this, &frmMain::expRep);
    // Exit goes through close(), so closeEvent() runs just as it does for the title bar's button.
    connect(ui.mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(ui.mnuClean, &QAction::triggered, this, &frmMain::mnuClean_Click);
    connect(ui.mnuOptions, &QAction::triggered, this, &frmMain::mnuOptions_Click);
    connect(ui.mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
}

void frmMain::buildToolbar()
{
    ui.Toolbar1 = named(addToolBar(u"Toolbar1"_s), u"Toolbar1"_s);
    ui.Toolbar1->setMovable(false);
    ui.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The key ties a button to its branch in toolbarButtonClick(); it also forms the object name,
    // as in "tbImp".
    struct Button
    {
        QString caption, key;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {u"Import  "_s, u"Imp"_s, QStyle::SP_DialogOpenButton},
        {u"Export  "_s, u"Exp"_s, QStyle::SP_DialogSaveButton},
        {u"Print    "_s, u"Prn"_s, QStyle::SP_FileDialogDetailedView},
    };
    for (const Button& b : buttons) {
        QAction* a = ui.Toolbar1->addAction(style()->standardIcon(b.icon), b.caption);
        a->setObjectName(u"tb"_s + b.key);
        a->setData(b.key);
        // The key is read from the action's data at the click, so one handler serves all the
        // buttons.
        connect(a, &QAction::triggered, this,
                [this, a] { toolbarButtonClick(a->data().toString()); });
    }
}

void frmMain::buildFrames()
{
    auto* central = new QWidget(this);
    central->setObjectName(u"central"_s);
    setCentralWidget(central);

    // The frames and their contents have no layout manager; applyLayout() sets their geometry.
    ui.Frame1 = named(new QGroupBox(central), u"Frame1"_s);
    ui.Frame2 = named(new QGroupBox(central), u"Frame2"_s);
    ui.Frame3 = named(new QGroupBox(central), u"Frame3"_s);

    ui.treeList = named(new QTreeView(ui.Frame1), u"treeList"_s);
    ui.treeList->setHeaderHidden(true);

    ui.lblStart = named(new QLabel(u"Start Date:"_s, ui.Frame2), u"lblStart"_s);
    ui.dtpStart = named(new QDateEdit(ui.Frame2), u"dtpStart"_s);
    ui.lblEnd = named(new QLabel(u"End Date:"_s, ui.Frame2), u"lblEnd"_s);
    ui.dtpEnd = named(new QDateEdit(ui.Frame2), u"dtpEnd"_s);
    for (QDateEdit* d : {ui.dtpStart, ui.dtpEnd})
        d->setCalendarPopup(true);
    ui.lblStart->setBuddy(ui.dtpStart);
    ui.lblEnd->setBuddy(ui.dtpEnd);
    ui.lblRange = named(new QLabel(u"Date Range:"_s, ui.Frame2), u"lblRange"_s);
    ui.cboRange = named(new QComboBox(ui.Frame2), u"cboRange"_s);
    // The entries must stand in the order of RangePreset, because loadDefaults() and drawChart()
    // use its values as indices.
    ui.cboRange->addItems(
        {u"This week"_s, u"Last week"_s, u"This month"_s, u"Last month"_s, u"All"_s, u"Custom"_s});
    ui.lblRange->setBuddy(ui.cboRange);
    ui.lblSum = named(new QLabel(u"Campaign Summary"_s, ui.Frame2), u"lblSum"_s);
    ui.flxStat = named(new QTableView(ui.Frame2), u"flxStat"_s);

    ui.mscMain = named(new QChartView(ui.Frame3), u"mscMain"_s);
    ui.picChart = named(new QLabel(ui.Frame3), u"picChart"_s);
    ui.picChart->hide(); // only receives the chart's picture for a report
    ui.lblLeft = named(new QLabel(u"Shown Values (bar):"_s, ui.Frame3), u"lblLeft"_s);
    ui.cboLeft = named(new QComboBox(ui.Frame3), u"cboLeft"_s);
    // The index of the chosen name is passed on as the metric's number, so the names must keep the
    // order that chartMetric() and chartPoints() count in.
    ui.cboLeft->addItems(chartMetricNames());
    ui.lblLeft->setBuddy(ui.cboLeft);
    // The drop-down gets at least the width the box asks for, so its names are not cut when the
    // box itself is laid out narrower.
    ui.cboLeft->view()->setMinimumWidth(ui.cboLeft->sizeHint().width());
    ui.lblGroup = named(new QLabel(u"Group by:"_s, ui.Frame3), u"lblGroup"_s);
    ui.cboGroup = named(new QComboBox(ui.Frame3), u"cboGroup"_s);
    // drawChart() casts the index to ChartGrouping, so the order must match that enum.
    ui.cboGroup->addItems({u"Days"_s, u"Weeks"_s, u"Months"_s});
    ui.lblGroup->setBuddy(ui.cboGroup);
    // The tag marks a list whose next handled change is the one loadDefaults() makes at start;
    // takeFirstTag() uses it up.
    ui.cboLeft->setProperty("tag", u"first"_s);
    ui.cboGroup->setProperty("tag", u"first"_s);
}

// Turns the current pixel sizes into twips, lets WindowLayout::compute() work out the rectangles,
// and sets them back in pixels. At 96 dpi one pixel is 1440 / 96 = 15 twips.
void frmMain::applyLayout()
{
    const double dpi = logicalDpiX();
    auto tw = [dpi](int px) { return WindowLayout::toTwips(px, dpi); };
    auto px = [dpi](double twips) { return qRound(WindowLayout::toPixels(twips, dpi)); };

    // The formulas take the outer size of the designed window, whose chrome differs from
    // this toolkit's: derive it from the area between tool bar and status bar instead.
    const QWidget* central = centralWidget();
    // height() less the central widget's height is what the bars take at present. Adding it makes
    // the minimum apply to the area between them: at 96 dpi (6500 - 1695) / 15, about 320 pixels,
    // plus the bars.
    setMinimumSize(px(WindowLayout::kMinWidth - WindowLayout::kChromeWidth),
                   px(WindowLayout::kMinHeight - WindowLayout::kChromeHeight) + height() -
                       central->height());

    MainLayoutInput in;
    in.width = tw(central->width()) + WindowLayout::kChromeWidth;
    in.height = tw(central->height()) + WindowLayout::kChromeHeight;
    // The labels and the picker are measured on each call, so a larger font moves the date row
    // instead of cutting its texts.
    in.lblStartWidth = tw(ui.lblStart->sizeHint().width());
    in.lblEndWidth = tw(ui.lblEnd->sizeHint().width());
    in.lblRangeWidth = tw(ui.lblRange->sizeHint().width());
    in.dtpWidth = tw(ui.dtpStart->sizeHint().width());
    const MainLayout l = WindowLayout::compute(in);

    // Frame tops are measured from the window's client top, where the tool bar starts.
    const int yOffset = px(WindowLayout::kToolbarHeight);
    // A width or height that comes out as zero or less still becomes one pixel.
    auto place = [&](QWidget* w, const TwipRect& r, int dy = 0) {
        w->setGeometry(px(r.left), px(r.top) + dy, std::max(1, px(r.width)),
                       std::max(1, px(r.height)));
    };
    // Only the frames are shifted: at 96 dpi a top of 600 twips is 40 pixels, less 40 gives 0 in
    // the central widget. What lies inside a frame is already relative to it.
    place(ui.Frame1, l.frame1, -yOffset);
    place(ui.Frame2, l.frame2, -yOffset);
    place(ui.Frame3, l.frame3, -yOffset);
    place(ui.treeList, l.treeList);
    place(ui.lblStart, l.lblStart);
    place(ui.dtpStart, l.dtpStart);
    place(ui.lblEnd, l.lblEnd);
    place(ui.dtpEnd, l.dtpEnd);
    place(ui.lblRange, l.lblRange);
    place(ui.cboRange, l.cboRange);
    // The summary takes the width its text needs when the designed 1395 twips, 93 pixels at 96
    // dpi, are too few.
    ui.lblSum->setGeometry(px(l.lblSum.left), px(l.lblSum.top),
                           std::max(px(l.lblSum.width), ui.lblSum->sizeHint().width()),
                           px(l.lblSum.height));
    place(ui.flxStat, l.flxStat);
    place(ui.mscMain, l.mscMain);
    place(ui.lblLeft, l.lblLeft);
    place(ui.cboLeft, l.cboLeft);
    place(ui.lblGroup, l.lblGroup);
    place(ui.cboGroup, l.cboGroup);
    place(ui.picChart, l.picChart);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window has no useful size to lay out for.
    if (!isMinimized())
        applyLayout();
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The widgets' styles and fonts are settled by now, so their size hints may differ from those
    // of the last resize.
    applyLayout();
}

// Drops the connection and the XML document. m_conn stays null until initApp() sets it again,
// which is why drawChart() tests it.
void frmMain::releaseObjects()
{
    m_rs.reset();
    m_conn.reset();
    m_xmlDoc.reset();
}

// Points the name and path at the default file before trying it, then returns either that file's
// connection or one to a database in memory.
DatabasePtr frmMain::openFallback()
{
    m_dbName = u"Ventarel"_s;
    m_dbPath = Folders::defaultDbPath(m_dataFolder);
    auto r = openOrCreateDatabaseFile(m_dbPath);
    if (r)
        return r.take();
    // Without even the default file the program still runs, on a database kept in memory.
    Dialogs::warn(this, r.error() + u"\n\nUntil you open another database, Ventarel keeps its data in memory only."_s);
    auto db = std::make_unique<SQLite::Database>(":memory:",
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A database in memory starts empty, so its tables are created here; its contents go when the
    // connection closes.
    createSchema(*db);
    return db;
}

// Installs a connection and resets the view. opened is a connection the caller has already made,
// as in switchTo(); without one, m_dbPath is opened, with openFallback() behind it. Pass first as
// true when nothing is open, at start or after the caller has released the objects.
void frmMain::initApp(bool first, DatabasePtr opened)
{
    if (!first)
        releaseObjects();
    m_xmlDoc = std::make_unique<pugi::xml_document>();
    if (opened) {
        m_conn = std::move(opened);
    } else {
        // Only the default path goes to openOrCreateDatabaseFile(). Any other path that fails to
        // open is answered with the default database.
        const bool isDefault = sameFile(m_dbPath, Folders::defaultDbPath(m_dataFolder));
        auto r = isDefault ? openOrCreateDatabaseFile(m_dbPath) : openDatabaseFile(m_dbPath);
        if (r) {
            m_conn = r.take();
        } else if (isDefault) {
            Dialogs::warn(this, r.error());
            m_conn = openFallback();
        } else {
            Dialogs::warn(this, r.error() + u"\n\nVentarel opens its default database instead."_s);
            m_conn = openFallback();
        }
    }
    // An older file, or one another program changed, gets its sums before anything reads them.
    if (Status s = buildSumsWithProgress(this, *m_conn); !s)
        Dialogs::warn(this, s.error);
    // Runs even when the sums could not be built, so the view is reset for the new connection in
    // any case.
    loadDefaults();
}

void frmMain::loadDefaults()
{
    ui.cboRange->setCurrentIndex(int(RangePreset::LastWeek));
    // At start this moves the list from no selection to entry 0, and the handler only clears the
    // tag. Later it draws a chart only if another entry was selected, since an unchanged index
    // sends no signal.
    ui.cboLeft->setCurrentIndex(0);
    ui.cboGroup->setCurrentIndex(0);
    initGrid();
    showTreeRoot();
}

void frmMain::mnuNew_Click()
{
    const QString chosen = Dialogs::saveFileName(this, u"Create a new database"_s,
                                                 Folders::getSpecialFolder(Folders::kDocuments),
                                                 kDbFileFilter, u"vtr"_s);
    if (chosen.isEmpty())
        return;
    QString path = chosen.trimmed();
    // Only a name without an extension gets one: "sales" becomes "sales.vtr", while "sales.db"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".vtr"_s;

    // The open file is closed before it is replaced, and reopened if that fails.
    const bool replacesOpenFile = sameFile(path, m_dbPath);
    if (replacesOpenFile)
        releaseObjects();
    if (Status s = createDatabaseFile(path); !s) {
        Dialogs::warn(this, s.error);
        // m_dbPath still names the old file and nothing is open, so this opens it again or falls
        // back.
        if (replacesOpenFile)
            initApp(true);
        return;
    }
    // switchTo() has already shown its warning; without this call the window would be left with no
    // connection.
    if (!switchTo(path) && replacesOpenFile)
        initApp(true);
}

void frmMain::mnuOpen_Click()
{
    const QString chosen = Dialogs::openFileName(
        this, u"Open database"_s, Folders::getSpecialFolder(Folders::kDocuments), kDbFileFilter);
    const QString path = chosen.trimmed();
    if (!path.isEmpty())
        switchTo(path);
}

// Opens the new file before touching the current database, so a failure leaves the setting, the
// name and the connection as they were.
bool frmMain::switchTo(const QString& path)
{
    auto opened = openDatabaseFile(path);
    if (!opened) {
        Dialogs::warn(this, opened.error());
        return false;
    }
    // Stored only after the file has opened, so a path that failed here is not tried at the next
    // start.
    Settings::setKeyValue(u"dbfname"_s, path);
    m_dbName = Folders::getFileName(path);
    m_dbPath = path;
    // take() hands over the connection opened above, so the file is not opened a second time.
    initApp(false, opened.take());
    return true;
}

void frmMain::mnuClean_Click()
{
    // No is the default button, so pressing Enter does not erase anything.
    const auto answer =
        Dialogs::message(this, Dialogs::Icon::Critical, u"Delete all the data"_s,
                         u"Are you sure you want to erase all of the database contents?"_s,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (Status s = cleanDatabase(*m_conn); !s) {
        Dialogs::warn(this, s.error);
        return;
    }
    // The view still shows the erased data until it is reset.
    loadDefaults();
}

void frmMain::mnuOptions_Click()
{
    // The dialog made in the constructor serves the first call. It is deleted after use, so each
    // later call builds a new one from the current switches.
    if (!m_options)
        m_options = new frmOptions(colorGrid, colorExport, colorPrint, this);
    m_options->exec();
    delete m_options;
    m_options = nullptr;
}

void frmMain::mnuAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

void frmMain::impRep()
{
    const QString path = Dialogs::openFileName(this, u"Import a Google Report XML file"_s,
                                               Folders::getSpecialFolder(Folders::kDocuments),
                                               u"XML files (*.xml)"_s);
    if (path.isEmpty())
        return;
    // The reader works on m_xmlDoc, which must stay filled until startImport() has returned.
    ReportReader reader(*m_xmlDoc);
    if (Status s = reader.open(path); !s) {
        Dialogs::warn(this, s.error);
        return;
    }
    const bool read = startImport(path, reader);
    m_xmlDoc->reset(); // a parsed report takes several times its file's size
    if (read)
        emit reportImported();
}

// The result tells whether the file could be read, not whether rows were stored: a report that
// lacks required columns also gives true.
bool frmMain::startImport(const QString& path, ReportReader& reader)
{
    if (!reader.hasRequired()) {
        Dialogs::warn(this, u"Cannot load the XML file due to missing some report columns."_s,
                      u"Error"_s);
        return true;
    }
    const ImportResult r = importUnderWait(reader);
    showImportResult(path, r);
    return !r.unreadable;
}

ImportResult frmMain::importUnderWait(ReportReader& reader)
{
    ImportResult r;
    frmWait wait(this);
    wait.init(0, reader.rowCount());
    // The job has to be set before exec(). Its result comes back through r, captured by reference,
    // and the row callback moves the dialog's counter on.
    wait.setJob([&] { r = reader.importRows(*m_conn, [&wait] { wait.inc(); }); });
    wait.exec();
    return r;
}

void frmMain::showImportResult(const QString& path, const ImportResult& r)
{
    // An error does not end the method: unless the file was unreadable, the counts are still
    // shown, since rows may have been stored before it.
    if (!r.ok())
        Dialogs::warn(this, r.error);
    if (r.unreadable)
        return; // as a file that fails to parse at once: nothing else to say
    if (r.refused > 0)
        Dialogs::warn(this, refusalSummary(r, path));
    const QString lines = r.stored == 1 ? u"line"_s : u"lines"_s;
    // Five stored, two known and one refused row of may.xml give "Imported may.xml: 5 lines
    // stored, 2 already stored, 1 refused."
    QString text = u"Imported %1: %2 %3 stored, %4 already stored"_s.arg(QFileInfo(path).fileName())
                       .arg(r.stored)
                       .arg(lines)
                       .arg(r.alreadyStored);
    if (r.refused > 0)
        text += u", %1 refused"_s.arg(r.refused);
    ui.sbMain->showMessage(text + u'.');
}

// Collects what the window shows at the moment of the call; the chart's picture is the widget as
// drawn, at its present size.
ReportInput frmMain::reportInput() const
{
    ReportInput in;
    in.node = m_currentNode;
    in.grid = m_grid;
    in.start = ui.dtpStart->date();
    in.end = ui.dtpEnd->date();
    in.metric = ui.cboLeft->currentText();
    in.chart = ui.mscMain->grab().toImage(); // straight from the widget, never the clipboard
    in.createdAt = Clock::now();
    in.footerUrl = footerAddress(Settings::text(QString::fromUtf16(kFooterUrlSetting)));
    return in;
}

OutputContext frmMain::outputContext()
{
    // Made on first use and kept, so later export and print dialogs share one preview.
    if (!m_preview)
        m_preview = new frmPrev(this);
    OutputContext c;
    // A function and not a finished value, so the dialog reads the window's state when it asks for
    // it. It holds this, so it must not outlive the window.
    c.input = [this] { return reportInput(); };
    c.colorExport = colorExport;
    c.colorPrint = colorPrint;
    c.dataFolder = m_dataFolder;
    c.documentsFolder = Folders::getSpecialFolder(Folders::kDocuments);
    c.preview = m_preview;
    return c;
}

void frmMain::expRep()
{
    frmOutput dialog(outputContext(), this);
    dialog.exec();
}

void frmMain::prnRep()
{
    frmOutput dialog(outputContext(), this);
    // Printing uses the same dialog as exporting; the mode is set before exec() shows it.
    dialog.setPrintMode();
    dialog.exec();
}

void frmMain::toolbarButtonClick(const QString& key)
{
    if (key == u"Imp"_s)
        impRep();
    else if (key == u"Exp"_s)
        expRep();
    else if (key == u"Prn"_s)
        prnRep();
}

void frmMain::connectChart()
{
    // The lists start without a selection, so that loadDefaults' choice is their first Click.
    ui.cboLeft->setCurrentIndex(-1);
    ui.cboGroup->setCurrentIndex(-1);
    // Connected after the lists are set to -1, or that change would already use up their tags.
    connect(ui.cboLeft, &QComboBox::currentIndexChanged, this, &frmMain::cboLeft_Click);
    connect(ui.cboGroup, &QComboBox::currentIndexChanged, this, &frmMain::cboGroup_Click);
    connect(this, &frmMain::nodeStatisticsShown, this, &frmMain::drawChart);
}

namespace {

// The start-up Click of a list only clears its "first" tag.
bool takeFirstTag(QComboBox* list)
{
    if (list->property("tag").toString() != u"first"_s)
        return false;
    // Emptying the tag makes this true just once for each list; later changes reach drawChart().
    list->setProperty("tag", QString());
    return true;
}

} // namespace

void frmMain::cboLeft_Click()
{
    // At start the grid is not yet set up and the root not yet shown when this runs, so no chart
    // is drawn.
    if (!takeFirstTag(ui.cboLeft))
        drawChart();
}

void frmMain::cboGroup_Click()
{
    if (!takeFirstTag(ui.cboGroup))
        drawChart();
}

bool frmMain::applyAllRange()
{
    // Needs an open connection; drawChart() checks that before it calls.
    const auto span = allRange(*m_conn, {ui.dtpStart->date(), ui.dtpEnd->date()});
    if (!span) {
        Dialogs::warn(this,
                      u"The dates of %1 could not be read:\n%2"_s.arg(m_dbPath, span.error()));
        return false;
    }
    // Blocks the pickers' signals, so that no handler sees the new start date with the old end
    // date. The blockers lift this when the method returns.
    const QSignalBlocker blockStart(ui.dtpStart);
    const QSignalBlocker blockEnd(ui.dtpEnd);
    ui.dtpStart->setDate(span.value().first);
    ui.dtpEnd->setDate(span.value().last);
    return true;
}

void frmMain::drawChart()
{
    if (!m_conn)
        return;
    // With "All" the dates follow the data, so they are read again before each drawing. If that
    // fails, the user has been told and the chart stays as it is.
    if (ui.cboRange->currentIndex() == int(RangePreset::All) && !applyAllRange())
        return;
    // A list without a selection has index -1, which counts as entry 0 here and for the grouping
    // below.
    const int metric = std::max(0, ui.cboLeft->currentIndex());
    auto r = chartPoints(*m_conn, m_currentNode, ui.dtpStart->date(), ui.dtpEnd->date(),
                         ChartGrouping(std::max(0, ui.cboGroup->currentIndex())), metric);
    if (!r) {
        // An empty chart rather than the last node's bars under the new selection.
        m_chartData = ChartData{};
        m_chartData.metric = QString::fromLatin1(chartMetric(metric).name);
        TrendChart::show(ui.mscMain, m_chartData);
        Dialogs::warn(this,
                      u"The chart could not be drawn from %1:\n%2"_s.arg(m_dbPath, r.error()));
        return;
    }
    m_chartData = r.take();
    TrendChart::show(ui.mscMain, m_chartData);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Releases the database now and not only in the destructor; a later drawChart() finds no
    // connection and returns.
    releaseObjects();
    quitApp = true;
    event->accept();
}
