/*
 * Checks how Status and Result tell success from failure: which text a failure keeps, and what
 * reading a value gives in either case. The Status cases come from a table of rows; the two Result
 * tests set up their one case themselves.
 */
#include "core/db/Result.h"
#include "support/TestMain.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

class TestResult : public QObject
{
    Q_OBJECT
private slots:
    void statusOutcome_data();
    void statusOutcome();
    void valueOfFailureThrows();
    void valueOfSuccess();
};

void TestResult::statusOutcome_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("success") << false << QString() << true;
    QTest::newRow("failure with a text") << true << u"The disk is full."_s << false;
    // A failure stays a failure without a text, so ok() cannot be worked out from whether error is
    // empty.
    QTest::newRow("failure whose text came out empty") << true << QString() << false;
}

void TestResult::statusOutcome()
{
    QFETCH(bool, failed);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const Status s = failed ? Status::failure(text) : Status::success();
    QCOMPARE(s.ok(), ok);
    QCOMPARE(bool(s), ok);
    QCOMPARE(s.error, text);
    QCOMPARE(Status().ok(), true);
}

void TestResult::valueOfFailureThrows()
{
    Result<QString> r = Result<QString>::failure(u"It is damaged."_s);
    QVERIFY(!r);
    QCOMPARE(r.error(), u"It is damaged."_s);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, r.value());
    // std::as_const reaches value() through a const reference, where it has to throw just as on a
    // Result that may be changed.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, std::as_const(r).value());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, r.take());
}

void TestResult::valueOfSuccess()
{
    Result<QString> r = Result<QString>::success(u"tblGoogleDays"_s);
    QVERIFY(r);
    QCOMPARE(r.value(), u"tblGoogleDays"_s);
    QCOMPARE(r.take(), u"tblGoogleDays"_s);
}

VENTAREL_TEST_MAIN(TestResult, QCoreApplication)
#include "tst_result.moc"
