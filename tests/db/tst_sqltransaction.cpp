/*
 * Checks that SqlTransaction keeps the rows of a committed transaction and takes back those of any
 * other, however its scope is left. Each test starts from a file with one row, made by init(), and
 * counts the rows through one or more connections. A begin that fails is kept as a code and thrown
 * only on request, while a failed commit throws.
 */
#include "core/db/SqlTransaction.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

class TestSqlTransaction : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void keepsOnlyWhatWasCommitted_data();
    void keepsOnlyWhatWasCommitted();
    void busyFileRefusesToBegin();
    void failedCommitRollsBack();

private:
    int rows(SQLite::Database& db) { return db.execAndGet("SELECT COUNT(*) FROM t").getInt(); }

    QTemporaryDir m_dir;
    QString m_file;
};

void TestSqlTransaction::init()
{
    m_file = m_dir.filePath(u"transaction.db"_s);
    QFile::remove(m_file);
    SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE t (a INTEGER)");
    db.exec("INSERT INTO t VALUES (1)");
}

void TestSqlTransaction::keepsOnlyWhatWasCommitted_data()
{
    QTest::addColumn<bool>("commit");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("rowsAfter");
    // One row from init() and two inserted make 3 once committed; without a commit the count falls
    // back to 1.
    QTest::newRow("committed") << true << false << 3;
    QTest::newRow("left without a commit") << false << false << 1;
    QTest::newRow("left by an exception") << false << true << 1;
}

void TestSqlTransaction::keepsOnlyWhatWasCommitted()
{
    QFETCH(bool, commit);
    QFETCH(bool, throws);
    QFETCH(int, rowsAfter);
    SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
    try {
        // tx lives inside the try block, so it is destroyed, and rolls back if still active,
        // before the catch clause and the counts below run.
        SqlTransaction tx(db.getHandle(), SqlTransaction::Mode::Immediate);
        QCOMPARE(tx.beginCode(), 0);
        QVERIFY(tx.active());
        db.exec("INSERT INTO t VALUES (2), (3)");
        QCOMPARE(rows(db), 3);
        if (throws)
            throw std::runtime_error("a write failed");
        if (commit) {
            tx.commitOrThrow();
            QVERIFY(!tx.active());
        }
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(rows(db), rowsAfter);
    // Another connection sees the file as it was left.
    SQLite::Database other(m_file.toStdString());
    QCOMPARE(rows(other), rowsAfter);
}

void TestSqlTransaction::busyFileRefusesToBegin()
{
    SQLite::Database writer(m_file.toStdString(), SQLite::OPEN_READWRITE);
    SqlTransaction held(writer.getHandle(), SqlTransaction::Mode::Exclusive);
    QCOMPARE(held.beginCode(), 0);
    SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
    SqlTransaction tx(db.getHandle(), SqlTransaction::Mode::Immediate);
    // The low byte of an extended SQLite code is its primary code: 517, a kind of busy, gives 517
    // & 0xff = 5.
    QCOMPARE(tx.beginCode() & 0xff, 5); // SQLITE_BUSY
    QVERIFY(!tx.active());
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, tx.throwUnlessBegun());
}

void TestSqlTransaction::failedCommitRollsBack()
{
    SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Database reader(m_file.toStdString());
    {
        SqlTransaction tx(db.getHandle());
        db.exec("INSERT INTO t VALUES (2)");
        // A read in progress holds its lock: the commit cannot write the file.
        SQLite::Statement reading(reader, "SELECT a FROM t");
        // One step, not run to the end, leaves the SELECT open, and with it the shared lock on the
        // file.
        QVERIFY(reading.executeStep());
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, tx.commitOrThrow());
        // SQLite leaves a transaction open when its commit is refused as busy. tx has to stay
        // active as well, or its destructor would not roll back. The reading statement is declared
        // after tx and so is destroyed first, which frees its lock before that rollback.
        QVERIFY(tx.active());
    }
    QCOMPARE(rows(db), 1);
    QCOMPARE(rows(reader), 1);
}

VENTAREL_TEST_MAIN(TestSqlTransaction, QCoreApplication)
#include "tst_sqltransaction.moc"
