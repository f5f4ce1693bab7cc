/*
 * Exercises the life of a database file: creating, opening, upgrading, emptying and replacing it,
 * and refusing files that are foreign, newer, damaged or in use. Most tests create a file through
 * the program's functions, change it through them or through a plain SQLite connection that
 * bypasses them, and then check the error text, the rows or the bytes on disk. All of them share
 * one temporary folder, so they keep apart by file name, or by a subfolder when the whole listing
 * matters. Connections are closed by scope, and where a block ends often decides whether the next
 * step may replace or reopen the file.
 */
#include "core/db/CarriedFigures.h"
#include "core/db/CleanClose.h"
#include "core/db/Columns.h"
#include "core/db/DatabaseCheck.h"
#include "core/db/DatabaseFile.h"
#include "core/db/ImportLog.h"
#include "core/db/Schema.h"
#include "core/db/SchemaSteps.h"
#include "core/import/ReportReader.h"
#include "support/DamagedCopy.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    void upgradeKeepsEveryRecord();
    void damagedFileRefusedUnchanged_data();
    void damagedFileRefusedUnchanged();
    void damageFoundDuringImportStoresNothing();
    void createNewNeverReplaces();
    void createRefusesAnotherFilesJournal();
    void replaceRefusedWhileInUse();
    void creationLitterRemoved();
    void cleanCloseRecord_data();
    void cleanCloseRecord();

private:
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // A folder of its own, for a test that looks at every file beside its database.
    QString folder(const QString& name) const
    {
        QDir(m_dir.path()).mkpath(name);
        return path(name);
    }
    // Lives as long as the test object, so the files of one test are still there for the next. A
    // new test needs file names of its own.
    QTemporaryDir m_dir;
};

void TestDatabase::init()
{
    // Runs before every test and stops it here if the temporary folder could not be made.
    QVERIFY(m_dir.isValid());
}

void TestDatabase::tableHasAllColumns()
{
    const QString file = path(u"cols.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // Column 1 of each row of table_info is the name of a table column, in the order of the table.
    SQLite::Statement info(*db.value(), "PRAGMA table_info(tblGoogleDays)");
    QStringList names;
    while (info.executeStep())
        names << QString::fromUtf8(info.getColumn(1).getText());
    // The count includes the key in front and the carried column at the end, both checked by place
    // below, besides the data columns.
    QCOMPARE(names.size(), 38);
    QCOMPARE(names.first(), u"GoogleDayId"_s);
    for (const ColumnDef& c : dataColumns())
        QVERIFY2(names.contains(QString(c.name)), c.name.data());
    QCOMPARE(names.last(), QString::fromLatin1(kCarriedColumn));
    QCOMPARE(db.value()->execAndGet("PRAGMA application_id").getInt(), kApplicationId);
    QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);

    // Data columns with an empty report name are not read from downloads. The others must add up
    // to the constant, so a column added to the list without adjusting it fails here.
    int known = 0;
    for (const ColumnDef& c : dataColumns())
        known += c.reportName.isEmpty() ? 0 : 1;
    QCOMPARE(known, kKnownColumnCount);
    // Report headings are found whatever their case, and under the name used in reports: "imps"
    // leads to the column Impressions.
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
    // The query changes no case itself, so "SHOES" finds "Shoes" only through the collation of the
    // column.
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
    // Holds every field of the identity index. Each variation below changes only the fields it is
    // about and keeps the rest equal.
    const QVariantMap line{{u"Campaign"_s, u"c"_s},
                           {u"Adgroup"_s, u"a"_s},
                           {u"KeyWord"_s, u"k"_s},
                           {u"kwType"_s, u"Exact"_s},
                           {u"CreativeId"_s, 7},
                           {u"GoogleDate"_s, u"2007-03-05"_s},
                           {u"AdwordsTyp"_s, u"Search Only"_s}};
    insertLine(*db, line);
    QVariantMap otherCase = line;
    otherCase[u"KeyWord"_s] = u"K"_s;
    otherCase[u"AdwordsTyp"_s] = u"SEARCH ONLY"_s;
    // The index compares text without regard to case, so k and K in the same network on the same
    // day are one line, and SQLite refuses the second.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, insertLine(*db, otherCase));
    QVariantMap otherNetwork = line;
    otherNetwork[u"AdwordsTyp"_s] = u"Content Only"_s;
    insertLine(*db, otherNetwork);
    QVariantMap otherDay = line;
    otherDay[u"GoogleDate"_s] = u"2007-03-06"_s;
    insertLine(*db, otherDay);
    // The first line, the one for the other network and the one for the other day. The refused
    // insert left nothing behind.
    QCOMPARE(lineCount(*db), 3);
}

