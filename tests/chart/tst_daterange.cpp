#include "chart/DateRange.h"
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
    const QDate sunday(2026, 12, 13), saturday(2026, 12, 19), wednesday(2026, 12, 16);
    const int thisWeek = int(RangePreset::ThisWeek), lastWeek = int(RangePreset::LastWeek),
              thisMonth = int(RangePreset::ThisMonth), lastMonth = int(RangePreset::LastMonth);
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
    QTest::newRow("last month in January")
        << QDate(2027, 1, 15) << lastMonth << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("last month in March, leap year")
        << QDate(2028, 3, 10) << lastMonth << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("last month in March")
        << QDate(2027, 3, 31) << lastMonth << QDate(2027, 2, 1) << QDate(2027, 2, 28);
    QTest::newRow("all") << wednesday << int(RangePreset::All) << QDate(1989, 1, 1)
                         << QDate(2032, 1, 1);
}

void TestDateRange::presets()
{
    QFETCH(QDate, today);
    QFETCH(int, preset);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const QDateTime now(today, QTime(14, 30, 5));
    const auto r = presetRange(RangePreset(preset), now);
    QVERIFY(r);
    QCOMPARE(r->start.date(), start);
    QCOMPARE(r->end.date(), end);
    if (preset == int(RangePreset::ThisWeek) || preset == int(RangePreset::ThisMonth))
        QCOMPARE(r->end, now);
}

void TestDateRange::customHasNoDates()
{
    QVERIFY(!presetRange(RangePreset::Custom, QDateTime::currentDateTime()));
    QCOMPARE(presetCaption(RangePreset::LastWeek), u"Last week"_s);
    QCOMPARE(presetFromName(u"last-month"_s), RangePreset::LastMonth);
    QVERIFY(!presetFromName(u"yesterday"_s));
}

VENTAREL_TEST_MAIN(TestDateRange, QCoreApplication)
#include "tst_daterange.moc"
