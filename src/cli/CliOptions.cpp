/*
 * Parses a subcommand's arguments, prints its help and errors, and opens its database. One Usage
 * table drives both the parser and the help text, so an option listed there is accepted and
 * explained alike. A command calls parseOptions, then helpOrError, and reads the values only if
 * that returns nullopt, because parsing stops at the first problem and leaves the later arguments
 * unread. openDatabase may also write to the file: it rebuilds sums that are out of date.
 */
#include "cli/CliOptions.h"

#include "cli/Command.h"
#include "core/db/CleanClose.h"
#include "core/db/Rollups.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Cli {

namespace {

// The result points into usage.options and lasts only as long as that list is unchanged; nullptr
// means an unknown name.
const OptionSpec* findOption(const Usage& usage, const QString& name)
{
    for (const OptionSpec& o : usage.options) {
        if (o.name == name || o.aliases.contains(name))
            return &o;
    }
    return nullptr;
}

} // namespace

OptionSpec quietOption()
{
    return {u"--quiet"_s, QString(),
            u"Print nothing when all goes well; problems still go to standard error."_s};
}

ParsedOptions parseOptions(const QStringList& args, const Usage& usage)
{
    ParsedOptions p;
    // --help wins over whatever else is wrong with the line.
    p.help = args.contains(u"--help"_s) || args.contains(u"-h"_s);
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A lone "-" is a positional argument, and so is whatever follows "--", even if it starts
        // with a dash.
        if (optionsEnded || !a.startsWith(u'-') || a == u"-"_s) {
            if (!usage.positional) {
                p.error = u"unexpected argument '%1'"_s.arg(a);
                return p;
            }
            p.positional << a;
            continue;
        }
        if (a == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        // Already noted in p.help. Help is not in usage.options, so without this skip it would be
        // reported as an unknown option.
        if (a == u"--help"_s || a == u"-h"_s)
            continue;
        // Only the first equals sign splits: "--db=a=b.db" gives the name "--db" and the value
        // "a=b.db".
        const qsizetype eq = a.indexOf(u'=');
        const QString given = eq < 0 ? a : a.left(eq);
        const OptionSpec* option = findOption(usage, given);
        if (!option) {
            p.error = u"unknown option '%1'"_s.arg(given);
            return p;
        }
        // The spec's own name is the key, so an option and its alias on the same line count as
        // given twice.
        const QString& name = option->name;
        if (p.values.contains(name)) {
            p.error = u"the option '%1' is given twice"_s.arg(name);
            return p;
        }
        if (option->valueName.isEmpty()) {
            if (eq >= 0) {
                p.error = u"the option '%1' takes no value"_s.arg(name);
                return p;
            }
            p.values.insert(name, u"1"_s);
            continue;
        }
        if (eq >= 0) {
            // "--db=" stores an empty value, which has() reports as given; a command that needs
            // some text has to check for it.
            p.values.insert(name, a.mid(eq + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: in "--out --pdf" the value is
            // "--pdf". Moving i on keeps it from being read again as an option.
            p.values.insert(name, args.at(++i));
        } else {
            p.error = u"the option '%1' needs a value (%2)"_s.arg(name, option->valueName);
            return p;
        }
    }
    return p;
}

QString missingOption(const ParsedOptions& options, const Usage& usage, const QStringList& names)
{
    for (const QString& name : names) {
        if (options.has(name))
            continue;
        const OptionSpec* option = findOption(usage, name);
        // Flags have no value name and are shown bare.
        const QString shown =
            option && !option->valueName.isEmpty() ? name + u' ' + option->valueName : name;
        return u"the option '%1' is required"_s.arg(shown);
    }
    return {};
}

void printUsage(QTextStream& s, const Usage& usage)
{
    s << "Usage: " << usage.synopsis << "\n\n" << usage.description << "\n";
    if (!usage.exitStatus.isEmpty())
        s << "Exit status: " << usage.exitStatus << '\n';
    s << "\nOptions:\n";
    // A copy, so that --help can be listed although the parser handles it apart from the table.
    QList<OptionSpec> all = usage.options;
    all << OptionSpec{u"--help"_s, QString(), u"Show this help and exit."_s};
    auto left = [](const OptionSpec& o) {
        const QString names = (QStringList{o.name} + o.aliases).join(u", "_s);
        return o.valueName.isEmpty() ? names : names + u' ' + o.valueName;
    };
    // The column is at least 16 wide and grows to the longest entry. Continuation lines are
    // indented by width + 3, for the two spaces before the column and the one after it: 19 at the
    // least.
    qsizetype width = 16;
    for (const OptionSpec& o : all)
        width = std::max(width, left(o).size());
    // A help text of several lines keeps its column.
    const QString indent = u'\n' + QString(width + 3, u' ');
    for (const OptionSpec& o : all)
        s << "  " << left(o).leftJustified(width) << ' ' << QString(o.help).replace(u'\n', indent)
          << '\n';
    s.flush();
}

std::optional<int> helpOrError(const ParsedOptions& options, const Usage& usage, QTextStream& out,
                               QTextStream& err)
{
    // Help comes before the error, so "--help" next to an unknown option prints the usage and
    // returns kOk.
    if (options.help) {
        printUsage(out, usage);
        return kOk;
    }
    if (!options.error.isEmpty())
        return usageError(err, usage, options.error);
    return std::nullopt;
}

int fail(QTextStream& err, const Usage& usage, const QString& problem, int status)
{
    err << "ventarel-cli " << usage.command << ": " << problem << '\n';
    return status;
}

int usageError(QTextStream& err, const Usage& usage, const QString& problem)
{
    err << "ventarel-cli " << usage.command << ": " << problem << "\n\n";
    printUsage(err, usage);
    return kUsage;
}

Result<DatabasePtr> openDatabase(const QString& path, OpenMode mode, bool quiet)
{
    // Only the import writes lines; the other commands read and leave a damaged file to check.
    auto db = mode == OpenMode::CreateIfMissing
                  ? openOrCreateDatabaseFile(path, kBusyTimeoutMs, kNothingImported)
                  : openDatabaseFile(path, kBusyTimeoutMs, OpenFor::Reading);
    // A read-only file is read as it is: with sums out of date, the statistics sum its lines.
    if (!db || Rollups::current(*db.value()) || isReadOnly(*db.value()))
        return db;
    // An older file, or one another program changed: its sums are built once, here.
    if (!quiet) {
        // The note goes to standard error to keep it out of a command's output, and is flushed so
        // that it shows while the rebuild is still running.
        QTextStream err(stderr);
        err << "ventarel-cli: building the sums of " << QDir::toNativeSeparators(path)
            << " from its lines...\n";
        err.flush();
    }
    // The scope has to open before the first write and be told of a failure before the return ends
    // it.
    CleanClose::WriteScope writing(path);
    if (Status s = Rollups::rebuild(*db.value()); !s) {
        writing.failed();
        return Result<DatabasePtr>::failure(s.error);
    }
    return db;
}

} // namespace Cli
