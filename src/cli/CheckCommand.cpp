#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "db/DatabaseFile.h"
#include "db/Rollups.h"

#include <SQLiteCpp/Database.h>

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

Cli::Usage checkUsage()
{
    return {
        u"check"_s,
        u"ventarel-cli check --db FILE"_s,
        u"Compares the sums kept ahead for the tree, the grid and the chart with the lines\n"
        "they sum, as they are in the file (they are not built first)."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to check."_s}},
    };
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = checkUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, usage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, usage, missing);
    const QString dbPath = o.value(u"--db"_s);
    auto db = openDatabaseFile(dbPath);
    if (!db)
        return Cli::fail(err, usage, db.error(), Cli::kRefused);
    const QString shown = QDir::toNativeSeparators(dbPath);
    if (Status s = Rollups::verify(*db.value()); !s)
        return Cli::fail(err, usage, shown + u": "_s + s.error, Cli::kRefused);
    out << shown << ": the sums match the lines.\n";
    return Cli::kOk;
}

const Cli::Register reg({"check", "compare the file's sums with its lines", &run});

} // namespace
