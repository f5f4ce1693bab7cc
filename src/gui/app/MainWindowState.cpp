// The main window's memory: size and view kept between runs, the recent databases, the title
// and dropped files.
#include "gui/app/MainWindow.h"

#include "core/db/DatabaseFile.h"
#include "core/import/ImportBatch.h"
#include "core/import/ReportFile.h"
#include "core/settings/DroppedFiles.h"
#include "core/settings/Preferences.h"
#include "core/settings/ViewState.h"
#include "core/stats/BrowseState.h"
#include "gui/app/RecentMenu.h"
#include "gui/app/TreePane.h"
#include "gui/ui/Dialogs.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStatusBar>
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
    return db && !fileOf(*db).isEmpty();
}

} // namespace

void MainWindow::connectWindowState()
{
    setAcceptDrops(true);
    connect(m_recentMenu, &RecentMenu::databaseChosen, this, &MainWindow::openRecent);
    // The tree, not the search before it, has the keys when the window opens.
    m_treePane->treeView()->setFocus();
}

void MainWindow::restoreWindow()
{
    // A geometry kept on another screen setup is fitted onto the screens there are now.
    const QByteArray geometry = m_preferences->windowGeometry();
    if (!geometry.isEmpty() && restoreGeometry(geometry))
        m_fitArea = QRect(); // Qt has fitted it, on whichever screen it was
    restoreSplitters();
}

void MainWindow::saveWindow() const
{
    m_preferences->setWindowGeometry(saveGeometry());
    saveSplitters();
    keepView();
}

void MainWindow::keepView() const
{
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
    m_treePane->reveal(kept->nodeKey); // the tree reads its nodes as they are needed
    m_browse->restore(*kept, m_treePane->tree());
    return true;
}

void MainWindow::updateTitle()
{
    const QString access = m_writable ? QString() : tr(" (read-only)");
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
        Dialogs::warn(
            this, tr("The database %1 is no longer there.").arg(QDir::toNativeSeparators(path)));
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
        outcomes.push_back(opened
                               ? importQuietly(report)
                               : ImportOutcome{report, std::nullopt,
                                               tr("The database dropped with it did not open.")});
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
        outcome.failure = tr("No campaign or ad group was named for it.");
    else if (!choosePeriod(path, reader))
        outcome.failure = notImportedWithoutPeriod(path);
    else
        outcome.result = importUnderProgress(reader);
    return outcome;
}
