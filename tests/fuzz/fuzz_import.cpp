// Imports each input as a report file into a database in memory (or, with VENTAREL_FUZZ_DB=file,
// in a file as the program makes it), twice, and stops at the first input that breaks what the
// import promises: every line read is stored, already stored or refused; nothing is stored when
// the file is refused; a second import stores nothing new; the sums match the lines after each.
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/import/CsvReport.h"
#include "core/import/ReportFile.h"
#include "support/ImportOutcome.h"
#include "support/TestDb.h"

#include <SQLiteCpp/Database.h>

#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

QString g_path;
std::unique_ptr<SQLite::Database> g_db;

[[noreturn]] void broken(const char* what, const Outcome& o)
{
    std::fprintf(stderr,
                 "import broke its promise: %s\nstage %d read %lld stored %lld already "
                 "%lld refused %lld\n%s\n",
                 what, int(o.stage), (long long)o.result.read, (long long)o.result.stored,
                 (long long)o.result.alreadyStored, (long long)o.result.refused,
                 qPrintable(o.message));
    std::abort();
}

bool writeInput(const uint8_t* data, size_t size)
{
    const int fd =
        ::open(QFile::encodeName(g_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    return done == size;
}

// A CSV download through its own reader, as the program picks it by content.
Outcome importCsv(const QString& path, SQLite::Database& db)
{
    Outcome o;
    CsvReport reader;
    if (Status s = reader.open(path); !s) {
        o.message = s.error;
        return o;
    }
    o.stage = Stage::Imported;
    // A report without a Campaign or Ad group column is stored under names as the user gives.
    reader.setDefaults({QStringLiteral("Fuzz campaign"), QStringLiteral("Fuzz group")});
    o.result = reader.importRows(db);
    if (o.result.unreadable) {
        o.stage = Stage::ParseError;
        o.message = o.result.error;
    }
    return o;
}

Outcome importEither(const QString& path, SQLite::Database& db)
{
    return reportFormat(path) == ReportFormat::Csv ? importCsv(path, db) : importReport(path, db);
}

// Day lines and the period lines of reports without days alike.
long long storedLines(SQLite::Database& db)
{
    return lineCount(db) + db.execAndGet("SELECT COUNT(*) FROM tblGooglePeriods").getInt64();
}

void checkCounts(const Outcome& o)
{
    const ImportResult& r = o.result;
    // A CSV segment row added to a line of the same report is read but not stored apart.
    if (r.read != r.stored + r.alreadyStored + r.refused + r.summed)
        broken("lines read != stored + already stored + refused + summed", o);
    if (!o.message.isEmpty() && o.stage == Stage::Imported)
        broken(qPrintable(o.message), o);
    // No file the program wrote may become one it cannot sum.
    if (!Rollups::current(*g_db))
        broken("the sums are out of date after an import", o);
    if (const Status s = Rollups::verify(*g_db); !s)
        broken(qPrintable(s.error), o);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_path = QDir::tempPath() + QStringLiteral("/ventarel-fuzz-%1.xml").arg(getpid());
    if (qEnvironmentVariable("VENTAREL_FUZZ_DB") == QStringLiteral("file")) {
        // A real file and its journal on the disk, where the engine's failures name an errno.
        const QString file = QDir::tempPath() + QStringLiteral("/ventarel-fuzz-%1.vtr").arg(getpid());
        QFile::remove(file);
        if (Status s = createDatabaseFile(file); !s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.error));
            std::abort();
        }
        auto opened = openDatabaseFile(file);
        if (!opened) {
            std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
            std::abort();
        }
        g_db = opened.take();
        return 0;
    }
    g_db = std::make_unique<SQLite::Database>(":memory:",
                                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    createSchema(*g_db);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeInput(data, size))
        std::abort();
    if (Status s = cleanDatabase(*g_db); !s) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error));
        std::abort();
    }

    const Outcome first = importEither(g_path, *g_db);
    checkCounts(first);
    const long long afterFirst = storedLines(*g_db);
    if (first.stage != Stage::Imported && afterFirst != 0)
        broken("a refused file left lines stored", first);
    if (first.stage == Stage::Imported && afterFirst != first.result.stored)
        broken("the lines in the table differ from the lines stored", first);

    const Outcome second = importEither(g_path, *g_db);
    checkCounts(second);
    if (second.stage != first.stage)
        broken("the same file got another answer the second time", second);
    if (second.result.stored != 0 || storedLines(*g_db) != afterFirst)
        broken("a second import stored new lines", second);
    if (second.result.read != first.result.read || second.result.refused != first.result.refused ||
        second.result.alreadyStored !=
            first.result.stored + first.result.alreadyStored + first.result.summed)
        broken("a second import counted the lines otherwise", second);
    return 0;
}
