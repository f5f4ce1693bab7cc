#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "db/DatabaseCheck.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const Cli::Usage kCheckUsage{
    u"check"_s,
    u"ventarel-cli check --db FILE"_s,
    u"Checks a Ventarel database for damage (SQLite's integrity check) without changing it,\n"
    "and prints what it found.\n"
    "Exit status: 0 the file is sound, 2 it is damaged or cannot be checked, 64 a wrong\n"
    "command line."_s,
    {{u"--db"_s, u"FILE"_s, u"The database to check."_s}},
};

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
