/*
 * Runs SqlStatement against a real SQLite file: binding, stepping, resetting, typed columns and
 * the wording of failures. init() makes the file anew before each test and each data row, and the
 * tests then open connections of their own. A statement keeps its first failure, so the tests step
 * first and ask ok() and errorText() afterwards.
 */
#include "core/db/SqlStatement.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestSqlStatement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readsAgainAfterReset();
    void typedValuesKeepTheirType();
    void failureWorded_data();
    void failureWorded();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestSqlStatement::init()
{
    m_file = m_dir.filePath(u"statement.db"_s);
    QFile::remove(m_file);
    SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE t (a TEXT, b INTEGER)");
    // 'x' stands in rows 1 and 3, so one bound value can match several rows, and 'Ü' shows whether
    // text outside ASCII is bound in the encoding the file holds.
    db.exec("INSERT INTO t VALUES ('x', 1), ('y', 2), ('x', 3), ('Ü', 4)");
}

// Collects column 0 until step() returns false. That happens at the end of the rows and on a
// failure alike, so the caller has to ask ok() to tell an empty result from a failed one.
static QString read(SqlStatement& st)
{
    QStringList rows;
    while (st.step())
        rows << QString::number(st.columnInt(0));
    return rows.join(u',');
}

void TestSqlStatement::readsAgainAfterReset()
{
    SQLite::Database db(m_file.toStdString());
    SqlStatement first(db.getHandle(), "SELECT b FROM t WHERE a IN (?, ?) ORDER BY b");
    // The list fills the parameters from 1 on: 'x' goes to the first and 'Ü' to the second, which
    // selects 1, 3 and 4.
    QVERIFY(first.bind(1, QStringList{u"x"_s, u"Ü"_s}));
    // Moved after binding, so the new owner has to carry the bound values along with the
    // statement.
    SqlStatement st = std::move(first);
    QCOMPARE(read(st), u"1,3,4"_s);
    QVERIFY(st.ok());
    st.reset();
    QCOMPARE(read(st), u"1,3,4"_s);
    // SQLite takes no new values for a statement that has run until it is reset. Parameter 1 keeps
    // 'x', so with 'y' as the second the rows are 1, 2 and 3.
    st.reset();
    QVERIFY(st.bind(2, u"y"_s));
    QCOMPARE(read(st), u"1,2,3"_s);
}

void TestSqlStatement::typedValuesKeepTheirType()
{
    SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
    // Columns declared without a type have no affinity, so SQLite does not convert what is bound
    // to them.
    db.exec("CREATE TABLE v (t, i, r, n)");
    const std::string text = "Ü x";
    const int64_t large = 9007199254740993; // no double holds it
    SqlStatement insert(db, "INSERT INTO v VALUES (?, ?, ?, NULL)");
    QVERIFY(insert.bindView(1, text));
    QVERIFY(insert.bindInt64(2, large));
    QVERIFY(insert.bindDouble(3, 0.25));
    // An INSERT yields no row, so step() returns false on success too; ok() tells the two apart.
    QVERIFY(!insert.step());
    QVERIFY(insert.ok());

    // A copy through bindColumn stores each value as it was stored, NULL included.
    SqlStatement original(db, "SELECT t, i, r, n FROM v");
    QVERIFY(original.step());
    SqlStatement copy(db, "INSERT INTO v VALUES (?, ?, ?, ?)");
    for (int i = 0; i < 4; ++i)
        QVERIFY(copy.bindColumn(i + 1, original, i));
    QVERIFY(!copy.step());
    QVERIFY(copy.ok());

    SqlStatement read(db, "SELECT t, i, r, n, typeof(t) || typeof(i) || typeof(r) || typeof(n) "
                          "FROM v ORDER BY rowid");
    for (int row = 0; row < 2; ++row) {
        QVERIFY(read.step());
        QCOMPARE(read.columnText(0), u"Ü x"_s);
        QVERIFY(read.columnView(0) == text);
        QCOMPARE(read.columnInt64(1), large);
        QCOMPARE(read.columnDouble(2), 0.25);
        QVERIFY(read.columnView(3).empty());
        QCOMPARE(read.columnInt(3), 0);
        QCOMPARE(read.columnText(4), u"textintegerrealnull"_s);
    }
    QVERIFY(!read.step());
    QVERIFY(read.ok());

    // A parameter the statement does not have is a failure, and the first one stays.
    insert.reset();
    QVERIFY(!insert.bindInt64(9, 1));
    // Parameter 1 exists, so only the failure kept from the call before can refuse this one.
    QVERIFY(!insert.bindDouble(1, 1.0));
    QCOMPARE(insert.errorText(), u"column index out of range."_s);
}

void TestSqlStatement::failureWorded_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("lockedByWriter");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown column")
        << "SELECT c FROM t"_ba << QStringList() << false << u"no such column: c."_s;
    QTest::newRow("more values than parameters")
        << "SELECT b FROM t WHERE a = ?"_ba << QStringList{u"x"_s, u"y"_s} << false
        << u"column index out of range."_s;
    QTest::newRow("file held by another writer")
        << "SELECT b FROM t"_ba << QStringList() << true
        << u"It is in use by another program; try again when that program is done."_s;
}

void TestSqlStatement::failureWorded()
{
    QFETCH(QByteArray, sql);
    QFETCH(QStringList, values);
    QFETCH(bool, lockedByWriter);
    QFETCH(QString, text);
    SQLite::Database db(m_file.toStdString());
    // SQL that cannot be prepared does not throw here: the statement keeps the failure, and
    // errorText() tells it below.
    SqlStatement st(db.getHandle(), sql.toStdString());
    SQLite::Database writer(m_file.toStdString(), SQLite::OPEN_READWRITE);
    if (lockedByWriter)
        writer.exec("BEGIN EXCLUSIVE");
    st.bind(1, values);
    QCOMPARE(read(st), QString());
    QVERIFY(!st.ok());
    QCOMPARE(st.errorText(), text);
    // The first failure stays the one told, whatever is tried after it.
    QVERIFY(!st.bind(1, u"x"_s));
    QCOMPARE(st.errorText(), text);
    if (lockedByWriter) {
        // Once the other program is done, the same statement runs.
        writer.exec("COMMIT");
        // reset() has to drop the kept failure too, or the statement could not run again after the
        // lock is gone.
        st.reset();
        QCOMPARE(read(st), u"1,2,3,4"_s);
    }
}

VENTAREL_TEST_MAIN(TestSqlStatement, QCoreApplication)
#include "tst_sqlstatement.moc"
