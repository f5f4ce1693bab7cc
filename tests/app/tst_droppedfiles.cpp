/*
 * Feeds lists of paths to DroppedFiles::sort and compares the three parts of its result with the
 * values of a data row. QtTest calls sort_data() first to fill the table, then sort() once for
 * each row.
 */
#include "core/settings/DroppedFiles.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Files dropped on the window: reports to import in order, one database to open, the rest
// refused with a reason.
class TestDroppedFiles : public QObject
{
    Q_OBJECT
private slots:
    void sort_data();
    void sort();
};

void TestDroppedFiles::sort_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("two reports in their order")
        << QStringList{u"/r/march.xml"_s, u"/r/April.CSV"_s} << QString()
        << QStringList{u"/r/march.xml"_s, u"/r/April.CSV"_s} << QStringList();
    // Suffixes match in either case: .VTR counts as a database here, as .CSV counts as a report in
    // the row above.
    QTest::newRow("a database with a report")
        << QStringList{u"/r/week.csv"_s, u"/d/acme.VTR"_s} << u"/d/acme.VTR"_s
        << QStringList{u"/r/week.csv"_s} << QStringList();
    // The first database in the list wins, so b.vtr is refused in spite of its suffix. The file
    // named xml has no dot, hence no suffix, and is no report. Refusals keep the order of the drop
    // and give the name without its folder.
    QTest::newRow("second database and other files refused")
        << QStringList{u"/d/a.vtr"_s, u"/d/b.vtr"_s, u"/x/notes.txt"_s, u"/x/xml"_s}
        << u"/d/a.vtr"_s << QStringList()
        << QStringList{u"b.vtr: only one database opens at a time"_s,
                       u"notes.txt: neither a report (.xml, .csv) nor a Ventarel database (.vtr)"_s,
                       u"xml: neither a report (.xml, .csv) nor a Ventarel database (.vtr)"_s};
}

void TestDroppedFiles::sort()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, database);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, refused);
    const DroppedFiles d = DroppedFiles::sort(paths);
    QCOMPARE(d.database, database);
    QCOMPARE(d.reports, reports);
    QCOMPARE(d.refused, refused);
}

VENTAREL_TEST_MAIN(TestDroppedFiles, QCoreApplication)
#include "tst_droppedfiles.moc"
