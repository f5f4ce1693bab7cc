/*
 * Holds the three switches and the last database in members and writes each change through to
 * Settings, while the page setup and footer address are read from there on request. Window layout,
 * view state and the recent list go to a separate QSettings store opened for each call. Only the
 * setters that end in store emit changed(); those of the second store are silent.
 */
#include "core/settings/Preferences.h"

#include "core/report/FooterAddress.h"
#include "core/settings/RecentDatabases.h"
#include "core/settings/Settings.h"
#include "core/settings/ViewState.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// The names under which the values are stored; files of earlier runs rely on them.
namespace Key {
constexpr char lastDatabase[] = "dbfname";
constexpr char colorGrid[] = "grdcolor";
constexpr char colorExport[] = "expcolor";
constexpr char colorPrint[] = "prncolor";
constexpr char browserSplitter[] = "browserSplitter";
constexpr char chartSplitter[] = "chartSplitter";
constexpr char windowGeometry[] = "windowGeometry";
constexpr char paperSize[] = "papersize";
constexpr char pageOrientation[] = "orientation";
} // namespace Key

QString stored(const char* key)
{
    return Settings::text(QString::fromLatin1(key));
}

} // namespace

Preferences::Preferences(QObject* parent) : QObject(parent)
{
    reload();
}

// Emits no changed(), so whoever shows these values has to read them again after the call. A
// switch whose text is anything but "1" comes back off.
void Preferences::reload()
{
    m_lastDatabase = stored(Key::lastDatabase);
    m_colorGrid = isOn(stored(Key::colorGrid));
    m_colorExport = isOn(stored(Key::colorExport));
    m_colorPrint = isOn(stored(Key::colorPrint));
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no argument.
QString Preferences::footerAddress() const
{
    // Read when asked: a report links to the address stored at the time it is written.
    return ::footerAddress(Settings::text(QString::fromUtf16(kFooterUrlSetting)));
}

// Callers set their member first, so a slot of changed() already reads the new value. The signal
// comes even when the value is the same as before.
void Preferences::store(const char* key, const QString& value)
{
    Settings::setKeyValue(QString::fromLatin1(key), value);
    emit changed();
}

void Preferences::setLastDatabase(const QString& path)
{
    m_lastDatabase = path;
    store(Key::lastDatabase, path);
}

// The member and the key must belong to the same switch. "1" is the one text that isOn accepts
// when the value is read back.
void Preferences::setSwitch(bool& member, const char* key, bool on)
{
    member = on;
    store(key, on ? u"1"_s : u"0"_s);
}

void Preferences::setColorGrid(bool on)
{
    setSwitch(m_colorGrid, Key::colorGrid, on);
}

void Preferences::setColorExport(bool on)
{
    setSwitch(m_colorExport, Key::colorExport, on);
}

void Preferences::setColorPrint(bool on)
{
    setSwitch(m_colorPrint, Key::colorPrint, on);
}

PageSetup Preferences::pageSetup() const
{
    PageSetup s;
    s.paper = PageSetup::paperOf(stored(Key::paperSize));
    s.orientation = PageSetup::orientationOf(stored(Key::pageOrientation));
    return s;
}

// The paper is written without a signal and the orientation through store, so changed() comes
// once, when both are in place.
void Preferences::setPageSetup(const PageSetup& setup)
{
    Settings::setKeyValue(QString::fromLatin1(Key::paperSize), PageSetup::paperText(setup.paper));
    store(Key::pageOrientation, PageSetup::orientationText(setup.orientation));
}

namespace {

const char* splitterKey(Preferences::Splitter which)
{
    return which == Preferences::Splitter::Browser ? Key::browserSplitter : Key::chartSplitter;
}

// QSettings cannot be copied; the returned object is built directly in the caller. Objects for the
// same store share their data within the process, so a value set through one is seen by the next.
QSettings byteStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
}

} // namespace

QByteArray Preferences::splitterState(Splitter which) const
{
    // A key that was never stored gives an empty array.
    return byteStore().value(QLatin1StringView(splitterKey(which))).toByteArray();
}

void Preferences::setSplitterState(Splitter which, const QByteArray& state)
{
    byteStore().setValue(QLatin1StringView(splitterKey(which)), state);
}

QByteArray Preferences::windowGeometry() const
{
    return byteStore().value(QLatin1StringView(Key::windowGeometry)).toByteArray();
}

void Preferences::setWindowGeometry(const QByteArray& geometry)
{
    byteStore().setValue(QLatin1StringView(Key::windowGeometry), geometry);
}

std::optional<ViewState> Preferences::viewState(const QString& dbPath) const
{
    return ViewState::load(byteStore(), dbPath);
}

void Preferences::setViewState(const ViewState& view, const QString& dbPath)
{
    QSettings s = byteStore();
    view.save(s, dbPath);
}

void Preferences::forgetViewState(const QString& dbPath)
{
    QSettings s = byteStore();
    ViewState::forget(s, dbPath);
}

QStringList Preferences::recentDatabases() const
{
    return RecentDatabases::load(byteStore());
}

void Preferences::setRecentDatabases(const QStringList& paths)
{
    // A named object, since save takes a non-const reference, which a temporary cannot bind to;
    // load takes a const one.
    QSettings s = byteStore();
    RecentDatabases::save(s, paths);
}