void TestDatabase::openRefuses_data()
{
    // Either the bytes to write or a keyword: the values with "sqlite:" make openRefuses() build a
    // real database, and "none" leaves the file out.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << QByteArray("campaign,clicks\nshoes,3\n") << u"not a database"_s;
    // SQLite accepts an empty file as a database without tables, so the refusal has to come from
    // Ventarel's own check and is worded differently from the one for the text file.
    QTest::newRow("empty file") << QByteArray() << u"not a Ventarel database"_s;
    QTest::newRow("other program") << QByteArray("sqlite:other") << u"not a Ventarel database"_s;
    QTest::newRow("read-only") << QByteArray("sqlite:ventarel-readonly") << u"read-only"_s;
    QTest::newRow("missing") << QByteArray("none") << u"does not exist"_s;
}

void TestDatabase::openRefuses()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // Named after the row, so the rows do not meet each other's files.
    const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".vtr"_s);
    if (content == "sqlite:other") {
        SQLite::Database other(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Until something is written, the new file stays empty. The table makes it a proper SQLite
        // file that lacks Ventarel's mark.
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
    // Whatever the reason, the message must say which file was refused.
    QVERIFY2(r.error().contains(file), qPrintable(r.error()));
}

void TestDatabase::newerVersionRefused()
{
    const QString file = path(u"newer.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // 99 stands for any version above the current one. The block closes this connection before
        // the file is opened the regular way.
        db.exec("PRAGMA user_version = 99");
    }
    auto r = openDatabaseFile(file);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().contains(u"newer version"_s), qPrintable(r.error()));
}

static QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + name;
}

void TestDatabase::olderFileGainsTheImportLog()
{
    // A file as the first version wrote it: the table of lines alone.
    const QString file = path(u"first-version.vtr"_s);
    QVERIFY(QFile::copy(fixture(u"db/version-1-without-network.vtr"_s), file));
    // A copy takes over the permissions of the fixture, which may be read-only in the source tree,
    // and the upgrade has to write to it.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    SQLite::Database before(file.toStdString());
    const qint64 lines = lineCount(before);
    // Makes the later comparison meaningful: with no lines at all, an upgrade that lost them would
    // pass.
    QVERIFY(lines > 0);
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    QCOMPARE(lineCount(*db.value()), lines);
    logImport(*db.value(), {u"a.csv"_s, 3, 2, 1, 0, u"EUR"_s});
    QCOMPARE(importCurrencies(*db.value()), QStringList{u"EUR"_s});
    // Assigning an empty result drops the connection, so the next opening starts from the file
    // alone.
    db = Result<DatabasePtr>();
    // Opened again, the file is left as it is.
    auto again = openDatabaseFile(file);
    QVERIFY2(again.ok(), qPrintable(again.error()));
    // The entry logged before is still the only one, so the second opening did not build the table
    // anew.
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
    // Creating over an existing database replaces it by an empty one. The inserting connection was
    // closed by its block, since a file in use would not be replaced.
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
    // Folders are not made here, in contrast to openOrCreateDatabaseFile(), so the missing path is
    // an error that names the file.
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
    // Emptying an empty database succeeds too, so callers need not look for lines first.
    QVERIFY(cleanDatabase(*db).ok());
    QVERIFY(QFile::exists(file));
}

