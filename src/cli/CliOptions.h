#pragma once

#include "core/db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextStream>

#include <optional>

// Option handling shared by the subcommands: "--name VALUE" / "--name=VALUE" options, flags,
// positional arguments, --help, the usage text, --quiet and opening the --db file.
namespace Cli {

struct OptionSpec
{
    QString name;      // "--db"
    QString valueName; // "FILE"; empty for a flag
    QString help;
    QStringList aliases = {}; // other spellings taken for the same option ("--color")
};

struct Usage
{
    QString command;     // "import": names the command in its messages
    QString synopsis;    // "ventarel-cli import --db FILE REPORT.xml..."
    QString description; // what the command does, one paragraph
    QList<OptionSpec> options;
    bool positional = false; // whether arguments other than options are taken
    // What each exit status means, after "Exit status:" in the help.
    QString exitStatus = QStringLiteral(
        "0 done, 1 the output could not be written, 2 refused, 64 a wrong command line.");
};

struct ParsedOptions
{
    QHash<QString, QString> values; // by option name; a flag given maps to "1"
    QStringList positional;
    bool help = false;
    QString error; // the first problem of the command line, empty when usable

    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name, const QString& fallback = {}) const
    {
        return values.value(name, fallback);
    }
};

// --quiet: what a command prints when all went well is left out; problems are still told.
OptionSpec quietOption();

// A name given twice (under either spelling), an unknown name or a missing value is the
// command line's error. An alias is stored under the option's own name.
ParsedOptions parseOptions(const QStringList& args, const Usage& usage);

// "the option '--db FILE' is required" for the first of names not given, else empty.
QString missingOption(const ParsedOptions& options, const Usage& usage, const QStringList& names);

void printUsage(QTextStream& s, const Usage& usage);

// The exit status when the command ends here: the usage on out for --help, the problem and
// the usage on err for a wrong command line; nullopt when the command goes on.
std::optional<int> helpOrError(const ParsedOptions& options, const Usage& usage, QTextStream& out,
                               QTextStream& err);

// Prints "ventarel-cli COMMAND: problem" and the usage on err; returns kUsage.
int usageError(QTextStream& err, const Usage& usage, const QString& problem);

// Prints "ventarel-cli COMMAND: problem" on err; returns status.
int fail(QTextStream& err, const Usage& usage, const QString& problem, int status);

enum class OpenMode
{
    Existing,
    CreateIfMissing
};

// The database named by --db; quiet, the note that its sums are being built is left out.
Result<DatabasePtr> openDatabase(const QString& path, OpenMode mode, bool quiet = false);

} // namespace Cli
