#pragma once

#include "core/report/PageSetup.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

struct ViewState;

// The user's preferences as typed values. Each is one text setting of the store (see the key
// table in Preferences.cpp); the switches and the last database are read at construction and
// by reload(), and every setter writes through at once.
class Preferences : public QObject
{
    Q_OBJECT
public:
    explicit Preferences(QObject* parent = nullptr);

    // Reads every value from the store again.
    void reload();

    QString lastDatabase() const { return m_lastDatabase; }
    bool colorGrid() const { return m_colorGrid; }
    bool colorExport() const { return m_colorExport; }
    bool colorPrint() const { return m_colorPrint; }
    // The footer's link: the stored address, or the product's site when none is stored.
    QString footerAddress() const;

    void setLastDatabase(const QString& path);
    void setColorGrid(bool on);
    void setColorExport(bool on);
    void setColorPrint(bool on);

    // The paper and orientation of printed pages and PDF files; read when asked.
    PageSetup pageSetup() const;
    void setPageSetup(const PageSetup& setup);

    // Where the user left the main window's dividers; empty until a window has closed.
    enum class Splitter
    {
        Browser,
        Chart
    };
    QByteArray splitterState(Splitter which) const;
    void setSplitterState(Splitter which, const QByteArray& state);
    // The main window's size, position and maximised state (QWidget::saveGeometry).
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // The view kept for the database at dbPath, nullopt when another database's is kept.
    std::optional<ViewState> viewState(const QString& dbPath) const;
    void setViewState(const ViewState& view, const QString& dbPath);
    void forgetViewState(const QString& dbPath);

    // File > Recent Databases, most recent first, without the files that have gone.
    QStringList recentDatabases() const;
    void setRecentDatabases(const QStringList& paths);

    // A switch counts as on for the exact text "1" only.
    static bool isOn(const QString& stored) { return stored == QLatin1StringView("1"); }

signals:
    void changed();

private:
    void store(const char* key, const QString& value);
    void setSwitch(bool& member, const char* key, bool on);

    QString m_lastDatabase;
    bool m_colorGrid = false;
    bool m_colorExport = false;
    bool m_colorPrint = false;
};
