/*
 * Checks the small conversions applied to the values of a report line, and the schedule by which
 * ImportProgress decides when to yield. The conversion tests are tables of input and expected
 * result: calendar days to month and week texts, texts to numbers, and texts to dates, where an
 * empty result means refused. The progress tests step an ImportProgress one line at a time with
 * inc, then compare that with advanceTo, which covers many steps in one call.
 */
#include "core/import/ImportProgress.h"
#include "core/import/LineValues.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace LineValues;

class TestLineValues : public QObject
{
    Q_OBJECT
private slots:
    void monthAndWeek_data();
    void monthAndWeek();
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
    void trimming();
    void yieldSchedule_data();
    void yieldSchedule();
    void progressStopsAtMaximum();
    void stretchesYieldAsTheirSteps_data();
    void stretchesYieldAsTheirSteps();
};

// Week 1 is the one holding 1 January, however short, and a new week starts every Sunday. 1
// January 2005 was a Saturday, so 2 January is already in week 2. The year 2000 also began on a
// Saturday and had 366 days, so its last day falls in week 54.
void TestLineValues::monthAndWeek_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("googleMonth");
    QTest::addColumn<QString>("googleWeek");
    QTest::newRow("5 Mar 2007") << 2007 << 3 << 5 << u"2007 03"_s << u"2007 10"_s;
    QTest::newRow("7 Jan 2007, a Sunday") << 2007 << 1 << 7 << u"2007 01"_s << u"2007 02"_s;
    QTest::newRow("31 Dec 2000") << 2000 << 12 << 31 << u"2000 12"_s << u"2000 54"_s;
    QTest::newRow("31 Dec 2007") << 2007 << 12 << 31 << u"2007 12"_s << u"2007 53"_s;
    QTest::newRow("1 Jan 2005, a Saturday") << 2005 << 1 << 1 << u"2005 01"_s << u"2005 01"_s;
    QTest::newRow("2 Jan 2005") << 2005 << 1 << 2 << u"2005 01"_s << u"2005 02"_s;
    QTest::newRow("29 Feb 2008") << 2008 << 2 << 29 << u"2008 02"_s << u"2008 09"_s;
}

void TestLineValues::monthAndWeek()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, googleMonth);
    QFETCH(QString, googleWeek);
    const DayTexts t = dayTexts({year, month, day});
    QCOMPARE(QString::fromLatin1(t.month), googleMonth);
    QCOMPARE(QString::fromLatin1(t.week), googleWeek);
    // QDate serves as an independent reference for the date text and the weekday.
    QCOMPARE(QString::fromLatin1(t.iso), QDate(year, month, day).toString(Qt::ISODate));
    // QDate counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // other days as they are.
    QCOMPARE(weekday({year, month, day}), QDate(year, month, day).dayOfWeek() % 7);
}

// Plain decimal notation is accepted and nothing else. An empty text counts as 0, but a sign or a
// point without digits is refused. A point makes the number real even with nothing behind it, as
// in "3.".
void TestLineValues::numbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "4389"_ba << true << true << 4389.0;
    QTest::newRow("money in millionths") << "38011440"_ba << true << true << 38011440.0;
    QTest::newRow("negative") << "-12"_ba << true << true << -12.0;
    QTest::newRow("plus sign") << "+7"_ba << true << true << 7.0;
    QTest::newRow("fraction") << "0.005468"_ba << true << false << 0.005468;
    QTest::newRow("no leading digit") << ".5"_ba << true << false << 0.5;
    QTest::newRow("trailing point") << "3."_ba << true << false << 3.0;
    QTest::newRow("empty is 0") << ""_ba << true << true << 0.0;
    // Too large for an integer, so it is kept as a real number and not refused.
    QTest::newRow("beyond 64 bits")
        << "123456789012345678901234"_ba << true << false << 123456789012345678901234.0;
    QTest::newRow("comma separator") << "1,5"_ba << false << false << 0.0;
    QTest::newRow("exponent") << "1e5"_ba << false << false << 0.0;
    QTest::newRow("letters") << "12x"_ba << false << false << 0.0;
    QTest::newRow("two points") << "1.2.3"_ba << false << false << 0.0;
    QTest::newRow("sign alone") << "-"_ba << false << false << 0.0;
    QTest::newRow("point alone") << "."_ba << false << false << 0.0;
    QTest::newRow("infinity") << "inf"_ba << false << false << 0.0;
    QTest::newRow("inner blank") << "1 000"_ba << false << false << 0.0;
}

void TestLineValues::numbers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(bool, isInteger);
    QFETCH(double, value);
    const auto n = parseNumber(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(n.has_value(), valid);
    // A refused text has no number to look at; dereferencing the empty optional would be
    // undefined.
    if (!valid)
        return;
    QCOMPARE(n->isInteger, isInteger);
    // The number sits in one of two fields, and isInteger tells which one to read.
    QCOMPARE(n->isInteger ? double(n->integer) : n->real, value);
}

