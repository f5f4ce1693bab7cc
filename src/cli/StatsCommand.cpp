#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/CompareOptions.h"
#include "cli/GridText.h"
#include "cli/NodeOptions.h"
#include "core/chart/Clock.h"
#include "core/stats/BrowseState.h"
#include "core/stats/GridExport.h"
#include "core/stats/StatGrid.h"

using namespace Qt::StringLiterals;

namespace {

Cli::Usage statsUsage()
{
    Cli::Usage u{
        u"stats"_s,
        u"ventarel-cli stats --db FILE [NODE] RANGE [--format text|tsv|csv] [--colors]\n"
        "                  [--compare previous|year]"_s,
        u"Prints the statistics grid of a tree node as the main window shows it: the\n"
        "heading, the header, one row per group, a blank row and the summary row. csv\n"
        "writes the bytes of the window's grid export: the header, the rows and the\n"
        "summary row. At a keyword or a match type, the Quality Score and its components\n"
        "follow the figures where the node's reports carried them."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to read."_s}},
    };
    u.options << NodeOptions::usageOptions()
              << Cli::OptionSpec{u"--format"_s, u"F"_s,
                                 u"text (aligned columns, the default), tsv or csv."_s}
              << Cli::OptionSpec{u"--colors"_s, QString(),
                                 u"Colour coding on; each row ends with its colour (not in csv)."_s}
              << CompareOptions::usageOption();
    return u;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = statsUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, usage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, usage, missing);
    const QString format = o.value(u"--format"_s, u"text"_s);
    if (format != u"text"_s && format != u"tsv"_s && format != u"csv"_s)
        return Cli::usageError(err, usage, u"--format takes text, tsv or csv"_s);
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
    BrowseState state;
    state.setDatabase(opened.value().db.get());
    state.setNode(opened.value().node);
    state.setComparison(comparison.value());
    const bool colours = o.has(u"--colors"_s) && format != u"csv"_s;
    auto shown = NodeOptions::showRange(state, asked.value().range);
    auto filled = shown ? state.grid() : Result<BrowseState::Grid>::failure(shown.error);
    if (!filled)
        return Cli::fail(err, usage, dbPath + u": "_s + filled.error(), Cli::kRefused);
    const StatGrid grid = filled.value().table.grid(colours);
    // A keyword's Quality Scores, where its reports carried them.
    const ExtraColumns quality = filled.value().table.qualityColumns();
    NodeOptions::writePeriodNote(err, state);
    QString heading = state.node().pathText();
    const GridComparison* shownComparison = nullptr;
    if (const auto other = state.otherPeriod()) {
        heading += u" (compared with %1 to %2)"_s.arg(other->first.toString(Qt::ISODate),
                                                      other->last.toString(Qt::ISODate));
        shownComparison = &filled.value().comparison;
    }
    if (format == u"csv"_s)
        out << QString::fromUtf8(GridExport::csv(grid, shownComparison, &quality));
    else
        out << gridText(heading, grid, format == u"tsv"_s, colours, shownComparison, &quality);
    return Cli::kOk;
}

const Cli::Register reg({"stats", "print the statistics grid of a tree node", &run});

} // namespace
