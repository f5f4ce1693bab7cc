/*
 * Keeps the menu, the list in m_paths and the stored preferences in step. Each change builds a new
 * list and hands it to store, which writes it to the preferences and reloads; reload reads the
 * list back and rebuilds the entries. The same reload runs whenever the menu is about to show.
 */
#include "gui/app/RecentMenu.h"

#include "core/settings/Preferences.h"
#include "core/settings/RecentDatabases.h"

#include <QDir>

using namespace Qt::StringLiterals;

RecentMenu::RecentMenu(Preferences& preferences, QWidget* parent)
    : QMenu(tr("&Recent Databases"), parent), m_preferences(preferences)
{
    setObjectName(u"recentMenu"_s);
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::reload);
    // Fills the list before the menu is first shown, since add and remove start from m_paths.
    reload();
}

void RecentMenu::add(const QString& path)
{
    store(RecentDatabases::added(m_paths, path));
}

void RecentMenu::remove(const QString& path)
{
    QStringList left;
    for (const QString& entry : m_paths) {
        // Entries are compared by their file key and not by their text, and each entry with the
        // same key goes.
        if (RecentDatabases::fileKey(entry) != RecentDatabases::fileKey(path))
            left << entry;
    }
    store(left);
}

void RecentMenu::reload()
{
    m_paths = m_preferences.recentDatabases();
    rebuild();
}

void RecentMenu::store(const QStringList& paths)
{
    m_preferences.setRecentDatabases(paths);
    // Reads the list back instead of keeping paths, so the menu shows what the preferences return.
    reload();
}

// The entries are rebuilt when the list changes; an entry's own click is handled once its
// signal has returned, so the rebuild never deletes the action that is sending it.
void RecentMenu::rebuild()
{
    clear();
    // Captions are matched to paths by index, so there must be one for each path, in the same
    // order.
    const QStringList captions = RecentDatabases::menuCaptions(m_paths);
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        // A copy for the lambda to hold: the click is handled later, when m_paths may have
        // changed.
        const QString path = m_paths[i];
        QAction* a = addAction(captions[i]);
        a->setStatusTip(QDir::toNativeSeparators(path));
        a->setToolTip(QDir::toNativeSeparators(path));
        connect(
            a, &QAction::triggered, this, [this, path] { emit databaseChosen(path); },
            Qt::QueuedConnection);
    }
    if (m_paths.isEmpty()) {
        addAction(tr("No recent databases"))->setEnabled(false);
        return;
    }
    addSeparator();
    QAction* clearList = addAction(tr("&Clear List"));
    clearList->setObjectName(u"clearRecentAction"_s);
    connect(
        clearList, &QAction::triggered, this, [this] { store({}); }, Qt::QueuedConnection);
}
