#include "db/Columns.h"
#include "db/DatabaseFile.h"
#include "db/ImportLog.h"
#include "db/Schema.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <QFile>

using namespace Qt::StringLiterals;

class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void tableHasAllColumns();
    void textColumnsIgnoreCase();
    void identityIsUnique();
    void openRefuses_data();
    void openRefuses();
    void newerVersionRefused();
    void olderFileGainsTheImportLog();
    void createReplacesOnlyWhenComplete();
    void createInMissingFolderFails();
    void cleanEmptiesButKeepsFile();
    void secondWriterWaitsThenReportsBusy();
    void openOrCreateMakesFolderAndFile();

private:
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
    QTemporaryDir m_dir;
};

void TestDatabase::init()
{
    QVERIFY(m_dir.isValid());
}

void TestDatabase::tableHasAllColumns()
{
    const QString file = path(u"cols.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    SQLite::Statement info(*db.value(), "PRAGMA table_info(tblGoogleDays)");
    QStringList names;
    while (info.executeStep())
        names << QString::fromUtf8(info.getColumn(1).getText());
    QCOMPARE(names.size(), 37);
    QCOMPARE(names.first(), u"GoogleDayId"_s);
    for (const ColumnDef& c : dataColumns())
        QVERIFY2(names.contains(QString(c.name)), c.name.data());
    QCOMPARE(db.value()->execAndGet("PRAGMA application_id").getInt(), kApplicationId);
    QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);

    int known = 0;
    for (const ColumnDef& c : dataColumns())
        known += c.reportName.isEmpty() ? 0 : 1;
    QCOMPARE(known, kKnownColumnCount);
    QCOMPARE(reportColumnIndex(u"CONVCOST"), columnIndex(QLatin1StringView("ConvCost")));
    QCOMPARE(reportColumnIndex(u"imps"), columnIndex(QLatin1StringView("Impressions")));
    QVERIFY(!reportColumnIndex(u"GoogleMonth"));
}

void TestDatabase::textColumnsIgnoreCase()
{
    const QString file = path(u"case.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    insertLine(*db, {{u"Campaign"_s, u"Shoes"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    SQLite::Statement q(*db, "SELECT COUNT(*) FROM tblGoogleDays WHERE campaign = ?");
    q.bind(1, "SHOES");
    QVERIFY(q.executeStep());
    QCOMPARE(q.getColumn(0).getInt(), 1);
}

void TestDatabase::identityIsUnique()
{
    const QString file = path(u"identity.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    const QVariantMap line{{u"Campaign"_s, u"c"_s},
                           {u"Adgroup"_s, u"a"_s},
                           {u"KeyWord"_s, u"k"_s},
                           {u"kwType"_s, u"Exact"_s},
                           {u"CreativeId"_s, 7},
                           {u"GoogleDate"_s, u"2007-03-05"_s},
                           {u"AdwordsTyp"_s, u"Search Only"_s}};
    insertLine(*db, line);
    QVariantMap otherNetworkAndCase = line;
    otherNetworkAndCase[u"AdwordsTyp"_s] = u"Content Only"_s;
    otherNetworkAndCase[u"KeyWord"_s] = u"K"_s;
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, insertLine(*db, otherNetworkAndCase));
    QVariantMap otherDay = line;
    otherDay[u"GoogleDate"_s] = u"2007-03-06"_s;
    insertLine(*db, otherDay);
    QCOMPARE(lineCount(*db), 2);
}

void TestDatabase::openRefuses_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << QByteArray("campaign,clicks\nshoes,3\n") << u"not a database"_s;
    QTest::newRow("empty file") << QByteArray() << u"not a Ventarel database"_s;
    QTest::newRow("other program") << QByteArray("sqlite:other") << u"not a Ventarel database"_s;
    QTest::newRow("read-only") << QByteArray("sqlite:ventarel-readonly") << u"read-only"_s;
    QTest::newRow("missing") << QByteArray("none") << u"does not exist"_s;
}

