// Import of a generated 200,000-line report: parse alone, the insert floor with and without the
// sums, the full import, a re-import, the import with a separate check pass before it, and the
// process's peak memory. With --csv LINES: the import of a generated CSV download against
// sqlite3's own .import of the same file.
#include "BenchUtil.h"
#include "core/db/CarriedFigures.h"
#include "core/db/Columns.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/import/LineValues.h"
#include "core/import/ReportColumns.h"
#include "core/import/ReportFile.h"
#include "core/import/ReportParser.h"
#include "core/import/ReportReader.h"
#include "core/import/RowImporter.h"
#include "support/ReportGenerator.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One line with every value already converted, as the floor binds it.
struct Cell
{
    ColumnType type;
    bool isInteger;
    // An offset, not a pointer, because the arena may move its text while it grows.
    uint32_t offset, size; // text in the arena
    // Used by Number cells only: integer when isInteger is set, otherwise real.
    union {
        int64_t integer;
        double real;
    };
};

// A whole report in memory, converted before the floor is timed. The cells lie flat, line after
// line, so line n begins at cell n * kDataColumnCount.
struct ParsedLines
{
    std::string arena;
    std::vector<Cell> cells; // kDataColumnCount per line
    size_t lines = 0;
};

// Runs the parser once over the report. Each line's values are matched to columns by name,
// converted by the column's type and appended as one row of cells, with all text copied into the
// arena.
ParsedLines parseLines(const QString& path)
{
    using namespace LineValues;
    ParsedLines p;
    ReportColumns columns;
    std::unordered_map<std::string_view, int> byName;
    // The offset is taken before the append, so it points at the first byte of the new text: with
    // 10 bytes stored, a 4-byte value gets offset 10 and size 4.
    auto text = [&p](std::string_view v) {
        Cell c{ColumnType::Text, false, uint32_t(p.arena.size()), uint32_t(v.size()), {0}};
        p.arena.append(v);
        return c;
    };
    ReportParser parser(path);
    parser.onColumn = [&](std::string_view name) {
        columns.declare(name);
        return true;
    };
    parser.onLine = [&](const ReportLine& line) {
        // Filled at the first line, not before the run, because the names come in through
        // onColumn. This relies on the columns being declared before any line arrives.
        if (byName.empty()) {
            for (int i = 0; i < kKnownColumnCount; ++i)
                byName.emplace(columns[i], i);
        }
        // A column the line lacks stays an empty view. A value under an unknown name is dropped,
        // and of two values under one name the last counts.
        std::string_view values[kKnownColumnCount] = {};
        for (const ReportValue& v : line.values) {
            if (const auto it = byName.find(v.name); it != byName.end())
                values[it->second] = v.text;
        }
        DayTexts day{};
        for (int i = 0; i < kKnownColumnCount; ++i) {
            const std::string_view v = trimmed(values[i]);
            const ColumnType t = dataColumns()[size_t(i)].type;
            if (t == ColumnType::Number) {
                // Text that is no number becomes a default Number instead of stopping the run.
                const Number n = parseNumber(v).value_or(Number{});
                Cell c{t, n.isInteger, 0, 0, {0}};
                if (n.isInteger)
                    c.integer = n.integer;
                else
                    c.real = n.real;
                p.cells.push_back(c);
            } else if (t == ColumnType::Date) {
                day = dayTexts(*parseDate(v));
                p.cells.push_back(text(day.iso));
            } else {
                p.cells.push_back(text(v));
            }
        }
        // Month and week come from the line's date and close the row. A row is therefore
        // kKnownColumnCount + 2 cells, which must equal kDataColumnCount, the step insertParsed
        // uses.
        p.cells.push_back(text(day.month));
        p.cells.push_back(text(day.week));
        ++p.lines;
        return true;
    };
    parser.run();
    return p;
}

// Deletes the file and creates and opens an empty one in its place. The result is a null pointer
// if creating or opening fails.
DatabasePtr freshDatabase(const QString& path)
{
    QFile::remove(path);
    if (!createDatabaseFile(path).ok())
        return {};
    auto r = openDatabaseFile(path);
    return r ? r.take() : DatabasePtr();
}

