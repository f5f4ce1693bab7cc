/*
 * Checks how the period to compare a chart with is derived from the chart's own dates, and how
 * comparisons are looked up by name. periods_data lists ranges with the expected other range, and
 * periods computes each and also checks its length. The rows centre on month ends, leap days and a
 * reversed range, where date arithmetic most easily slips by a day.
 */
#include "core/chart/ComparisonPeriod.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

class TestComparisonPeriod : public QObject
{
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void names();
};

void TestComparisonPeriod::periods_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QDate>("otherFirst");
    QTest::addColumn<QDate>("otherLast");
    // The enum travels as an int column and is cast back in periods(), so it need not be declared
    // to the meta-type system.
    const int previous = int(Comparison::PreviousPeriod), year = int(Comparison::YearEarlier);
    // Sunday to Saturday: the week before, on the same weekdays.
    QTest::newRow("week, previous") << QDate(2026, 12, 6) << QDate(2026, 12, 12) << previous
                                    << QDate(2026, 11, 29) << QDate(2026, 12, 5);
    // The previous period has the same number of days and ends the day before the first: 31 days
    // ending on 28 February start on 29 January, not on the first of a month.
    QTest::newRow("31-day month, previous") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << previous
                                            << QDate(2026, 1, 29) << QDate(2026, 2, 28);
    QTest::newRow("leap February, previous") << QDate(2028, 2, 1) << QDate(2028, 2, 29) << previous
                                             << QDate(2028, 1, 3) << QDate(2028, 1, 31);
    // Each end moves back a year on its own and 29 February becomes the 28th, so 29 days are
    // compared with 28.
    QTest::newRow("leap February, a year earlier")
        << QDate(2028, 2, 1) << QDate(2028, 2, 29) << year << QDate(2027, 2, 1)
        << QDate(2027, 2, 28);
    QTest::newRow("29 February alone, a year earlier")
        << QDate(2028, 2, 29) << QDate(2028, 2, 29) << year << QDate(2027, 2, 28)
        << QDate(2027, 2, 28);
    QTest::newRow("one day, previous") << QDate(2027, 1, 1) << QDate(2027, 1, 1) << previous
                                       << QDate(2026, 12, 31) << QDate(2026, 12, 31);
    // Dates are kept here, not weekdays: the week from Sunday 6 December 2026 is set against one
    // starting on a Saturday.
    QTest::newRow("week, a year earlier") << QDate(2026, 12, 6) << QDate(2026, 12, 12) << year
                                          << QDate(2025, 12, 6) << QDate(2025, 12, 12);
    // A range ending before it starts holds no day, and so does the period before it.
    QTest::newRow("reversed range, previous") << QDate(2026, 5, 10) << QDate(2026, 5, 1) << previous
                                              << QDate(2026, 5, 10) << QDate(2026, 5, 9);
}

void TestComparisonPeriod::periods()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, comparison);
    QFETCH(QDate, otherFirst);
    QFETCH(QDate, otherLast);
    const auto other = comparisonPeriod({first, last}, Comparison(comparison));
    QVERIFY(other);
    QCOMPARE(other->first, otherFirst);
    QCOMPARE(other->last, otherLast);
    // Length is checked for the previous period only, since a year earlier may be a day shorter. A
    // reversed range, here 9 days back, is held to -1, the distance of a range without days. The
    // type is spelled out because daysTo gives a qint64 and -1 is an int.
    if (comparison == int(Comparison::PreviousPeriod))
        QCOMPARE(other->first.daysTo(other->last), std::max<qint64>(first.daysTo(last), -1));
}

void TestComparisonPeriod::names()
{
    QVERIFY(!comparisonPeriod({QDate(2026, 1, 1), QDate(2026, 1, 7)}, Comparison::None));
    QCOMPARE(comparisonFromName(u"previous"_s), Comparison::PreviousPeriod);
    QCOMPARE(comparisonFromName(u"year"_s), Comparison::YearEarlier);
    // The name "none" yields a comparison, while an unknown name yields no value at all. Matching
    // is case-sensitive, so "Previous" is unknown.
    QCOMPARE(comparisonFromName(u"none"_s), Comparison::None);
    QVERIFY(!comparisonFromName(u"Previous"_s));
    QCOMPARE(comparisonCaption(Comparison::YearEarlier), u"Same period last year"_s);
}

VENTAREL_TEST_MAIN(TestComparisonPeriod, QCoreApplication)
#include "tst_comparisonperiod.moc"