void TestDatabase::openRefuses()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".vtr"_s);
    if (content == "sqlite:other") {
        SQLite::Database other(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE notes (body TEXT)");
    } else if (content == "sqlite:ventarel-readonly") {
        QVERIFY(createDatabaseFile(file).ok());
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    } else if (content != "none") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    auto r = openDatabaseFile(file);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().contains(reason), qPrintable(r.error()));
    QVERIFY2(r.error().contains(file), qPrintable(r.error()));
}

void TestDatabase::newerVersionRefused()
{
    const QString file = path(u"newer.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA user_version = 99");
    }
    auto r = openDatabaseFile(file);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().contains(u"newer version"_s), qPrintable(r.error()));
}

void TestDatabase::olderFileGainsTheImportLog()
{
    const QString file = path(u"first-version.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        // A file as the first version wrote it: the table of lines alone.
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DROP TABLE tblImports");
        db.exec("PRAGMA user_version = 1");
        insertLine(db, {{u"Campaign"_s, u"kept"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    }
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    QCOMPARE(lineCount(*db.value()), 1);
    logImport(*db.value(), {u"a.csv"_s, 3, 2, 1, 0, u"EUR"_s});
    QCOMPARE(importCurrencies(*db.value()), QStringList{u"EUR"_s});
    db = Result<DatabasePtr>();
    // Opened again, the file is left as it is.
    auto again = openDatabaseFile(file);
    QVERIFY2(again.ok(), qPrintable(again.error()));
    QCOMPARE(again.value()->execAndGet("SELECT count(*) FROM tblImports").getInt(), 1);
}

void TestDatabase::createReplacesOnlyWhenComplete()
{
    const QString file = path(u"replace.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        auto db = openDatabaseFile(file).take();
        insertLine(*db, {{u"Campaign"_s, u"c"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    }
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    QCOMPARE(lineCount(*db), 0);
    // Nothing but the database is left behind in the folder.
    QCOMPARE(QDir(m_dir.path()).entryList({u"*replace*"_s}, QDir::Files | QDir::Hidden),
             QStringList{u"replace.vtr"_s});
}

void TestDatabase::createInMissingFolderFails()
{
    const QString file = path(u"no/such/folder/x.vtr"_s);
    const Status s = createDatabaseFile(file);
    QVERIFY(!s.ok());
    QVERIFY2(s.error.contains(file), qPrintable(s.error));
}

void TestDatabase::cleanEmptiesButKeepsFile()
{
    const QString file = path(u"clean.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    insertLine(*db, {{u"Campaign"_s, u"c"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    QVERIFY(cleanDatabase(*db).ok());
    QCOMPARE(lineCount(*db), 0);
    QVERIFY(cleanDatabase(*db).ok());
    QVERIFY(QFile::exists(file));
}

void TestDatabase::secondWriterWaitsThenReportsBusy()
{
    const QString file = path(u"busy.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto first = openDatabaseFile(file).take();
    auto second = openDatabaseFile(file, 50).take();
    insertLine(*first, {{u"Campaign"_s, u"kept"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    {
        SQLite::Transaction tx(*first);
        insertLine(*first, {{u"Campaign"_s, u"pending"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
        const Status s = cleanDatabase(*second);
        QVERIFY(!s.ok());
        QVERIFY2(s.error.contains(u"in use by another program"_s), qPrintable(s.error));
        tx.commit();
    }
    QCOMPARE(lineCount(*second), 2);
    QVERIFY(cleanDatabase(*second).ok());
    QCOMPARE(lineCount(*first), 0);
}

void TestDatabase::openOrCreateMakesFolderAndFile()
{
    const QString file = path(u"data/Ventarel/Ventarel.vtr"_s);
    auto r = openOrCreateDatabaseFile(file);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QVERIFY(QFile::exists(file));
    QCOMPARE(lineCount(*r.value()), 0);
}

VENTAREL_TEST_MAIN(TestDatabase, QCoreApplication)
#include "tst_database.moc"