// The floor: one prepared INSERT OR IGNORE per line, values ready, one transaction.
void insertParsed(SQLite::Database& db, const ParsedLines& p)
{
    sqlite3* h = db.getHandle();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = insertOrIgnoreSql().toUtf8();
    sqlite3_prepare_v3(h, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    sqlite3_bind_int(st, kCarriedParameter, CarriedFigures::kAll);
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t line = 0; line < p.lines; ++line) {
        const Cell* c = &p.cells[line * kDataColumnCount];
        for (int i = 0; i < kDataColumnCount; ++i) {
            if (c[i].type == ColumnType::Number) {
                if (c[i].isInteger)
                    sqlite3_bind_int64(st, i + 1, c[i].integer);
                else
                    sqlite3_bind_double(st, i + 1, c[i].real);
            } else {
                sqlite3_bind_text(st, i + 1, p.arena.data() + c[i].offset, int(c[i].size),
                                  SQLITE_STATIC);
            }
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

// The floor with what an import must keep: the lines, their identity and the sums, the sums
// the simplest way, by the grouped statements over all lines once they are in.
bool insertParsedWithSums(SQLite::Database& db, const ParsedLines& p)
{
    // The checksum triggers are the import's own guard, not part of the floor.
    db.exec("UPDATE tblRollupState SET counting = 0");
    insertParsed(db, p);
    return Rollups::rebuild(db).ok();
}

// The import as ventarel-cli runs it.
ImportResult fullImport(const QString& report, SQLite::Database& db)
{
    ReportReader reader(report);
    reader.open();
    int64_t shown = 0;
    // The callback does next to nothing, so the time includes the progress reports but no display.
    return reader.importRows(db, [&shown](int64_t bytesRead) { shown = bytesRead; });
}

// The parser alone over the whole file, handing out every line: what a separate check pass
// before the import would cost.
void parseOnly(const QString& report)
{
    ReportParser parser(report);
    int64_t lines = 0;
    // The count is above zero from the first line on, so this returns true for every line.
    parser.onLine = [&lines](const ReportLine&) { return ++lines > 0; };
    parser.run();
}

// A CSV download of that many lines, every line once, in random order over five years.
ReportShape csvShape(int64_t lines)
{
    ReportShape shape;
    shape.lines = lines;
    shape.repeatEvery = 0;
    shape.randomYears = 5;
    return shape;
}

// sqlite3's own CSV import into a new table of a new file: the yardstick of a plain load. The
// download's title and date lines are skipped, so that its header names the table's 24 columns
// and every value is loaded (without, the title makes a table of one column).
bool sqliteImport(const QString& csv, const QString& dbPath)
{
    QFile::remove(dbPath);
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {dbPath, QStringLiteral(".import --csv --skip 2 \"") + csv + QStringLiteral("\" t")});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

ImportResult csvImport(const QString& csv, const QString& dbPath)
{
    QFile::remove(dbPath);
    auto db = openOrCreateDatabaseFile(dbPath);
    if (!db)
        return {};
    ReportFile reader(csv);
    if (!reader.open())
        return {};
    return reader.importRows(*db.value());
}

// The CSV import against sqlite3's .import, best of a few rounds (one above 200,000 lines).
int compareCsv(int64_t lines)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("report.csv"));
    const QString dbPath = dir.filePath(QStringLiteral("bench.vtr"));
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    const GeneratedReport g = generateReport(csv, csvShape(lines), ReportLayout::CsvUtf8);
    std::printf("CSV report: %lld lines, %.1f MiB\n", (long long)g.lines,
                double(g.bytes) / (1 << 20));
    const int runs = lines > 200'000 ? 1 : 5;
    double ours = 1e300, theirs = 1e300;
    for (int i = 0; i < runs; ++i) {
        ImportResult r;
        ours = std::min(ours, timeMs([&] { r = csvImport(csv, dbPath); }));
        if (!r.ok() || r.stored != g.lines) {
            std::fprintf(stderr, "import stored %lld of %lld lines: %s\n", (long long)r.stored,
                         (long long)g.lines, qPrintable(r.error));
            return 1;
        }
        bool ok = true;
        theirs = std::min(theirs, timeMs([&] { ok = sqliteImport(csv, plain); }));
        if (!ok) {
            std::fprintf(stderr, "sqlite3 .import failed (is the sqlite3 program installed?)\n");
            return 1;
        }
    }
    printFigure("(g) CSV import into a new file", ours, "ms");
    printFigure("(g) lines per second", double(g.lines) / ours * 1000, "");
    printFigure("(h) sqlite3 .import --csv into a new file", theirs, "ms");
    printFigure("(g) / (h), goal <= 3", ours / theirs, "");
    printFigure("peak memory (the generator's included)", peakRssMiB(), "MiB");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --write-report FILE: only writes the generated report, for trying it by hand.
    if (argc == 3 && std::string(argv[1]) == "--write-report")
        return generateReport(QString::fromLocal8Bit(argv[2])).lines > 0 ? 0 : 1;
    // --write-csv FILE LINES: only writes a CSV download of that many lines.
    if (argc == 4 && std::string(argv[1]) == "--write-csv")
        return generateReport(QString::fromLocal8Bit(argv[2]), csvShape(std::atoll(argv[3])),
                              ReportLayout::CsvUtf8)
                           .lines > 0
                   ? 0
                   : 1;
    if (argc == 3 && std::string(argv[1]) == "--csv")
        return compareCsv(std::atoll(argv[2]));
    QTemporaryDir dir;
    const QString report = dir.path() + QStringLiteral("/report.xml");
    const QString dbPath = dir.path() + QStringLiteral("/bench.vtr");
    const int runs = 5;

    const GeneratedReport g = generateReport(report);
    std::printf("report: %lld lines (%lld unique), %.1f MiB\n", (long long)g.lines,
                (long long)g.uniqueLines, double(g.bytes) / (1 << 20));

    // The full import first, so that the peak memory is the import's own.
    ImportResult r;
    {
        DatabasePtr db = freshDatabase(dbPath);
        r = fullImport(report, *db);
    }
    const double peakImport = peakRssMiB();
    if (r.stored != g.uniqueLines || r.refused != 0 || !r.ok()) {
        std::fprintf(stderr, "import stored %lld of %lld lines\n", (long long)r.stored,
                     (long long)g.uniqueLines);
        return 1;
    }

    // Rounds of all of them, best of each, so that a stall of the machine hits them alike.
    const ParsedLines parsed = parseLines(report);
    double parse = 1e300, floor = 1e300, floorSums = 1e300, full = 1e300, reimport = 1e300,
           twoPass = 1e300;
    for (int i = 0; i < runs; ++i) {
        parse = std::min(parse, timeMs([&] { parseOnly(report); }));
        {
            DatabasePtr fresh = freshDatabase(dbPath);
            floor = std::min(floor, timeMs([&] { insertParsed(*fresh, parsed); }));
        }
        {
            DatabasePtr fresh = freshDatabase(dbPath);
            bool built = false;
            floorSums = std::min(
                floorSums, timeMs([&] { built = insertParsedWithSums(*fresh, parsed); }));
            if (!built)
                return 1;
        }
        DatabasePtr db = freshDatabase(dbPath);
        full = std::min(full, timeMs([&] { r = fullImport(report, *db); }));
        reimport = std::min(reimport, timeMs([&] { r = fullImport(report, *db); }));
        if (r.stored != 0 || r.alreadyStored != g.lines)
            return 1;
        DatabasePtr checked = freshDatabase(dbPath);
        twoPass = std::min(twoPass, timeMs([&] {
                               parseOnly(report);
                               r = fullImport(report, *checked);
                           }));
        if (r.stored != g.uniqueLines)
            return 1;
    }

    printFigure("(a) parse only (Expat)", parse, "ms");
    printFigure("(b) floor: prepared INSERT OR IGNORE of parsed lines", floor, "ms");
    printFigure("(f) floor with the sums: (b), then grouped over all", floorSums, "ms");
    printFigure("(c) full import", full, "ms");
    printFigure("(d) re-import into the same database", reimport, "ms");
    printFigure("(c) / ((a) + (b)), goal <= 1.3", full / (parse + floor), "");
    printFigure("(c) / ((a) + (f)), goal <= 0.8", full / (parse + floorSums), "");
    // A new file takes its lines without the index, a file that holds them looks each one up.
    printFigure("(d) / ((a) + (b))", reimport / (parse + floor), "");
    printFigure("(e) check pass, then the full import", twoPass, "ms");
    printFigure("(e) / ((a) + (b))", twoPass / (parse + floor), "");
    printFigure("peak memory, goal < 64", peakImport, "MiB");
    return 0;
}
