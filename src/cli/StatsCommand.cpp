/*
 * Prints or saves the statistics grid of one tree node. run() settles the options first, so a
 * wrong command line ends before the database is opened. It then hands database, node and
 * comparison to a BrowseState, applies the range, and asks that state for the filled grid. From
 * there a single format branch produces the workbook, the JSON document, the csv bytes or the
 * aligned text. Errors and the period note go to standard error, which leaves standard output to
 * the grid.
 */
#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/CompareOptions.h"
#include "cli/GridText.h"
#include "cli/JsonOutput.h"
#include "cli/NodeOptions.h"
#include "core/chart/Clock.h"
#include "core/report/GridWorkbook.h"
#include "core/stats/BrowseState.h"
#include "core/stats/GridExport.h"
#include "core/stats/StatGrid.h"

using namespace Qt::StringLiterals;

namespace {

// run() passes this same object to the parser and to the error helpers, so the options described
// in the help and the options parsed come from one list.
Cli::Usage statsUsage()
{
    Cli::Usage u{
        u"stats"_s,
        u"ventarel-cli stats --db FILE [NODE] RANGE [--format text|tsv|csv|json] [--colors]\n"
        "                  [--compare previous|year] [--format xlsx --output FILE]"_s,
        u"Prints the statistics grid of a tree node as the main window shows it: the\n"
        "heading, the header, one row per group, a blank row and the summary row. csv\n"
        "writes the bytes of the window's grid export: the header, the rows and the\n"
        "summary row. At a keyword or a match type, the Quality Score and its components\n"
        "follow the figures where the node's reports carried them. json gives the node,\n"
        "its days, the rows and the summary, each figure a number (null where no report\n"
        "carried it). xlsx writes the window's Excel workbook to the --output file."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to read."_s}},
    };
    u.options << NodeOptions::usageOptions()
              << Cli::OptionSpec{u"--format"_s, u"F"_s,
                                 u"text (aligned columns, the default), tsv, csv, json or xlsx."_s}
              << Cli::OptionSpec{u"--output"_s, u"FILE"_s,
                                 u"The workbook to write; for --format xlsx only."_s}
              << Cli::OptionSpec{u"--colors"_s,
                                 QString(),
                                 u"Colour coding on; each row ends with its colour (not in csv)."_s,
                                 {u"--color"_s}}
              << CompareOptions::usageOption();
    u.exitStatus = u"0 printed, 1 the output could not be written, 2 the database or the\n"
                   "node refused, 64 a wrong command line."_s;
    return u;
}

// A workbook is a binary file: it goes to --output, never to the terminal.
QString outputProblem(const Cli::ParsedOptions& o, const QString& format)
{
    // The two checks mirror each other. The format arrives with its default already filled in, so
    // --output without any --format is turned down as well, because the format is then text.
    if (format == u"xlsx"_s && o.value(u"--output"_s).isEmpty())
        return u"--format xlsx needs --output FILE"_s;
    if (format != u"xlsx"_s && o.has(u"--output"_s))
        return u"--output is for --format xlsx only"_s;
    return {};
}

// comparison is null when the state has no other period. Success prints nothing, since the result
// is the file at path.
int writeWorkbook(const QString& path, const BrowseState& state, const StatGrid& grid,
                  const GridComparison* comparison, const ExtraColumns& extra, QTextStream& err,
                  const Cli::Usage& usage)
{
    const Status s =
        GridWorkbook::save(path, grid, GridWorkbook::titleOf(state), comparison, &extra);
    return s ? Cli::kOk : Cli::fail(err, usage, s.error, Cli::kRefused);
}

// args holds what follows the command name, because main.cpp cuts off the program and command
// names before the call.
int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = statsUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    // This comes before the check for --db, so that asking for help does not fail for want of a
    // database.
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, usage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, usage, missing);
    const QString format = o.value(u"--format"_s, u"text"_s);
    QString wrongFormat;
    // wanted() answers two questions at once: the return value picks JSON, and wrongFormat is
    // filled when the name is not in the list. wrongFormat therefore has to be tested before json
    // is relied on.
    const bool json = JsonOutput::wanted(
        format, {u"text"_s, u"tsv"_s, u"csv"_s, u"json"_s, u"xlsx"_s}, wrongFormat);
    if (!wrongFormat.isEmpty())
        return Cli::usageError(err, usage, wrongFormat);
    if (const QString problem = outputProblem(o, format); !problem.isEmpty())
        return Cli::usageError(err, usage, problem);
    const auto comparison = CompareOptions::comparison(o);
    if (!comparison)
        return Cli::usageError(err, usage, comparison.error());
    const auto asked = NodeOptions::choice(o, Clock::now());
    if (!asked)
        return Cli::usageError(err, usage, asked.error());

    const QString dbPath = o.value(u"--db"_s);
    auto opened = NodeOptions::openNode(dbPath, asked.value().node);
    if (!opened)
        return Cli::fail(err, usage, opened.error(), Cli::kRefused);
    // state receives only the plain pointer from db.get(), so opened must live as long as state is
    // used. Declaring opened first makes it the later of the two to be destroyed.
    BrowseState state;
    state.setDatabase(opened.value().db.get());
    state.setNode(opened.value().node);
    state.setComparison(comparison.value());
    // csv has no place for a colour, so --colors together with csv is accepted and has no effect.
    const bool colours = o.has(u"--colors"_s) && format != u"csv"_s;
    // A range that fails is turned into a failed grid result. state.grid() is then not called, and
    // both kinds of failure leave through the one return below with the database path in front.
    auto shown = NodeOptions::showRange(state, asked.value().range);
    auto filled = shown ? state.grid() : Result<BrowseState::Grid>::failure(shown.error);
    if (!filled)
        return Cli::fail(err, usage, dbPath + u": "_s + filled.error(), Cli::kRefused);
    const StatGrid grid = filled.value().table.grid(colours);
    // A keyword's Quality Scores, where its reports carried them.
    const ExtraColumns quality = filled.value().table.qualityColumns();
    NodeOptions::writePeriodNote(err, state);
    QString heading = state.node().pathText();
    // Stays null without another period. Otherwise it points into filled, which must not be moved
    // from or go out of scope before the output is written.
    const GridComparison* shownComparison = nullptr;
    if (const auto other = state.otherPeriod()) {
        heading += u" (compared with %1 to %2)"_s.arg(other->first.toString(Qt::ISODate),
                                                      other->last.toString(Qt::ISODate));
        shownComparison = &filled.value().comparison;
    }
    // Handled ahead of the other formats because it writes to a file and returns its own status,
    // while the branches below write to out and end in kOk.
    if (format == u"xlsx"_s)
        return writeWorkbook(o.value(u"--output"_s), state, grid, shownComparison, quality, err,
                             usage);
    // JSON gets the plain node path and not the extended heading; the compared dates go into
    // otherDays, which is present only when there is another period.
    if (json) {
        QJsonObject document = gridJson(state.node().pathText(), grid, colours, shownComparison);
        document.insert(u"days"_s, JsonOutput::span(state.days()));
        if (const auto other = state.otherPeriod())
            document.insert(u"otherDays"_s, JsonOutput::span(*other));
        JsonOutput::write(out, document);
    } else if (format == u"csv"_s)
        out << QString::fromUtf8(GridExport::csv(grid, shownComparison, &quality));
    else
        out << gridText(heading, grid, format == u"tsv"_s, colours, shownComparison, &quality);
    return Cli::kOk;
}

// The constructor runs during static initialisation and appends to the registry, so the command is
// known before main() looks up argv[1]. The unnamed namespace keeps this run and reg apart from
// those of the other command.
const Cli::Register reg({"stats", "print the statistics grid of a tree node", &run});

} // namespace
