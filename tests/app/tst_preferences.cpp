/*
 * Checks the key names and texts that Preferences stores, and that a new Preferences object reads
 * them back. The raw side is read and written through Settings, and a temporary Preferences()
 * stands for a later run of the program. Some values are held in the object until reload(), so a
 * write that goes past it shows at once only in a new object. A signal spy counts how often a
 * setter reports a change.
 */
#include "core/settings/Preferences.h"
#include "core/settings/Settings.h"
#include "support/TestMain.h"

#include <QSettings>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Preferences are the settings of earlier runs: the names and texts stored must not change.
class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void switchesStoreUnderTheirNames_data();
    void switchesStoreUnderTheirNames();
    void lastDatabaseAndReload();
    void footerAddressFallsBackToTheSite();
    void splitterStatesAreKeptApart();
    void pageSetupStoresUnderItsNames_data();
    void pageSetupStoresUnderItsNames();
};

void TestPreferences::init()
{
    // The tests for defaults rely on this store being empty, and sync() writes the clearing out at
    // once.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
}

void TestPreferences::switchesStoreUnderTheirNames_data()
{
    QTest::addColumn<QString>("key");
    // Selects the switch under test: 0 for grid, 1 for export, 2 for print.
    QTest::addColumn<int>("which");
    QTest::newRow("grid") << u"grdcolor"_s << 0;
    QTest::newRow("export") << u"expcolor"_s << 1;
    QTest::newRow("print") << u"prncolor"_s << 2;
}

void TestPreferences::switchesStoreUnderTheirNames()
{
    QFETCH(QString, key);
    QFETCH(int, which);
    Preferences prefs;
    QSignalSpy changed(&prefs, &Preferences::changed);
    // This and get below must map the numbers alike. Crossing two switches between them would set
    // one and read another.
    auto set = [&](bool on) {
        if (which == 0)
            prefs.setColorGrid(on);
        else if (which == 1)
            prefs.setColorExport(on);
        else
            prefs.setColorPrint(on);
    };
    auto get = [&](const Preferences& p) {
        return which == 0 ? p.colorGrid() : which == 1 ? p.colorExport() : p.colorPrint();
    };
    set(true);
    QCOMPARE(Settings::text(key), u"1"_s);
    QVERIFY(get(prefs));
    QVERIFY(get(Preferences())); // a later run reads it back
    set(false);
    QCOMPARE(Settings::text(key), u"0"_s);
    QVERIFY(!get(Preferences()));
    // Turning the switch on and then off gives one signal each; the temporary objects are not
    // watched.
    QCOMPARE(changed.size(), 2);
}

void TestPreferences::lastDatabaseAndReload()
{
    Preferences prefs;
    QCOMPARE(prefs.lastDatabase(), QString());
    prefs.setLastDatabase(u"/data/my file.vtr"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), u"/data/my file.vtr"_s);
    // A value another run stored shows after reload, not before.
    Settings::setKeyValue(u"dbfname"_s, u"/other.vtr"_s);
    // Written past prefs, whose own copy of the last database stays as it was until reload() reads
    // the store again.
    Settings::setKeyValue(u"grdcolor"_s, u"1"_s);
    QCOMPARE(prefs.lastDatabase(), u"/data/my file.vtr"_s);
    prefs.reload();
    QCOMPARE(prefs.lastDatabase(), u"/other.vtr"_s);
    QVERIFY(prefs.colorGrid());
}

void TestPreferences::footerAddressFallsBackToTheSite()
{
    Preferences prefs;
    QCOMPARE(prefs.footerAddress(), u"https://www.ventarel.example/"_s);
    Settings::setKeyValue(u"homeurl"_s, u"  https://agency.example/  "_s);
    // The spaces around the stored address are trimmed. The new value shows without reload(),
    // unlike the last database, so this address must not be held from construction.
    QCOMPARE(prefs.footerAddress(), u"https://agency.example/"_s);
}

void TestPreferences::splitterStatesAreKeptApart()
{
    Preferences prefs;
    QVERIFY(prefs.splitterState(Preferences::Splitter::Browser).isEmpty());
    prefs.setSplitterState(Preferences::Splitter::Browser, "browser");
    prefs.setSplitterState(Preferences::Splitter::Chart, "chart");
    // Read only after both states are stored: if the two shared a key, the browser's state would
    // come back as "chart".
    QCOMPARE(Preferences().splitterState(Preferences::Splitter::Browser), "browser"_ba);
    QCOMPARE(Preferences().splitterState(Preferences::Splitter::Chart), "chart"_ba);
}

void TestPreferences::pageSetupStoresUnderItsNames_data()
{
    QTest::addColumn<PageSetup::Paper>("paper");
    QTest::addColumn<PageSetup::Orientation>("orientation");
    QTest::addColumn<QString>("paperText");
    QTest::addColumn<QString>("orientationText");
    QTest::newRow("A4 automatic") << PageSetup::Paper::A4 << PageSetup::Orientation::Automatic
                                  << u"A4"_s << u"automatic"_s;
    // The stored spelling is part of the check: the paper names are capitalised and the
    // orientations are in small letters.
    QTest::newRow("Letter standing") << PageSetup::Paper::Letter << PageSetup::Orientation::Portrait
                                     << u"Letter"_s << u"portrait"_s;
    QTest::newRow("A4 lying") << PageSetup::Paper::A4 << PageSetup::Orientation::Landscape
                              << u"A4"_s << u"landscape"_s;
}

void TestPreferences::pageSetupStoresUnderItsNames()
{
    QFETCH(PageSetup::Paper, paper);
    QFETCH(PageSetup::Orientation, orientation);
    QFETCH(QString, paperText);
    QFETCH(QString, orientationText);
    // Nothing stored: A4, the orientation chosen by the report.
    QCOMPARE(Preferences().pageSetup(), PageSetup{});
    Preferences prefs;
    QSignalSpy changed(&prefs, &Preferences::changed);
    prefs.setPageSetup({paper, orientation});
    QCOMPARE(Settings::text(u"papersize"_s), paperText);
    QCOMPARE(Settings::text(u"orientation"_s), orientationText);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(Preferences().pageSetup(), (PageSetup{paper, orientation}));
    // Holds for the "A4 automatic" row too. It sets what is already the default, yet the texts
    // must be stored and one change reported, so the setter may not skip an equal value.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(Preferences().pageSetup().pageSize().id(),
             paper == PageSetup::Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    // A text of another program's reads as the default.
    Settings::setKeyValue(u"papersize"_s, u"Tabloid"_s);
    // Both keys now hold texts that match no known value, so paper and orientation must each fall
    // back, giving A4 and automatic.
    Settings::setKeyValue(u"orientation"_s, u"sideways"_s);
    QCOMPARE(Preferences().pageSetup(), PageSetup{});
}

VENTAREL_TEST_MAIN(TestPreferences, QCoreApplication)
#include "tst_preferences.moc"
