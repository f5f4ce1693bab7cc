#pragma once

#include <QMenu>
#include <QStringList>

class Preferences;

// File > Recent Databases: the databases last opened, most recent first; choosing one asks
// the window to open it. Files that have gone are left out each time the menu opens.
class RecentMenu : public QMenu
{
    Q_OBJECT
public:
    RecentMenu(Preferences& preferences, QWidget* parent = nullptr);

    QStringList paths() const { return m_paths; }
    // Puts path first (a file already listed moves up) and stores the list.
    void add(const QString& path);
    // Leaves path out, as a file that could not be opened.
    void remove(const QString& path);

signals:
    void databaseChosen(const QString& path);

private:
    void reload();
    void store(const QStringList& paths);
    void rebuild();

    Preferences& m_preferences;
    QStringList m_paths;
};
