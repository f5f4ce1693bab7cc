// The main window's memory and guidance: size and view kept between runs, the recent
// databases, the title, dropped files, the empty grid's note and the tree's search.
#include "app/MainWindow.h"

#include "app/DroppedFiles.h"
#include "app/EmptyGridNotice.h"
#include "app/Preferences.h"
#include "app/RecentMenu.h"
#include "app/ViewState.h"
#include "browser/BrowseState.h"
#include "browser/NavTreeFilterModel.h"
#include "browser/NavTreeModel.h"
#include "browser/NodeLines.h"
#include "browser/StatsView.h"
#include "chart/ChartPoints.h"
#include "chart/DateRange.h"
#include "chart/EmptyRangeHint.h"
#include "import/ImportBatch.h"
#include "import/ReportFile.h"
#include "ui/Dialogs.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The local files among dropped URLs, in their order.
QStringList localFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// A database without a file (the last resort at start-up) has no view or name to keep.
bool hasFile(SQLite::Database* db)
{
    const char* file = db ? sqlite3_db_filename(db->getHandle(), "main") : nullptr;
    return file && *file;
}

} // namespace

void MainWindow::connectWindowState()
{
    setAcceptDrops(true);
    connect(m_recentMenu, &RecentMenu::databaseChosen, this, &MainWindow::openRecent);
    connect(m_treeSearch, &QLineEdit::textChanged, this, &MainWindow::searchTree);
    // Ctrl+F goes to the search, Enter on to the nodes found, Esc empties it.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        m_treeSearch->setFocus(Qt::ShortcutFocusReason);
        m_treeSearch->selectAll();
    });
    connect(m_treeSearch, &QLineEdit::returnPressed, m_tree, qOverload<>(&QWidget::setFocus));
    auto* clearSearch = new QAction(m_treeSearch);
    clearSearch->setShortcut(Qt::Key_Escape);
    clearSearch->setShortcutContext(Qt::WidgetShortcut);
    m_treeSearch->addAction(clearSearch);
    connect(clearSearch, &QAction::triggered, m_treeSearch, &QLineEdit::clear);
    // The tree, not the search before it, has the keys when the window opens.
    m_tree->setFocus();
    m_emptyNotice = new EmptyGridNotice(m_statsView);
    connect(m_emptyNotice, &EmptyGridNotice::showAllClicked, this, &MainWindow::showAllDates);
    connect(this, &MainWindow::nodeStatisticsShown, this, &MainWindow::updateEmptyRangeNotice);
}

QWidget* MainWindow::createTreeSearch()
{
    m_treeSearch = new QLineEdit;
    m_treeSearch->setObjectName(u"treeSearch"_s);
    m_treeSearch->setPlaceholderText(u"Search the tree"_s);
    m_treeSearch->setClearButtonEnabled(true);
    return m_treeSearch;
}

void MainWindow::restoreWindow()
{
    // A geometry kept on another screen setup is fitted onto the screens there are now.
    const QByteArray geometry = m_preferences->windowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    restoreSplitters();
}

void MainWindow::saveWindow() const
{
    m_preferences->setWindowGeometry(saveGeometry());
    saveSplitters();
    if (hasFile(m_database.get()))
        m_preferences->setViewState(viewState(), m_dbPath);
}

ViewState MainWindow::viewState() const
{
    return m_browse->viewState();
}

bool MainWindow::restoreView()
{
    if (!std::exchange(m_viewPending, false) || !hasFile(m_database.get()))
        return false;
    const auto kept = m_preferences->viewState(m_dbPath);
    if (!kept)
        return false;
    if (Status s = fillTree(); !s)
        Dialogs::warn(this, s.error);
    m_browse->restore(*kept, m_treeModel->tree());
    return true;
}

void MainWindow::updateTitle()
{
    const QString access = m_writable ? QString() : u" (read-only)"_s;
    setWindowTitle(hasFile(m_database.get())
                       ? QFileInfo(m_dbPath).fileName() + access + u" - Ventarel"_s
                       : u"Ventarel"_s);
}

void MainWindow::databaseOpened()
{
    const bool file = hasFile(m_database.get());
    updateTitle();
    if (file)
        m_recentMenu->add(m_dbPath);
}