void TestDatabase::secondWriterWaitsThenReportsBusy()
{
    const QString file = path(u"busy.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto first = openDatabaseFile(file).take();
    // Waits only 50 milliseconds for a lock, which keeps the expected refusal quick.
    auto second = openDatabaseFile(file, 50).take();
    insertLine(*first, {{u"Campaign"_s, u"kept"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    {
        // The transaction begins without a lock; the insert below takes the write lock and holds
        // it until the commit.
        SQLite::Transaction tx(*first);
        insertLine(*first, {{u"Campaign"_s, u"pending"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
        const Status s = cleanDatabase(*second);
        QVERIFY(!s.ok());
        QVERIFY2(s.error.contains(u"in use by another program"_s), qPrintable(s.error));
        tx.commit();
    }
    // Both lines are there: the refused emptying deleted nothing, not even the line that had been
    // committed before it.
    QCOMPARE(lineCount(*second), 2);
    // The same connection succeeds once the lock is gone, so the failed attempt left it usable.
    QVERIFY(cleanDatabase(*second).ok());
    QCOMPARE(lineCount(*first), 0);
}

void TestDatabase::openOrCreateMakesFolderAndFile()
{
    // Neither folder of this path exists yet, so two levels have to be made before the file.
    const QString file = path(u"data/Ventarel/Ventarel.vtr"_s);
    auto r = openOrCreateDatabaseFile(file);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QVERIFY(QFile::exists(file));
    QCOMPARE(lineCount(*r.value()), 0);
}

namespace {

// Every record with every column, in key order, as one text per record.
QStringList allRecords(const QString& file)
{
    // A plain read-only connection: openDatabaseFile() would upgrade an old file, and the records
    // could no longer be read as they were before.
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT * FROM tblGoogleDays ORDER BY GoogleDayId");
    QStringList records;
    while (q.executeStep()) {
        QStringList values;
        for (int i = 0; i < q.getColumnCount(); ++i)
            values << QString::fromUtf8(q.getColumn(i).getText());
        records << values.join(u'|');
    }
    return records;
}

// The columns of the identity index in index order, as column 2 of index_info is the name. The
// order is compared as well as the names.
QStringList identityColumns(SQLite::Database& db)
{
    SQLite::Statement q(db, "PRAGMA index_info(ixGoogleDaysIdentity)");
    QStringList names;
    while (q.executeStep())
        names << QString::fromUtf8(q.getColumn(2).getText());
    return names;
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestDatabase::upgradeKeepsEveryRecord()
{
    const QString file = path(u"old.vtr"_s);
    QVERIFY(QFile::copy(fixture(u"db/version-1-without-network.vtr"_s), file));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    // Read while the file is still at version 1, as the measure for what the upgrade has to keep.
    const QStringList before = allRecords(file);
    QCOMPARE(before.size(), 3);
    {
        SQLite::Database old(file.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(old.execAndGet("PRAGMA user_version").getInt(), 1);
        QVERIFY(!identityColumns(old).contains(u"AdwordsTyp"_s));
    }
    // The first pass upgrades the file; the second opens it again and must find the same version
    // and index. Each pass closes its connection at its end.
    for (int open = 0; open < 2; ++open) {
        auto db = openDatabaseFile(file);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(db.value()->execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
        QCOMPARE(identityColumns(*db.value()),
                 QStringList({u"Campaign"_s, u"Adgroup"_s, u"KeyWord"_s, u"kwType"_s,
                              u"AdwordsTyp"_s, u"CreativeId"_s, u"GoogleDate"_s}));
    }
    // Every record kept as it was, counted as carrying every figure so that it shows as before.
    QStringList carryingAll;
    // The upgrade adds one column at the end of the table, so every expected record is the old
    // text followed by "|" and the value for all figures.
    for (const QString& record : before)
        carryingAll << record + u'|' + QString::number(CarriedFigures::kAll);
    QCOMPARE(allRecords(file), carryingAll);
    // A new file is the same as an upgraded one.
    QVERIFY(createDatabaseFile(path(u"new.vtr"_s)).ok());
    auto fresh = openDatabaseFile(path(u"new.vtr"_s)).take();
    SQLite::Database upgraded(file.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(identityColumns(*fresh), identityColumns(upgraded));
    // Raising the schema version without adding a step for it, or the reverse, fails here.
    QCOMPARE(schemaSteps().back().version, kSchemaVersion);
}

void TestDatabase::damagedFileRefusedUnchanged_data()
{
    // The file to damage. An empty text asks the test to build one of the current version.
    QTest::addColumn<QString>("source");
    // The table or index whose page gets damaged, so that damage is looked for in both kinds.
    QTest::addColumn<QByteArray>("tree");
    QTest::newRow("old file, table page")
        << fixture(u"db/version-1-without-network.vtr"_s) << QByteArray("tblGoogleDays");
    QTest::newRow("old file, identity index page")
        << fixture(u"db/version-1-without-network.vtr"_s) << QByteArray("ixGoogleDaysIdentity");
    QTest::newRow("current file, table page") << QString() << QByteArray("tblGoogleDays");
}

void TestDatabase::damagedFileRefusedUnchanged()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, tree);
    if (source.isEmpty()) {
        source = path(u"sound.vtr"_s);
        QVERIFY(createDatabaseFile(source).ok());
        // The connection closes with this block, so all three lines are in the file before it is
        // copied.
        auto db = openDatabaseFile(source).take();
        for (int day = 1; day <= 3; ++day)
            insertLine(*db,
                       {{u"Campaign"_s, u"c"_s}, {u"GoogleDate"_s, u"2007-03-0%1"_s.arg(day)}});
    }
    // The source has to be sound, or the findings below could come from something other than the
    // damage made here.
    QVERIFY(checkDatabaseFile(source).value().isEmpty());
    const QString file = path(u"damaged.vtr"_s);
    QVERIFY(writeDamagedCopy(source, file, tree.constData()));
    const QByteArray damaged = bytesOf(file);

    // The last argument supplies the sentence about the import in the middle of the message; the
    // rest is the same for any purpose.
    auto r = openDatabaseFile(file, kBusyTimeoutMs, OpenFor::Writing, kNothingImported);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().startsWith(file + u" is damaged: "_s), qPrintable(r.error()));
    QVERIFY2(r.error().endsWith(u". Nothing was imported. Make a copy of the file before trying "
                                u"to repair it."_s),
             qPrintable(r.error()));
    // Equal bytes prove that the check comes before the upgrade: an old file with damage is not
    // moved to a newer version first.
    QCOMPARE(bytesOf(file), damaged);
    const auto found = checkDatabaseFile(file);
    QVERIFY(found.ok());
    QVERIFY(!found.value().isEmpty());
    // Checking reads the file and changes nothing either, even when it finds damage.
    QCOMPARE(bytesOf(file), damaged);
}

void TestDatabase::damageFoundDuringImportStoresNothing()
{
    const QString file = path(u"breaks.vtr"_s);
    QVERIFY(QFile::copy(fixture(u"db/version-1-without-network.vtr"_s), file));
    auto db = openDatabaseFile(file);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // The file is damaged behind the open connection, after its check.
    QVERIFY(damageTree(file, "tblGoogleDays"));
    ReportReader reader(fixture(u"report-search-and-content-same-day.xml"_s));
    QVERIFY(reader.open().ok());
    // The check at opening has already passed, so here the import itself has to run into the
    // damage and report it in the same words.
    const ImportResult r = reader.importRows(*db.value());
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(file + u" is damaged: "_s), qPrintable(r.error));
    QVERIFY2(r.error.endsWith(u". Nothing was imported. Make a copy of the file before trying to "
                              u"repair it."_s),
             qPrintable(r.error));
    QCOMPARE(r.stored, 0);
    // SQLite keeps the journal beside the file while a write transaction is open. Its absence
    // shows that the failed import ended its transaction.
    QVERIFY(!QFile::exists(file + u"-journal"_s));
}

void TestDatabase::createNewNeverReplaces()
{
    const QString dir = folder(u"never-replaces"_s);
    const QString file = dir + u"/taken.vtr"_s;
    QVERIFY(createDatabaseFile(file).ok());
    // The connection is a temporary object that closes at the end of this statement, before the
    // next creation is tried.
    insertLine(*openDatabaseFile(file).take(),
               {{u"Campaign"_s, u"first"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    // Finding the name taken is a normal result, told by "existed", and not a failure. The single
    // line still counted below shows that the file was left alone.
    const auto r = createNewDatabaseFile(file);
    QVERIFY(r.ok());
    QVERIFY(r.value().existed);
    QCOMPARE(lineCount(*openDatabaseFile(file).take()), 1);
    const auto fresh = createNewDatabaseFile(dir + u"/fresh.vtr"_s);
    QVERIFY(fresh.ok());
    QVERIFY(!fresh.value().existed);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"fresh.vtr"_s, u"taken.vtr"_s}));
}

void TestDatabase::createRefusesAnotherFilesJournal()
{
    const QString file = path(u"gone.vtr"_s);
    QFile journal(file + u"-journal"_s);
    QVERIFY(journal.open(QIODevice::WriteOnly));
    // SQLite takes a journal beside a database for the remains of an interrupted write and may
    // roll it back into the file. A new database must therefore not be made next to one that
    // belongs to another file.
    journal.write(QByteArray(512, 'j'));
    journal.close();
    const auto r = openOrCreateDatabaseFile(file);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().contains(u"is in the way"_s), qPrintable(r.error()));
    QVERIFY(!QFile::exists(file));
    // The journal is kept byte for byte, as it may still be needed for the database it belongs to.
    QCOMPARE(bytesOf(file + u"-journal"_s), QByteArray(512, 'j'));
}

void TestDatabase::replaceRefusedWhileInUse()
{
    const QString file = path(u"held.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto other = openDatabaseFile(file).take();
    insertLine(*other, {{u"Campaign"_s, u"kept"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    {
        // Another program reading the file holds it.
        SQLite::Statement reading(*other, "SELECT Campaign FROM tblGoogleDays");
        // After one step the statement stands on a row and keeps its read lock until it is
        // destroyed at the end of the block.
        QVERIFY(reading.executeStep());
        const Status s = createDatabaseFile(file, 50);
        QVERIFY(!s.ok());
        QVERIFY2(s.error.contains(u"in use by another program"_s), qPrintable(s.error));
    }
    QCOMPARE(lineCount(*other), 1);
    // Hidden files are listed too, because a new database is first built under a name with a
    // leading dot. The refused creation must have removed it.
    QCOMPARE(QDir(m_dir.path()).entryList({u"*held*"_s}, QDir::Files | QDir::Hidden),
             QStringList{u"held.vtr"_s});
    // Closes the last connection. The same call with the same short wait now replaces the file.
    other.reset();
    QVERIFY(createDatabaseFile(file, 50).ok());
    QCOMPARE(lineCount(*openDatabaseFile(file).take()), 0);
}

void TestDatabase::creationLitterRemoved()
{
    // Gives a process number that is certainly no longer in use, to stand for a program that ended
    // in the middle of a creation. The child leaves with _exit() so that it runs none of the
    // clean-up of the test program.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    QVERIFY(child > 0);
    // Until it is waited for, an ended child still occupies its number and would look alive.
    waitpid(child, nullptr, 0);
    const QString dead = QString::number(child);
    const QString alive = QString::number(getpid());
    const QString dir = folder(u"litter"_s);
    // An hour ago is earlier than the start of this process, so age does not protect the files
    // that get this time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    // What may go: a file whose process is gone, the journal of such a file, and a name that
    // carries no process number at all.
    const QStringList removed = {u".a.vtr.new-"_s + dead + u"-1f2e"_s,
                                 u".a.vtr.new-"_s + dead + u"-1f2e-journal"_s,
                                 u".b.vtr.new-9c0d"_s};
    // What must stay although it is just as old: a file whose process still runs, a name with an
    // ordinary word at its end, and a name without the leading dot.
    const QStringList kept = {u".c.vtr.new-"_s + alive + u"-77aa"_s, u".d.vtr.new-notes"_s,
                              u"e.vtr.new-"_s + dead + u"-1f2e"_s};
    for (const QString& name : removed + kept) {
        QFile f(dir + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The time is set while the file is open, which setFileTime() requires.
        QVERIFY(f.setFileTime(before, QFileDevice::FileModificationTime));
    }
    // Made after this process began: perhaps a creation under way.
    QFile young(dir + u"/.f.vtr.new-"_s + dead + u"-abcd"_s);
    QVERIFY(young.open(QIODevice::WriteOnly));
    young.close();

    // Creating any database clears the litter in its folder, including that of databases with
    // other names.
    QVERIFY(createDatabaseFile(dir + u"/made.vtr"_s).ok());
    QStringList expected = kept;
    expected << young.fileName().section(u'/', -1) << u"made.vtr"_s;
    // The directory is listed by name, so the expected names have to be in the same order.
    expected.sort();
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void TestDatabase::cleanCloseRecord_data()
{
    QTest::addColumn<QString>("after"); // what happens to the file once it is made
    QTest::addColumn<bool>("matches");
    QTest::newRow("made by Ventarel") << u"nothing"_s << true;
    QTest::newRow("a line written by another program") << u"foreign write"_s << false;
    // The content stays the same, yet the record no longer fits. A changed time alone is enough to
    // distrust the file.
    QTest::newRow("only its time changed") << u"touch"_s << false;
    // The record belongs to the one file it was made for; equal bytes under another name do not
    // inherit it.
    QTest::newRow("a copy of it") << u"copy"_s << false;
    QTest::newRow("the record forgotten") << u"forget"_s << false;
    QTest::newRow("a write of Ventarel that ended well") << u"write"_s << true;
    QTest::newRow("a write of Ventarel that failed") << u"failed write"_s << false;
    QTest::newRow("a write that began on a file not trusted") << u"untrusted write"_s << false;
    QTest::newRow("a journal beside it when recorded") << u"journal"_s << false;
}

void TestDatabase::cleanCloseRecord()
{
    QFETCH(QString, after);
    QFETCH(bool, matches);
    QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    // Every row starts from a file with a valid record, so a mismatch at the end comes from the
    // row's own step.
    QVERIFY(CleanClose::matches(file));
    int lines = 0;
    // The counter gives each line a campaign of its own. A row that writes twice would otherwise
    // break the unique identity index.
    const auto line = [&lines](SQLite::Database& db) {
        insertLine(
            db, {{u"Campaign"_s, u"shoes %1"_s.arg(++lines)}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    };
    if (after == u"foreign write"_s) {
        // A plain connection stands for another program: it writes without telling CleanClose.
        SQLite::Database other(file.toStdString(), SQLite::OPEN_READWRITE);
        line(other);
    } else if (after == u"touch"_s) {
        // Without given times, the call sets both times of the file to now and leaves the content
        // alone.
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) == 0);
    } else if (after == u"copy"_s) {
        const QString copy = file + u".copy.vtr"_s;
        QVERIFY(QFile::copy(file, copy));
        file = copy;
    } else if (after == u"forget"_s) {
        CleanClose::forget(file);
    } else if (after == u"write"_s || after == u"failed write"_s) {
        auto db = openDatabaseFile(file).take();
        // The record is withdrawn for the length of the write, so an interruption leaves a file
        // without one. It is back once the block ends, unless failed() was called.
        CleanClose::WriteScope writing(file);
        QVERIFY(!CleanClose::matches(file)); // gone while the write runs
        line(*db);
        if (after == u"failed write"_s)
            writing.failed();
    } else if (after == u"untrusted write"_s) {
        // The foreign line makes the record stale before the scope begins. A write that ends well
        // must not then vouch for a file whose earlier change is unknown.
        SQLite::Database other(file.toStdString(), SQLite::OPEN_READWRITE);
        line(other);
        CleanClose::WriteScope writing(file);
        line(other);
    } else if (after == u"journal"_s) {
        QFile journal(file + u"-journal"_s);
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        // With a journal beside the file, taking the record must not lead to a match. The journal
        // is removed afterwards, so the final check judges the record and not the journal's
        // presence.
        CleanClose::take(file);
        QVERIFY(journal.remove());
    }
    QCOMPARE(CleanClose::matches(file), matches);
}

VENTAREL_TEST_MAIN(TestDatabase, QCoreApplication)
#include "tst_database.moc"
