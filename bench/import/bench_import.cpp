// Import of a generated 200,000-line report: parse alone, the insert floor, the full import,
// a re-import, the import with a separate check pass before it, and the process's peak memory.
#include "BenchUtil.h"
#include "core/db/CarriedFigures.h"
#include "core/db/Columns.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Schema.h"
#include "core/import/LineValues.h"
#include "core/import/ReportColumns.h"
#include "core/import/ReportParser.h"
#include "core/import/ReportReader.h"
#include "core/import/RowImporter.h"
#include "support/ReportGenerator.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One line with every value already converted, as the floor binds it.
struct Cell
{
    ColumnType type;
    bool isInteger;
    uint32_t offset, size; // text in the arena
    union {
        int64_t integer;
        double real;
    };
};

struct ParsedLines
{
    std::string arena;
    std::vector<Cell> cells; // kDataColumnCount per line
    size_t lines = 0;
};

ParsedLines parseLines(const QString& path)
{
    using namespace LineValues;
    ParsedLines p;
    ReportColumns columns;
    std::unordered_map<std::string_view, int> byName;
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
        if (byName.empty()) {
            for (int i = 0; i < kKnownColumnCount; ++i)
                byName.emplace(columns[i], i);
        }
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
        p.cells.push_back(text(day.month));
        p.cells.push_back(text(day.week));
        ++p.lines;
        return true;
    };
    parser.run();
    return p;
}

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

// The import as ventarel-cli runs it.
ImportResult fullImport(const QString& report, SQLite::Database& db)
{
    ReportReader reader(report);
    reader.open();
    int64_t shown = 0;
    return reader.importRows(db, [&shown](int64_t bytesRead) { shown = bytesRead; });
}

// The parser alone over the whole file, handing out every line: what a separate check pass
// before the import would cost.
void parseOnly(const QString& report)
{
    ReportParser parser(report);
    int64_t lines = 0;
    parser.onLine = [&lines](const ReportLine&) { return ++lines > 0; };
    parser.run();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --write-report FILE: only writes the generated report, for trying it by hand.
    if (argc == 3 && std::string(argv[1]) == "--write-report")
        return generateReport(QString::fromLocal8Bit(argv[2])).lines > 0 ? 0 : 1;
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
    double parse = 1e300, floor = 1e300, full = 1e300, reimport = 1e300, twoPass = 1e300;
    for (int i = 0; i < runs; ++i) {
        parse = std::min(parse, timeMs([&] { parseOnly(report); }));
        {
            DatabasePtr fresh = freshDatabase(dbPath);
            floor = std::min(floor, timeMs([&] { insertParsed(*fresh, parsed); }));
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
    printFigure("(c) full import", full, "ms");
    printFigure("(d) re-import into the same database", reimport, "ms");
    printFigure("(c) / ((a) + (b)), goal <= 1.3", full / (parse + floor), "");
    printFigure("(d) / (c), goal < 1", reimport / full, "");
    printFigure("(e) check pass, then the full import", twoPass, "ms");
    printFigure("(e) / ((a) + (b))", twoPass / (parse + floor), "");
    printFigure("peak memory, goal < 64", peakImport, "MiB");
    return 0;
}