void MainWindow::openRecent(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        Dialogs::warn(this,
                      u"The database %1 is no longer there."_s.arg(QDir::toNativeSeparators(path)));
        m_recentMenu->remove(path);
        return;
    }
    if (!switchTo(path))
        m_recentMenu->remove(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag ends first; the imports then run under their own progress window.
    QTimer::singleShot(0, this, [this, paths] { openDropped(paths); });
}

void MainWindow::openDropped(const QStringList& paths)
{
    const DroppedFiles dropped = DroppedFiles::sort(paths);
    std::vector<ImportOutcome> outcomes;
    // Reports dropped with a database belong in that database, never in the one open before.
    const bool opened = dropped.database.isEmpty() || switchTo(dropped.database);
    for (const QString& report : dropped.reports) {
        outcomes.push_back(opened ? importQuietly(report)
                                  : ImportOutcome{report, std::nullopt,
                                                  u"The database dropped with it did not open."_s});
    }
    if (std::any_of(outcomes.begin(), outcomes.end(),
                    [](const ImportOutcome& o) { return o.result.has_value(); }))
        emit reportImported();
    if (outcomes.empty() && dropped.refused.isEmpty())
        return; // a database alone: it shows itself
    const ImportBatchSummary summary = summarizeImports(outcomes, dropped.refused);
    statusBar()->showMessage(summary.headline);
    Dialogs::message(this, summary.problems ? Dialogs::Icon::Warning : Dialogs::Icon::Information,
                     u"Ventarel"_s, summary.headline + u"\n\n"_s + summary.details);
}

ImportOutcome MainWindow::importQuietly(const QString& path)
{
    ImportOutcome outcome{path, std::nullopt, QString()};
    ReportFile reader(path);
    if (!m_writable)
        outcome.failure = m_readOnlyReason;
    else if (Status s = reader.open(); !s)
        outcome.failure = s.error;
    else if (!reader.hasRequired())
        outcome.failure = missingColumnsMessage();
    else if (!nameMissingColumns(path, reader))
        outcome.failure = u"No campaign or ad group was named for it."_s;
    else if (!choosePeriod(path, reader))
        outcome.failure = notImportedWithoutPeriod(path);
    else
        outcome.result = importUnderProgress(reader);
    return outcome;
}

void MainWindow::updateEmptyRangeNotice()
{
    const QDate start = m_browse->days().first, end = m_browse->days().last;
    // A failed query has been reported by the grid; the note only adds to a grid that is right.
    const auto has = m_database ? nodeHasLines(*m_database, m_browse->node(), start, end)
                                : Result<bool>::success(true);
    if (!has || has.value()) {
        m_emptyNotice->hide();
        return;
    }
    const auto held = tableDateSpan(*m_database);
    if (!held) {
        m_emptyNotice->hide();
        return;
    }
    const std::optional<DateSpan>& span = held.value();
    // When every day held is in range already, the node simply has no lines.
    if (span && start <= span->first && end >= span->last) {
        m_emptyNotice->hide();
        return;
    }
    m_emptyNotice->showText(emptyRangeHint(span), span.has_value());
}

void MainWindow::showAllDates()
{
    warnDates(m_browse->choosePreset(RangePreset::All));
}

int MainWindow::nodeAt(const QModelIndex& viewIndex) const
{
    return m_treeModel->nodeOf(m_treeFilter->mapToSource(viewIndex));
}

QModelIndex MainWindow::viewIndexOf(int node) const
{
    return m_treeFilter->mapFromSource(m_treeModel->indexOf(node));
}

void MainWindow::expandTree()
{
    if (!m_treeSearch->text().isEmpty()) {
        m_tree->expandAll();
        return;
    }
    m_tree->collapseAll();
    m_tree->expand(viewIndexOf(0));
}

void MainWindow::searchTree(const QString& text)
{
    // The grid keeps the node it shows; the tree marks it again where it is still in view.
    const QSignalBlocker blocker(m_tree->selectionModel());
    m_treeFilter->setFilterText(text);
    expandTree();
    const QModelIndex shown = viewIndexOf(shownNode());
    if (shown.isValid()) {
        m_tree->setCurrentIndex(shown);
        m_tree->scrollTo(shown);
    } else {
        m_tree->selectionModel()->clear();
    }
    m_tree->viewport()->update();
}
