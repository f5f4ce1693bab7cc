#include "BenchDatabase.h"
#include "BenchUtil.h"
#include "support/ReportGenerator.h"

#include "core/db/CleanClose.h"
#include "core/db/DatabaseFile.h"
#include "core/import/ReportReader.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

// Sets the cost of the damage checks on the 1,000,000-line database against a typical import
// into it (a 40,000-line report), and what an open for writing costs with and without the
// record of a clean close.
// Usage: bench_check [DATABASE] (generated when missing; the import goes into a copy).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(u"bench-check.vtr"_s);
    if (!QFileInfo::exists(path)) {
        std::printf("generating %s ...\n", qPrintable(path));
        if (!generateBenchDatabase(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString report = QDir::temp().filePath(u"bench-check-report.xml"_s);
    ReportShape shape;
    shape.lines = 40'000;
    shape.firstYear = 2009; // days the database does not hold yet: every line is stored
    if (generateReport(report, shape).lines != shape.lines) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(report));
        return 1;
    }

    const int runs = 3;
    double quickCheck = 0;
    {
        auto opened = openDatabaseFile(path);
        if (!opened) {
            std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
            return 1;
        }
        quickCheck = bestOfMs(runs, [&] { opened.value()->exec("PRAGMA quick_check"); });
    }
    const double openReading =
        bestOfMs(runs, [&] { openDatabaseFile(path, kBusyTimeoutMs, OpenFor::Reading); });
    // Without the record every open runs the integrity check; with it, none does.
    const double openUnrecorded = bestOfMs(runs, [&] {
        CleanClose::forget(path);
        openDatabaseFile(path);
    });
    double integrityCheck = 0;
    {
        auto opened = openDatabaseFile(path, kBusyTimeoutMs, OpenFor::Reading);
        integrityCheck = bestOfMs(runs, [&] { opened.value()->exec("PRAGMA integrity_check"); });
    }
    const double openRecorded = bestOfMs(runs, [&] { openDatabaseFile(path); });
    double import = 1e300;
    const QString copy = path + u".import-copy"_s;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(path));
            return 1;
        }
        auto opened = openDatabaseFile(copy);
        if (!opened) {
            std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
            return 1;
        }
        ReportReader reader(report);
        reader.open();
        const double t = timeMs([&] { reader.importRows(*opened.value()); });
        import = t < import ? t : import;
    }
    QFile::remove(copy);
    QFile::remove(report);
    std::printf("database: %s, %.0f MiB\n", qPrintable(path),
                double(QFileInfo(path).size()) / (1 << 20));
    printFigure("PRAGMA quick_check, 1,000,000 lines", quickCheck, "ms");
    printFigure("import of 40,000 lines into it", import, "ms");
    printFigure("check / import", quickCheck / import, "");
    printFigure("open for reading (no check)", openReading, "ms");
    printFigure("PRAGMA integrity_check, 1,000,000 lines", integrityCheck, "ms");
    printFigure("open for writing, not closed cleanly (integrity_check)", openUnrecorded, "ms");
    printFigure("open for writing, closed cleanly (no check)", openRecorded, "ms");
    return 0;
}
