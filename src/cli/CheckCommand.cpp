#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/JsonOutput.h"
#include "core/db/DatabaseCheck.h"
#include "core/db/DatabaseFile.h"
#include "core/db/EngineFailure.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QDir>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

const Cli::Usage kCheckUsage{
    u"check"_s,
    u"ventarel-cli check --db FILE [--format text|json] [--quiet]"_s,
    u"Checks a Ventarel database for damage (SQLite's integrity check) without changing it,\n"
    "and prints what it found; then compares the sums kept ahead for the tree, the grid and\n"
    "the chart with the lines they sum, as they are in the file. json gives the file,\n"
    "whether it is damaged, the findings and whether the sums match."_s,
    {{u"--db"_s, u"FILE"_s, u"The database to check."_s},
     {u"--format"_s, u"F"_s, u"text (the default) or json."_s},
     Cli::quietOption()},
    false,
    u"0 the file is sound, 1 the output could not be written, 2 it is damaged or\n"
    "cannot be checked, 64 a wrong command line."_s,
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

// What the check found, as text or as one JSON object.
struct CheckReport
{
    QString file;
    QStringList findings; // empty when no damage was found
    bool stale = false;   // the sums are out of date and were not compared

    void writeText(QTextStream& out) const
    {
        if (findings.isEmpty()) {
            out << file << ": no damage found." << Qt::endl;
            out << file
                << (stale ? u": the sums are out of date; Ventarel builds them anew when it next "
                            u"opens the file."_s
                          : u": the sums match the lines."_s)
                << Qt::endl;
            return;
        }
        out << file << " is damaged:\n";
        for (const QString& finding : findings)
            out << "  " << finding << '\n';
        out << "Make a copy of the file before trying to repair it." << Qt::endl;
    }

    QJsonObject json() const
    {
        QJsonObject o{{u"file"_s, file},
                      {u"damaged"_s, !findings.isEmpty()},
                      {u"findings"_s, QJsonArray::fromStringList(findings)}};
        if (findings.isEmpty())
            o.insert(u"sums"_s, stale ? u"out of date"_s : u"match"_s);
        return o;
    }
};

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::ParsedOptions o = Cli::parseOptions(args, kCheckUsage);
    if (const auto done = Cli::helpOrError(o, kCheckUsage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, kCheckUsage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, kCheckUsage, missing);
    QString wrongFormat;
    const bool json =
        JsonOutput::wanted(o.value(u"--format"_s, u"text"_s), {u"text"_s, u"json"_s}, wrongFormat);
    if (!wrongFormat.isEmpty())
        return Cli::usageError(err, kCheckUsage, wrongFormat);
    const QString path = o.value(u"--db"_s);
    const auto found = checkDatabaseFile(path);
    if (!found)
        return Cli::fail(err, kCheckUsage, found.error(), Cli::kRefused);
    CheckReport report{QDir::toNativeSeparators(path), found.value()};
    if (report.findings.isEmpty()) {
        if (Status s = checkSums(path, report.stale); !s)
            return Cli::fail(err, kCheckUsage, report.file + u": "_s + s.error, Cli::kRefused);
    }
    const bool sound = report.findings.isEmpty();
    // Quiet, a sound file says nothing; damage is always told.
    if (json)
        JsonOutput::write(out, report.json());
    else if (!sound || !o.has(u"--quiet"_s))
        report.writeText(out);
    return sound ? Cli::kOk : Cli::kRefused;
}

const Cli::Register reg({"check", "check a database for damage", &run});

} // namespace
