/*
 * Checks the folders, display names and stored settings against the HOME and XDG variables the
 * process runs under. The name cases come from a table; the others call Folders and Settings
 * directly. The settings cases share one store that nothing here clears between them, so a key set
 * by one is still there for the next.
 */
#include "core/settings/Folders.h"
#include "core/settings/Settings.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

class TestFolders : public QObject
{
    Q_OBJECT
private slots:
    void displayName_data();
    void displayName();
    void defaultDbPathUsesDataFolder();
    void documentsFolder();
    void settingsRoundTrip();
    void missingSettingLeavesVariable();
    void numberSettingReadsAsText();
};

void TestFolders::displayName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The name is cut at its last dot: 2007.q3.vtr gives 2007.q3, not 2007.
    QTest::newRow("two dots") << u"/stats/2007.q3.vtr"_s << u"2007.q3"_s;
    // A dot in a folder's name must not be taken for the start of a suffix.
    QTest::newRow("dotted folder") << u"/my.dir/report"_s << u"report"_s;
    QTest::newRow("folder only") << u"/stats/"_s << u""_s;
    QTest::newRow("extension only") << u"/stats/.vtr"_s << u""_s;
    QTest::newRow("relative") << u"stats/q3.vtr"_s << u"q3"_s;
    QTest::newRow("no folder") << u"plain.vtr"_s << u"plain"_s;
#ifdef Q_OS_WIN
    QTest::newRow("backslash") << u"C:\\stats\\2007.q3.vtr"_s << u"2007.q3"_s;
#else
    // Outside Windows a backslash is an ordinary character of a file name, so it stays in the
    // result.
    QTest::newRow("backslash is a letter") << u"stats\\q3.vtr"_s << u"stats\\q3"_s;
#endif
}

void TestFolders::displayName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Folders::displayName(path), expected);
}

void TestFolders::defaultDbPathUsesDataFolder()
{
    const QString data = Folders::initDataFolder();
    QCOMPARE(data, qEnvironmentVariable("XDG_DATA_HOME"));
    QCOMPARE(Folders::defaultDbPath(data), data + u"/Ventarel/Ventarel.vtr"_s);
}

void TestFolders::documentsFolder()
{
    QCOMPARE(Folders::documentsFolder(), qEnvironmentVariable("HOME") + u"/Documents"_s);
    // Without the folder the dialogs open in their own default place.
    const QString documents = qEnvironmentVariable("HOME") + u"/Documents"_s;
    // The folder is really removed, so it is made again at the end for whatever runs next. The
    // comparison above needs it to exist when the case starts.
    QVERIFY(QDir(documents).removeRecursively());
    QCOMPARE(Folders::documentsFolder(), QString());
    QVERIFY(QDir().mkpath(documents));
}

void TestFolders::settingsRoundTrip()
{
    Settings::setKeyValue(u"dbfname"_s, u"/data/my file.vtr"_s);
    Settings::setKeyValue(u"grdcolor"_s, u"1"_s);
    // Starts with a value that differs from the stored one, so a query that leaves v alone shows
    // up as "old".
    QString v = u"old"_s;
    Settings::queryValue(u"dbfname"_s, v);
    QCOMPARE(v, u"/data/my file.vtr"_s);
    QCOMPARE(Settings::text(u"grdcolor"_s), u"1"_s);
    // The store lives in the suite's own config folder, never the user's.
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Morrowell/Ventarel.conf"_s));
}

void TestFolders::missingSettingLeavesVariable()
{
    QString v = u"kept"_s;
    // A key that is not stored leaves the variable as it was, so a caller can preset its default;
    // text() has no default to keep and gives an empty string.
    Settings::queryValue(u"nosuchvalue"_s, v);
    QCOMPARE(v, u"kept"_s);
    QCOMPARE(Settings::text(u"nosuchvalue"_s), QString());
}

void TestFolders::numberSettingReadsAsText()
{
    Settings::setKeyValue(u"dbfname"_s, 42, Settings::kNumber);
    QCOMPARE(Settings::text(u"dbfname"_s), u"42"_s);
}

VENTAREL_TEST_MAIN(TestFolders, QCoreApplication)
#include "tst_folders.moc"
