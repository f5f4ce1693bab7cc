/*
 * Feeds summarizeImports with made-up import outcomes and checks the text it returns. Rows in
 * summary_data pair a list of outcomes and a list of files not taken with the headline, details
 * and problems flag expected for them. The summary slot then runs once per row and compares all
 * three exactly, so a change of wording, plural or blank line in the summary has to be repeated
 * here. No report is read and no database is opened.
 */
#include "core/import/ImportBatch.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Leaves the refusals, the error and the unreadable flag at their defaults; rows that need them
// set them on the returned value.
ImportResult stored(int64_t read, int64_t stored, int64_t already)
{
    ImportResult r;
    r.read = read;
    r.stored = stored;
    r.alreadyStored = already;
    return r;
}

} // namespace

// The one summary of several reports imported in turn: totals over the files that were read,
// and every file named with what became of it.
class TestImportBatch : public QObject
{
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
};

void TestImportBatch::summary_data()
{
    QTest::addColumn<std::vector<ImportOutcome>>("outcomes");
    QTest::addColumn<QStringList>("refusedFiles");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("problems");

    // The headline adds up both files, 3 + 1 stored and 0 + 1 already stored, while the details
    // keep them apart.
    QTest::newRow("two reports stored")
        << std::vector<ImportOutcome>{{u"/r/march.xml"_s, stored(3, 3, 0), {}},
                                      {u"/r/april.xml"_s, stored(2, 1, 1), {}}}
        << QStringList() << u"Imported 2 of 2 files: 4 lines stored, 1 already stored."_s
        << u"march.xml: 3 lines stored, 0 already stored.\n\n"
           "april.xml: 1 line stored, 1 already stored."_s
        << false;

    // Of 3 lines read 1 is stored and 2 are refused, which gives the "2 of the 3 lines" in the
    // details.
    ImportResult refused = stored(3, 1, 0);
    refused.refused = 2;
    refused.refusedLines = {{14, u"it has no \"campaign\" value"_s}, {15, u"bad date"_s}};
    QTest::newRow("refused lines are counted and named")
        << std::vector<ImportOutcome>{{u"/r/may.xml"_s, refused, {}}} << QStringList()
        << u"Imported 1 of 1 file: 1 line stored, 0 already stored, 2 refused."_s
        << u"may.xml: 1 line stored, 0 already stored, 2 refused.\n"
           "2 of the 3 lines of the report \"%1\" were not imported:\n"
           "Line 14: it has no \"campaign\" value.\nLine 15: bad date."_s.arg(
               QDir::toNativeSeparators(u"/r/may.xml"_s))
        << true;

    // Both results carry an error, and the unreadable flag decides between them: june.xml still
    // counts as imported with its 4 lines, july.xml does not. cols.xml has no result at all, so
    // its message stands in, which leaves 1 of 3 files.
    ImportResult stopped = stored(10, 4, 0);
    stopped.error = u"database or disk is full"_s;
    ImportResult unreadable;
    unreadable.unreadable = true;
    unreadable.error = u"Error #: 4"_s;
    QTest::newRow("a stopped import keeps its stored lines; an unreadable one counts none")
        << std::vector<ImportOutcome>{{u"/r/june.xml"_s, stopped, {}},
                                      {u"/r/july.xml"_s, unreadable, {}},
                                      {u"/r/cols.xml"_s, std::nullopt, u"Missing columns."_s}}
        << QStringList() << u"Imported 1 of 3 files: 4 lines stored, 0 already stored."_s
        << u"june.xml: 4 lines stored, 0 already stored. The import stopped: database or disk "
           "is full\n\njuly.xml: not imported. Error #: 4\n\ncols.xml: not imported. Missing "
           "columns."_s
        << true;

    // A file not taken raises the total to 2 and sets the problems flag, though the one import
    // went well.
    QTest::newRow("files not taken are named last")
        << std::vector<ImportOutcome>{{u"/r/aug.xml"_s, stored(1, 1, 0), {}}}
        << QStringList{u"notes.txt: not a report"_s}
        << u"Imported 1 of 2 files: 1 line stored, 0 already stored."_s
        << u"aug.xml: 1 line stored, 0 already stored.\n\nnotes.txt: not a report."_s << true;
}

void TestImportBatch::summary()
{
    QFETCH(std::vector<ImportOutcome>, outcomes);
    QFETCH(QStringList, refusedFiles);
    QFETCH(QString, headline);
    QFETCH(QString, details);
    QFETCH(bool, problems);
    const ImportBatchSummary s = summarizeImports(outcomes, refusedFiles);
    QCOMPARE(s.headline, headline);
    QCOMPARE(s.details, details);
    QCOMPARE(s.problems, problems);
}

VENTAREL_TEST_MAIN(TestImportBatch, QCoreApplication)
#include "tst_importbatch.moc"
