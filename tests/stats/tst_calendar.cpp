/*
 * Checks Calendar's day arithmetic against QDate and against fixed tables. Day numbers, weekdays
 * and days of the year are worked out by both sides, for single dates and then for a run of four
 * years, while valid days and week numbers are compared with values listed by hand. The tests
 * share no state, so their order does not matter.
 */
#include "core/stats/Calendar.h"
#include "support/TestMain.h"

#include <QDate>

// The calendar is checked against QDate, which computes the same days its own way.
class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    void validDays_data();
    void validDays();
    void daysAgreeWithQDate_data();
    void daysAgreeWithQDate();
    void everyDayOfFourYearsAgrees();
    void weeksStartOnSunday_data();
    void weeksStartOnSunday();
};

void TestCalendar::validDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("valid");
    QTest::newRow("leap day of a leap year") << 2008 << 2 << 29 << true;
    QTest::newRow("leap day of a century") << 1900 << 2 << 29 << false;
    QTest::newRow("leap day of 2000") << 2000 << 2 << 29 << true;
    QTest::newRow("31 April") << 2007 << 4 << 31 << false;
    QTest::newRow("month 13") << 2007 << 13 << 1 << false;
    QTest::newRow("day 0") << 2007 << 1 << 0 << false;
    // The accepted years run from 1 to 9999, so year 0 here and year 10000 below, just outside
    // either end, have to be refused.
    QTest::newRow("year 0") << 0 << 1 << 1 << false;
    QTest::newRow("first day") << 1 << 1 << 1 << true;
    QTest::newRow("last day") << 9999 << 12 << 31 << true;
    QTest::newRow("year 10000") << 10000 << 1 << 1 << false;
    QTest::newRow("day 32") << 2007 << 1 << 32 << false;
}

void TestCalendar::validDays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, valid);
    QCOMPARE(Calendar::isValidDay(year, month, day), valid);
}

void TestCalendar::daysAgreeWithQDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("epoch") << QDate(1970, 1, 1);
    QTest::newRow("day before the epoch") << QDate(1969, 12, 31);
    QTest::newRow("first day") << QDate(1, 1, 1);
    QTest::newRow("last day") << QDate(9999, 12, 31);
    QTest::newRow("leap day") << QDate(2008, 2, 29);
    QTest::newRow("a report's Monday") << QDate(2007, 3, 5);
}

void TestCalendar::daysAgreeWithQDate()
{
    QFETCH(QDate, date);
    const int y = date.year(), m = date.month(), d = date.day();
    // Days before 1970 count below zero: 31 December 1969 is -1.
    QCOMPARE(Calendar::daysSinceEpoch(y, m, d), QDate(1970, 1, 1).daysTo(date));
    // QDate numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the other
    // days alone, so Monday 5 March 2007 is 1.
    QCOMPARE(Calendar::weekday(y, m, d), date.dayOfWeek() % 7);
    QCOMPARE(Calendar::dayOfYear(y, m, d), date.dayOfYear());
}

void TestCalendar::everyDayOfFourYearsAgrees()
{
    // A leap year, a century's leap year and the years around them.
    for (QDate date(1999, 1, 1); date.year() < 2003; date = date.addDays(1)) {
        const int y = date.year(), m = date.month(), d = date.day();
        QCOMPARE(Calendar::daysSinceEpoch(y, m, d), QDate(1970, 1, 1).daysTo(date));
        QCOMPARE(Calendar::weekday(y, m, d), date.dayOfWeek() % 7);
        QCOMPARE(Calendar::dayOfYear(y, m, d), date.dayOfYear());
    }
}

void TestCalendar::weeksStartOnSunday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");
    QTest::newRow("1 Jan 2005, a Saturday") << QDate(2005, 1, 1) << 1;
    QTest::newRow("the Sunday after it") << QDate(2005, 1, 2) << 2;
    QTest::newRow("1 Jan 2006, a Sunday") << QDate(2006, 1, 1) << 1;
    QTest::newRow("the Saturday after it") << QDate(2006, 1, 7) << 1;
    // 1 January 2000 is a Saturday and makes up week 1 alone; week 2 starts on day 2 and another
    // week every 7 days after it. 31 December is day 366 = 2 + 52 * 7, so it opens week 2 + 52 =
    // 54.
    QTest::newRow("31 Dec 2000, week 54") << QDate(2000, 12, 31) << 54;
    QTest::newRow("31 Dec 2007") << QDate(2007, 12, 31) << 53;
}

void TestCalendar::weeksStartOnSunday()
{
    QFETCH(QDate, date);
    QFETCH(int, week);
    QCOMPARE(Calendar::weekOfYear(date.year(), date.month(), date.day()), week);
}

VENTAREL_TEST_MAIN(TestCalendar, QCoreApplication)
#include "tst_calendar.moc"
