/*
 * Tests the recent files list in three steps: added() puts a path in front, save() and load() take
 * the list through QSettings, and menuCaptions() turns it into menu texts. The files are real ones
 * in a temporary directory, because added() has to recognise one file under different paths and
 * load() has to notice a missing one. That directory serves the whole run, so init() puts back
 * what a test removed.
 */
#include "core/settings/RecentDatabases.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QSettings>

using namespace Qt::StringLiterals;

// File > Recent Databases: most recent first, one entry per file, at most eight, and files that
// have gone left out.
class TestRecentDatabases : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void added_data();
    void added();
    void storedListDropsMissingFiles();
    void menuCaptions_data();
    void menuCaptions();

private:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestRecentDatabases::init()
{
    // Opening for writing creates the file, which also restores b.vtr after the test that removes
    // it.
    for (const char* name : {"a.vtr", "b.vtr", "c.vtr"}) {
        QFile f(file(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QFile::link(file(u"a.vtr"_s), file(u"link-to-a.vtr"_s));
}

void TestRecentDatabases::added_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    const QString a = file(u"a.vtr"_s), b = file(u"b.vtr"_s), c = file(u"c.vtr"_s);
    QTest::newRow("first entry") << QStringList() << a << QStringList{a};
    QTest::newRow("new file goes first") << QStringList{a, b} << c << QStringList{c, a, b};
    QTest::newRow("reopened file moves up") << QStringList{a, b, c} << c << QStringList{c, a, b};
    // The link and a.vtr are one file, so the old entry goes, but the path is kept as given and
    // not resolved to its target.
    QTest::newRow("same file through a link") << QStringList{b, a} << file(u"link-to-a.vtr"_s)
                                              << QStringList{file(u"link-to-a.vtr"_s), b};
    // Here the path is tidied: "/./b.vtr" comes back as the plain path of b.vtr.
    QTest::newRow("same file by another spelling")
        << QStringList{a, b} << m_dir.path() + u"/./b.vtr"_s << QStringList{b, a};
    // Adding a to eight entries keeps old0 to old6 behind it and drops old7. These files do not
    // exist, so added() itself must not filter out missing ones.
    QStringList eight, expected{a};
    for (int i = 0; i < 8; ++i)
        eight << file(u"old%1.vtr"_s.arg(i));
    expected += eight.mid(0, 7);
    QTest::newRow("eight at most") << eight << a << expected;
}

void TestRecentDatabases::added()
{
    QFETCH(QStringList, list);
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QCOMPARE(RecentDatabases::added(list, path), expected);
}

void TestRecentDatabases::storedListDropsMissingFiles()
{
    QSettings settings(file(u"settings.ini"_s), QSettings::IniFormat);
    QStringList list;
    // Each file goes in front, so the saved order is c, b, a.
    for (const char* name : {"a.vtr", "b.vtr", "c.vtr"})
        list = RecentDatabases::added(list, file(QString::fromLatin1(name)));
    RecentDatabases::save(settings, list);
    // Removed after saving, so the stored list still names b.vtr and load() has to leave it out.
    QVERIFY(QFile::remove(file(u"b.vtr"_s)));
    const QSettings reread(file(u"settings.ini"_s), QSettings::IniFormat);
    QCOMPARE(RecentDatabases::load(reread), (QStringList{file(u"c.vtr"_s), file(u"a.vtr"_s)}));
}

void TestRecentDatabases::menuCaptions_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("numbered for the keyboard")
        << QStringList{u"/data/acme.vtr"_s, u"/data/beta.vtr"_s}
        << QStringList{u"&1 acme.vtr"_s, u"&2 beta.vtr"_s};
    // A single ampersand in a menu text marks the shortcut letter; doubled, it shows as one.
    QTest::newRow("an ampersand shows as itself")
        << QStringList{u"/data/Smith & Sons.vtr"_s} << QStringList{u"&1 Smith && Sons.vtr"_s};
    // Only the two entries that share a name get their folder; beta.vtr between them stays short,
    // and the numbering runs on.
    QTest::newRow("one name in two folders shows the folders")
        << QStringList{u"/data/2007/acme.vtr"_s, u"/data/beta.vtr"_s, u"/data/2008/acme.vtr"_s}
        << QStringList{u"&1 acme.vtr  (%1)"_s.arg(QDir::toNativeSeparators(u"/data/2007"_s)),
                       u"&2 beta.vtr"_s,
                       u"&3 acme.vtr  (%1)"_s.arg(QDir::toNativeSeparators(u"/data/2008"_s))};
    QTest::newRow("none") << QStringList() << QStringList();
}

void TestRecentDatabases::menuCaptions()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, expected);
    QCOMPARE(RecentDatabases::menuCaptions(list), expected);
}

VENTAREL_TEST_MAIN(TestRecentDatabases, QCoreApplication)
#include "tst_recentdatabases.moc"
