/*
 * Saves views to ini files in a temporary directory and reads them back, comparing whole ViewState
 * values. Saving, loading and forgetting get the settings object and the database path on each
 * call, so no window is needed. Loading gives an empty optional when nothing is kept for a path,
 * while a kept view with a bad field still loads with that field replaced.
 */
#include "core/settings/ViewState.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QSettings>

using namespace Qt::StringLiterals;

// The view kept across a restart: restored for the same database only, with values that no
// longer fit read as the start-up defaults.
class TestViewState : public QObject
{
    Q_OBJECT
private slots:
    void restoredForTheSameDatabase();
    void eachDatabaseKeepsItsOwn();
    void forgottenViewIsGone();
    void outOfRangeValues_data();
    void outOfRangeValues();

private:
    // Shared by the tests and removed with the object; each test function uses an ini file name of
    // its own, so their views do not mix.
    QTemporaryDir m_dir;
};

void TestViewState::restoredForTheSameDatabase()
{
    const QString db = m_dir.filePath(u"acme.vtr"_s);
    QFile(db).open(QIODevice::WriteOnly);
    ViewState kept;
    kept.nodeKey = u"1-Campain: 'Spring'"_s;
    kept.range = RangePreset::Custom;
    kept.start = QDate(2007, 3, 1);
    kept.end = QDate(2007, 3, 31);
    kept.comparison = Comparison::YearEarlier;
    kept.metric = 3;
    kept.grouping = ChartGrouping::Weeks;
    {
        QSettings settings(m_dir.filePath(u"view.ini"_s), QSettings::IniFormat);
        kept.save(settings, db);
    }
    // The writing QSettings is gone by now and its destructor has written the values, so this one
    // finds them stored.
    const QSettings reread(m_dir.filePath(u"view.ini"_s), QSettings::IniFormat);
    // The same file spelled with "/./" has to find the view, so the lookup may not depend on the
    // raw path text.
    QCOMPARE(ViewState::load(reread, m_dir.path() + u"/./acme.vtr"_s), kept);
    QVERIFY(!ViewState::load(reread, m_dir.filePath(u"birch.vtr"_s)));
    QVERIFY(!ViewState::load(QSettings(m_dir.filePath(u"none.ini"_s), QSettings::IniFormat), db));
}

void TestViewState::eachDatabaseKeepsItsOwn()
{
    QSettings settings(m_dir.filePath(u"many.ini"_s), QSettings::IniFormat);
    const QString acme = m_dir.filePath(u"acme.vtr"_s), birch = m_dir.filePath(u"birch.vtr"_s);
    ViewState a;
    a.nodeKey = u"1-Campain: 'Spring'"_s;
    a.range = RangePreset::ThisYear;
    ViewState b;
    b.range = RangePreset::Custom;
    b.start = QDate(2006, 1, 1);
    b.end = QDate(2006, 12, 31);
    b.metric = 2;
    a.save(settings, acme);
    b.save(settings, birch); // the last one saved
    QCOMPARE(ViewState::load(settings, acme), a);
    QCOMPARE(ViewState::load(settings, birch), b);
    a.comparison = Comparison::PreviousPeriod;
    a.save(settings, acme);
    QCOMPARE(ViewState::load(settings, birch), b);
    QCOMPARE(ViewState::load(settings, acme), a);
    QVERIFY(!ViewState::load(settings, m_dir.filePath(u"cedar.vtr"_s)));
}

void TestViewState::forgottenViewIsGone()
{
    QSettings settings(m_dir.filePath(u"forget.ini"_s), QSettings::IniFormat);
    const QString acme = m_dir.filePath(u"acme.vtr"_s), birch = m_dir.filePath(u"birch.vtr"_s);
    ViewState a, b;
    a.range = RangePreset::ThisYear;
    b.range = RangePreset::LastMonth;
    // Acme is saved last, so the view forgotten first is the latest one; birch's older view must
    // neither vanish nor answer for acme.
    b.save(settings, birch);
    a.save(settings, acme);
    ViewState::forget(settings, acme);
    QVERIFY(!ViewState::load(settings, acme));
    QCOMPARE(ViewState::load(settings, birch), b);
    ViewState::forget(settings, birch);
    QVERIFY(!ViewState::load(settings, birch));
}

void TestViewState::outOfRangeValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The window's range list runs from 0 to 10, so 11 is the first number past it.
    QTest::newRow("unknown range") << u"viewrange"_s << u"11"_s;
    QTest::newRow("custom range without dates") << u"viewstart"_s << u"someday"_s;
    QTest::newRow("unknown metric") << u"viewmetric"_s << u"12"_s;
    QTest::newRow("negative grouping") << u"viewgroup"_s << u"-1"_s;
    QTest::newRow("comparison not a number") << u"viewcompare"_s << u"year"_s;
}

void TestViewState::outOfRangeValues()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const QString db = m_dir.filePath(u"acme.vtr"_s);
    QSettings settings(m_dir.filePath(u"odd.ini"_s), QSettings::IniFormat);
    ViewState custom;
    custom.range = RangePreset::Custom;
    custom.start = QDate(2007, 3, 1);
    custom.end = QDate(2007, 3, 2);
    // The data rows share odd.ini, so this save has to write over the bad value the row before
    // left.
    custom.save(settings, db);
    settings.setValue(name, value);
    const auto loaded = ViewState::load(settings, db);
    QVERIFY(loaded);
    ViewState expected = custom;
    // A bad start date costs two fields: the start becomes null, and a custom range without it
    // falls back to last week. A bad range alone leaves both dates as they were.
    if (name == u"viewrange"_s || name == u"viewstart"_s)
        expected.range = RangePreset::LastWeek;
    if (name == u"viewstart"_s)
        expected.start = QDate();
    QCOMPARE(*loaded, expected);
}

VENTAREL_TEST_MAIN(TestViewState, QCoreApplication)
#include "tst_viewstate.moc"
