// The CSV import against the XML import of the same 200,000 generated lines, in one run: the
// spreadsheet variant (UTF-16, tabs) and the plain one (UTF-8, commas), and their peak memory.
#include "BenchUtil.h"
#include "core/db/DatabaseFile.h"
#include "core/import/ReportFile.h"
#include "support/ReportGenerator.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The import as ventarel-cli runs it, into a fresh database.
ImportResult importInto(const QString& report, const QString& dbPath)
{
    QFile::remove(dbPath);
    auto db = openOrCreateDatabaseFile(dbPath);
    if (!db)
        return {};
    ReportFile reader(report);
    if (!reader.open())
        return {};
    return reader.importRows(*db.value());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("report.xml"));
    const QString utf16 = dir.filePath(QStringLiteral("report-utf16.csv"));
    const QString utf8 = dir.filePath(QStringLiteral("report-utf8.csv"));
    const QString dbPath = dir.filePath(QStringLiteral("bench.vtr"));
    const int runs = 5;

    // Every line once, so that both layouts store the same 200,000 lines.
    ReportShape shape;
    shape.repeatEvery = 0;
    const GeneratedReport gx = generateReport(xml, shape);
    const GeneratedReport g16 = generateReport(utf16, shape, ReportLayout::CsvUtf16);
    const GeneratedReport g8 = generateReport(utf8, shape, ReportLayout::CsvUtf8);
    std::printf("reports: %lld lines; XML %.1f MiB, UTF-16 CSV %.1f MiB, UTF-8 CSV %.1f MiB\n",
                (long long)gx.lines, double(gx.bytes) / (1 << 20), double(g16.bytes) / (1 << 20),
                double(g8.bytes) / (1 << 20));

    // The UTF-16 import first, so that the peak memory is its own.
    if (importInto(utf16, dbPath).stored != g16.lines)
        return 1;
    const double peak16 = peakRssMiB();

    // Rounds of the three, best of each, so that a stall of the machine hits them alike.
    double tx = 1e300, t16 = 1e300, t8 = 1e300;
    for (int i = 0; i < runs; ++i) {
        ImportResult r;
        tx = std::min(tx, timeMs([&] { r = importInto(xml, dbPath); }));
        if (r.stored != gx.lines)
            return 1;
        t16 = std::min(t16, timeMs([&] { r = importInto(utf16, dbPath); }));
        if (r.stored != g16.lines)
            return 1;
        t8 = std::min(t8, timeMs([&] { r = importInto(utf8, dbPath); }));
        if (r.stored != g8.lines)
            return 1;
    }
    printFigure("(x) XML import", tx, "ms");
    printFigure("(u16) UTF-16 CSV import", t16, "ms");
    printFigure("(u8) UTF-8 CSV import", t8, "ms");
    printFigure("(u16) / (x), goal <= 1.2", t16 / tx, "");
    printFigure("(u8) / (x)", t8 / tx, "");
    printFigure("peak memory after the UTF-16 import", peak16, "MiB");
    return 0;
}
