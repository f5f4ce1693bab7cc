/*
 * Checks how the names and periods given to --range become a first and a last day. The arguments
 * pass through the same parser and the same range function as in the commands, but the current
 * time is handed in, so the results do not depend on the day of the run.
 */
#include "cli/CliOptions.h"
#include "cli/NodeOptions.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

// The --range names of the command line on a fixed day, read as the commands read them.
class TestRangeOptions : public QObject
{
    Q_OBJECT
private slots:
    void presetNames_data();
    void presetNames();
    void unknownNameListsTheNames();
    void reportPeriod();
};

namespace {

// Turns a parse error into a failed result, so callers have a single value to check whether the
// option or its range was wrong.
Result<NodeOptions::Range> rangeOf(const QStringList& args, const QDateTime& now)
{
    Cli::Usage usage{u"stats"_s, {}, {}, NodeOptions::usageOptions()};
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (!o.error.isEmpty())
        return Result<NodeOptions::Range>::failure(o.error);
    return NodeOptions::range(o, now);
}

} // namespace

void TestRangeOptions::presetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // A Sunday, the first of a month in a leap year.
    QTest::newRow("yesterday") << u"yesterday"_s << QDate(2028, 9, 30) << QDate(2028, 9, 30);
    // Ends with yesterday and counts both ends: 24 to 30 September are seven days, and today, 1
    // October, is left out.
    QTest::newRow("last 7 days") << u"last-7-days"_s << QDate(2028, 9, 24) << QDate(2028, 9, 30);
    QTest::newRow("last 30 days") << u"last-30-days"_s << QDate(2028, 9, 1) << QDate(2028, 9, 30);
    // Unlike the "last" ranges, this one includes today.
    QTest::newRow("this year") << u"this-year"_s << QDate(2028, 1, 1) << QDate(2028, 10, 1);
    QTest::newRow("last year") << u"last-year"_s << QDate(2027, 1, 1) << QDate(2027, 12, 31);
    // Weeks run from Sunday to Saturday. As today is a Sunday, last week happens to be the same as
    // the last seven days.
    QTest::newRow("last week") << u"last-week"_s << QDate(2028, 9, 24) << QDate(2028, 9, 30);
}

void TestRangeOptions::presetNames()
{
    QFETCH(QString, name);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const auto r = rangeOf({u"--range"_s, name}, QDateTime(QDate(2028, 10, 1), QTime(9, 15)));
    QVERIFY2(r, qPrintable(r.error()));
    QCOMPARE(r.value().days.first, first);
    QCOMPARE(r.value().days.last, last);
    // The days alone do not settle it: a set "all" would mean a range without bounds.
    QVERIFY(!r.value().all);
}

void TestRangeOptions::unknownNameListsTheNames()
{
    const auto r = rangeOf({u"--range"_s, u"custom"_s}, QDateTime(QDate(2028, 10, 1), QTime()));
    QVERIFY(!r);
    QVERIFY2(r.error().contains(u"last-30-days, this-year, last-year, not 'custom'"_s),
             qPrintable(r.error()));
}

void TestRangeOptions::reportPeriod()
{
    const QDateTime now(QDate(2028, 10, 1), QTime(9, 15));
    const auto r = rangeOf({u"--range"_s, u"report:2026-05-01..2026-05-08"_s}, now);
    QVERIFY2(r, qPrintable(r.error()));
    QCOMPARE(r.value().days.first, QDate(2026, 5, 1));
    QCOMPARE(r.value().days.last, QDate(2026, 5, 8));
    QVERIFY(!r.value().all);
    // A period that runs backwards is refused, not turned round, and one without days is refused
    // as well.
    QVERIFY(!rangeOf({u"--range"_s, u"report:2026-05-08..2026-05-01"_s}, now));
    QVERIFY(!rangeOf({u"--range"_s, u"report:"_s}, now));
}

VENTAREL_TEST_MAIN(TestRangeOptions, QCoreApplication)
#include "tst_rangeoptions.moc"