// The year comes first, with two-digit month and day, either with hyphens or without. A time may
// follow and is dropped, but it must be valid: "T25:00" refuses the whole text.
void TestLineValues::dates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("iso"); // empty: refused
    QTest::newRow("year-month-day") << "2007-03-05"_ba << u"2007-03-05"_s;
    QTest::newRow("with a time") << "2007-03-05T00:00:00"_ba << u"2007-03-05"_s;
    QTest::newRow("with a spaced time") << "2007-03-05 13:45"_ba << u"2007-03-05"_s;
    QTest::newRow("with time and zone") << "2007-03-05T10:00:00.5+01:00"_ba << u"2007-03-05"_s;
    QTest::newRow("compact") << "20070305"_ba << u"2007-03-05"_s;
    QTest::newRow("leap day") << "2008-02-29"_ba << u"2008-02-29"_s;
    QTest::newRow("no leap day") << "2007-02-29"_ba << QString();
    // A century year is a leap year only when 400 divides it, so 29 February exists in 2000 but
    // not in 1900.
    QTest::newRow("1900 no leap") << "19000229"_ba << QString();
    QTest::newRow("2000 leap") << "20000229"_ba << u"2000-02-29"_s;
    QTest::newRow("month 13") << "2007-13-01"_ba << QString();
    QTest::newRow("day 0") << "2007-01-00"_ba << QString();
    QTest::newRow("day-month-year") << "05.03.2007"_ba << QString();
    QTest::newRow("us order") << "3/5/2007"_ba << QString();
    QTest::newRow("junk after") << "2007-03-05x"_ba << QString();
    QTest::newRow("bad time") << "2007-03-05T25:00"_ba << QString();
    QTest::newRow("short") << "2007-3-5"_ba << QString();
    QTest::newRow("year 0") << "0000-01-01"_ba << QString();
    QTest::newRow("empty") << ""_ba << QString();
}

void TestLineValues::dates()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, iso);
    const auto d = parseDate(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(d.has_value(), !iso.isEmpty());
    if (d)
        QCOMPARE(QString::fromLatin1(dayTexts(*d).iso), iso);
}

// Blanks, tabs and line ends go from both ends while the blank inside stays. A text of blanks
// alone becomes an empty view.
void TestLineValues::trimming()
{
    QCOMPARE(trimmed("  a b \t\r\n"), std::string_view("a b"));
    QCOMPARE(trimmed("   "), std::string_view());
    QCOMPARE(trimmed("x"), std::string_view("x"));
}

// The first line yields and then every k-th after it, where the rows fit k = lines / 30 rounded
// down. For 29 lines that would be 0, and every line yields instead. For 1000 lines k is 33, so
// the last yield is at 1 + 30 × 33 = 991.
void TestLineValues::yieldSchedule_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("yieldingLines");
    auto every = [](int first, int last, int step) {
        QList<int> l;
        for (int i = first; i <= last; i += step)
            l << i;
        return l;
    };
    QTest::newRow("29 lines: every line") << 29 << every(1, 29, 1);
    QTest::newRow("30 lines: k = 1") << 30 << every(1, 30, 1);
    QTest::newRow("100 lines: k = 3") << 100 << every(1, 100, 3);
    QTest::newRow("1000 lines: k = 33") << 1000 << every(1, 991, 33);
    QTest::newRow("no lines") << 0 << QList<int>();
}

void TestLineValues::yieldSchedule()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, yieldingLines);
    ImportProgress p;
    p.init(0, lines);
    QList<int> yielded;
    for (int line = 1; line <= lines; ++line) {
        if (p.inc())
            yielded << line;
        // The value moves with every line, whether or not the line yields.
        QCOMPARE(p.value(), line);
    }
    QCOMPARE(yielded, yieldingLines);
}

void TestLineValues::progressStopsAtMaximum()
{
    ImportProgress p;
    p.init(0, 2);
    QVERIFY(p.inc());
    QVERIFY(p.inc());
    // At the maximum a further step neither yields nor moves the value.
    QVERIFY(!p.inc());
    QCOMPARE(p.value(), 2);
    // The same object can be started again, with a minimum other than 0.
    p.init(5, 40);
    QCOMPARE(p.value(), 5);
    QCOMPARE(p.minimum(), 5);
    QCOMPARE(p.maximum(), 40);
}

// The stretch lengths are set against k. With 1000 steps k is 33: stretches of 7 often hold no
// yielding step, stretches of 33 hold exactly one, and the first stretch of 34 holds two, steps 1
// and 34, which must still give a single yield.
void TestLineValues::stretchesYieldAsTheirSteps_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("stretch"); // steps at a time
    QTest::newRow("20 steps, 3 at a time") << 20 << 3;
    QTest::newRow("1000 steps, 7 at a time") << 1000 << 7;
    QTest::newRow("1000 steps, k at a time") << 1000 << 33;
    QTest::newRow("1000 steps, k + 1 at a time") << 1000 << 34;
    QTest::newRow("100000 steps, 65536 at a time") << 100'000 << 65'536;
}

// Runs two counters side by side, one by single steps and one by stretches. A stretch must yield
// exactly when at least one of its single steps did.
void TestLineValues::stretchesYieldAsTheirSteps()
{
    QFETCH(int, maximum);
    QFETCH(int, stretch);
    ImportProgress steps, stretches;
    steps.init(0, maximum);
    stretches.init(0, maximum);
    int yields = 0;
    // The last target may lie beyond the maximum, as 21 does for 20 steps taken 3 at a time;
    // advanceTo must then stop at 20.
    for (int64_t to = stretch; steps.value() < maximum; to += stretch) {
        bool anyStep = false;
        // inc stands left of the || on purpose: the other way round it would be skipped after the
        // first yield, and this loop would never end.
        while (steps.value() < std::min<int64_t>(to, maximum))
            anyStep = steps.inc() || anyStep;
        QCOMPARE(stretches.advanceTo(to), anyStep);
        QCOMPARE(stretches.value(), steps.value());
        yields += anyStep ? 1 : 0;
    }
    // Guards against two counters that agree only because neither ever yields.
    QVERIFY(yields > 0);
    QVERIFY(!stretches.advanceTo(maximum + 1));
    QVERIFY(!stretches.advanceTo(0)); // never back
    QCOMPARE(stretches.value(), maximum);
}

// No widgets here, so a QCoreApplication is enough.
VENTAREL_TEST_MAIN(TestLineValues, QCoreApplication)
#include "tst_linevalues.moc"
