/*
 * Imports the given days into a fresh database file, asks tableDateSpan for the span held there
 * and compares the sentence emptyRangeHint makes of that span with the expected text.
 */
#include "core/chart/EmptyRangeHint.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

// The empty grid's hint names the days the database holds, read from a real file.
class TestEmptyRangeHint : public QObject
{
    Q_OBJECT
private slots:
    void hint_data();
    void hint();
};

void TestEmptyRangeHint::hint_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty database")
        << QStringList() << u"This database holds no lines yet. Import a report to fill it."_s;
    // The latest day goes in first and the earliest second, so a span taken from the order of
    // insertion would read 3/14/2007 to 1/5/2007 and fail.
    QTest::newRow("first and last day, in any order of import")
        << QStringList{u"2007-03-14"_s, u"2006-12-31"_s, u"2007-01-05"_s}
        << u"No line falls in the chosen range. This database holds lines from 12/31/2006 to "
           "3/14/2007."_s;
}

void TestEmptyRangeHint::hint()
{
    QFETCH(QStringList, days);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"held.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    for (const QString& day : days)
        insertCampaignDay(*db, u"c"_s, day, {{u"Clicks"_s, 1}});
    const auto held = tableDateSpan(*db);
    // A database without lines has to pass here too: holding no day is an answer, not an error.
    QVERIFY(held);
    // The locale is fixed because the dates in the sentence follow it.
    QCOMPARE(emptyRangeHint(held.value(), QLocale(QLocale::English, QLocale::UnitedStates)),
             expected);
}

VENTAREL_TEST_MAIN(TestEmptyRangeHint, QCoreApplication)
#include "tst_emptyrangehint.moc"
