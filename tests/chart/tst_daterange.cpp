/*
 * Checks the dates each range preset stands for on a given day, and the names and captions of the
 * presets. The day is passed in and not read from the clock, so the rows can pin down year starts,
 * leap years and the edges of a week. presets runs once per row and, besides the dates, makes sure
 * that the preset can be reached by a name.
 */
#include "core/chart/DateRange.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

class TestDateRange : public QObject
{
    Q_OBJECT
private slots:
    void presets_data();
    void presets();
    void customHasNoDates();
};

void TestDateRange::presets_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // Three days of one week, which runs from Sunday to Saturday. "Last week" must give 6 to 12
    // December for each of them: on the Sunday a new week has just begun, and on the Saturday the
    // current one still counts as running.
    const QDate sunday(2026, 12, 13), saturday(2026, 12, 19), wednesday(2026, 12, 16);
    const int thisWeek = int(RangePreset::ThisWeek), lastWeek = int(RangePreset::LastWeek),
              thisMonth = int(RangePreset::ThisMonth), lastMonth = int(RangePreset::LastMonth);
    // On its first day the week so far is a single day, so start and end are equal.
    QTest::newRow("this week on a Sunday") << sunday << thisWeek << sunday << sunday;
    QTest::newRow("this week on a Wednesday") << wednesday << thisWeek << sunday << wednesday;
    QTest::newRow("last week on a Saturday")
        << saturday << lastWeek << QDate(2026, 12, 6) << QDate(2026, 12, 12);
    QTest::newRow("last week on a Sunday")
        << sunday << lastWeek << QDate(2026, 12, 6) << QDate(2026, 12, 12);
    QTest::newRow("last week on a Wednesday")
        << wednesday << lastWeek << QDate(2026, 12, 6) << QDate(2026, 12, 12);
    QTest::newRow("this month on the first")
        << QDate(2026, 12, 1) << thisMonth << QDate(2026, 12, 1) << QDate(2026, 12, 1);
    QTest::newRow("this month mid-month")
        << wednesday << thisMonth << QDate(2026, 12, 1) << wednesday;
    QTest::newRow("last month on the first")
        << QDate(2026, 12, 1) << lastMonth << QDate(2026, 11, 1) << QDate(2026, 11, 30);
    // The month before January lies in the year before, so both year and month have to change.
    QTest::newRow("last month in January")
        << QDate(2027, 1, 15) << lastMonth << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("last month in March, leap year")
        << QDate(2028, 3, 10) << lastMonth << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    // Today is a 31st, a day February lacks; the result must still be the whole of February.
    QTest::newRow("last month in March")
        << QDate(2027, 3, 31) << lastMonth << QDate(2027, 2, 1) << QDate(2027, 2, 28);
    // These bounds are fixed and don't depend on today.
    QTest::newRow("all") << wednesday << int(RangePreset::All) << QDate(1989, 1, 1)
                         << QDate(2032, 1, 1);
    const int yesterday = int(RangePreset::Yesterday), last7 = int(RangePreset::Last7Days),
              last30 = int(RangePreset::Last30Days), thisYear = int(RangePreset::ThisYear),
              lastYear = int(RangePreset::LastYear);
    QTest::newRow("yesterday on the first of a year")
        << QDate(2027, 1, 1) << yesterday << QDate(2026, 12, 31) << QDate(2026, 12, 31);
    // Ends yesterday: 9 to 15 December makes seven days, with the 16th left out.
    QTest::newRow("last 7 days leave today out")
        << wednesday << last7 << QDate(2026, 12, 9) << QDate(2026, 12, 15);
    QTest::newRow("last 7 days across a month")
        << QDate(2026, 12, 3) << last7 << QDate(2026, 11, 26) << QDate(2026, 12, 2);
    // 21 days from 9 to 29 February plus 9 in March make 30. Without the leap day the start would
    // be 7 February.
    QTest::newRow("last 30 days over a leap February")
        << QDate(2028, 3, 10) << last30 << QDate(2028, 2, 9) << QDate(2028, 3, 9);
    QTest::newRow("this year on the first of January")
        << QDate(2027, 1, 1) << thisYear << QDate(2027, 1, 1) << QDate(2027, 1, 1);
    QTest::newRow("this year at its end")
        << QDate(2028, 12, 31) << thisYear << QDate(2028, 1, 1) << QDate(2028, 12, 31);
    QTest::newRow("last year on the first of January")
        << QDate(2027, 1, 1) << lastYear << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    QTest::newRow("last year mid-year")
        << wednesday << lastYear << QDate(2025, 1, 1) << QDate(2025, 12, 31);
}

void TestDateRange::presets()
{
    QFETCH(QDate, today);
    QFETCH(int, preset);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    // A time in the middle of the day, so that an end at midnight or at the day's last second
    // differs from now.
    const QDateTime now(today, QTime(14, 30, 5));
    const auto r = presetRange(RangePreset(preset), now);
    QVERIFY(r);
    QCOMPARE(r->start.date(), start);
    QCOMPARE(r->end.date(), end);
    const RangePreset p = RangePreset(preset);
    // Presets that are still running end at this very moment, time included. For the others only
    // the dates are checked.
    if (p == RangePreset::ThisWeek || p == RangePreset::ThisMonth || p == RangePreset::ThisYear)
        QCOMPARE(r->end, now);
    // The command line reaches every preset by its name.
    const QStringList names = presetNames().split(u", "_s);
    // One less than the number of presets, because Custom has no name to be called by.
    QCOMPARE(names.size(), kPresetCount - 1);
    const auto named = std::find_if(names.begin(), names.end(),
                                    [&](const QString& n) { return presetFromName(n) == p; });
    QVERIFY2(named != names.end(), qPrintable(presetCaption(p)));
}

void TestDateRange::customHasNoDates()
{
    // Custom takes its dates from the user, so there is no range to compute and the result is
    // empty.
    QVERIFY(!presetRange(RangePreset::Custom, QDateTime::currentDateTime()));
    QCOMPARE(presetCaption(RangePreset::LastWeek), u"Last week"_s);
    QCOMPARE(presetFromName(u"last-month"_s), RangePreset::LastMonth);
    QCOMPARE(presetCaption(RangePreset::Last30Days), u"Last 30 days"_s);
    QCOMPARE(presetFromName(u"last-7-days"_s), RangePreset::Last7Days);
    QVERIFY(!presetFromName(u"custom"_s));
    // A name must match in full; one missing letter is enough to be refused.
    QVERIFY(!presetFromName(u"last-7-day"_s));
}

VENTAREL_TEST_MAIN(TestDateRange, QCoreApplication)
#include "tst_daterange.moc"
