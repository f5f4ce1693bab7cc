#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "core/db/DatabaseCheck.h"
#include "core/db/DatabaseFile.h"
#include "core/db/EngineFailure.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const Cli::Usage kCheckUsage{
    u"check"_s,
    u"ventarel-cli check --db FILE"_s,
    u"Checks a Ventarel database for damage (SQLite's integrity check) without changing it,\n"
    "and prints what it found; then compares the sums kept ahead for the tree, the grid and\n"
    "the chart with the lines they sum, as they are in the file.\n"
    "Exit status: 0 the file is sound, 2 it is damaged or cannot be checked, 64 a wrong\n"
    "command line."_s,
    {{u"--db"_s, u"FILE"_s, u"The database to check."_s}},
};

// The file's sums against its lines, on a connection that cannot change the file. Sums that
// are out of date are never read (Ventarel builds them anew when it opens the file): stale is
// set then, and nothing is compared.
Status checkSums(const QString& path, bool& stale)
{
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, kBusyTimeoutMs);
        // The sums of an older file take their new columns when Ventarel brings it up to date.
        stale = int(SqlStatement::queryInt64(db, "PRAGMA user_version")) < kSchemaVersion ||
                !Rollups::current(db);
        return stale ? Status::success() : Rollups::verify(db);
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"The sums could not be compared with the lines. "_s +
                               engineErrorText(e));
    }
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::ParsedOptions o = Cli::parseOptions(args, kCheckUsage);
    if (const auto done = Cli::helpOrError(o, kCheckUsage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, kCheckUsage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, kCheckUsage, missing);
    const QString path = o.value(u"--db"_s);
    const auto found = checkDatabaseFile(path);
    if (!found)
        return Cli::fail(err, kCheckUsage, found.error(), Cli::kRefused);
    const QString shown = QDir::toNativeSeparators(path);
    if (found.value().isEmpty()) {
        out << shown << ": no damage found." << Qt::endl;
        bool stale = false;
        if (Status s = checkSums(path, stale); !s)
            return Cli::fail(err, kCheckUsage, shown + u": "_s + s.error, Cli::kRefused);
        out << shown
            << (stale ? u": the sums are out of date; Ventarel builds them anew when it next "
                        u"opens the file."_s
                      : u": the sums match the lines."_s)
            << Qt::endl;
        return Cli::kOk;
    }
    out << shown << " is damaged:\n";
    for (const QString& finding : found.value())
        out << "  " << finding << '\n';
    out << "Make a copy of the file before trying to repair it." << Qt::endl;
    return Cli::kRefused;
}

const Cli::Register reg({"check", "check a database for damage", &run});

} // namespace
