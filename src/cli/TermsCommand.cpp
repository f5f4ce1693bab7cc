#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/GridText.h"
#include "cli/NodeOptions.h"
#include "core/chart/Clock.h"
#include "core/stats/BrowseState.h"
#include "core/stats/GridExport.h"
#include "core/stats/SearchTermTable.h"

using namespace Qt::StringLiterals;

namespace {

Cli::Usage termsUsage()
{
    Cli::Usage u{
        u"terms"_s,
        u"ventarel-cli terms --db FILE [NODE] RANGE [--wasted] [--format text|tsv|csv]\n"
        "                  [--negatives]"_s,
        u"Prints the search terms of a tree node over a range as the window's Search terms\n"
        "tab shows them: one row per term, match type and keyword, and the summary row.\n"
        "csv writes the bytes of the tab's export."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to read."_s}},
    };
    u.options << NodeOptions::usageOptions()
              << Cli::OptionSpec{u"--wasted"_s, QString(),
                                 u"Only terms that cost money without converting."_s}
              << Cli::OptionSpec{u"--format"_s, u"F"_s,
                                 u"text (aligned columns, the default), tsv or csv."_s}
              << Cli::OptionSpec{u"--negatives"_s, QString(),
                                 u"Prints the terms as exact negative keywords, [term] one a\n"
                                 "line, excluded terms left out."_s};
    return u;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = termsUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, usage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, usage, missing);
    const QString format = o.value(u"--format"_s, u"text"_s);
    if (format != u"text"_s && format != u"tsv"_s && format != u"csv"_s)
        return Cli::usageError(err, usage, u"--format takes text, tsv or csv"_s);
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
    const Status shown = NodeOptions::showRange(state, asked.value().range);
    auto terms = shown ? state.searchTerms() : Result<NodeSearchTerms>::failure(shown.error);
    if (!terms)
        return Cli::fail(err, usage, dbPath + u": "_s + terms.error(), Cli::kRefused);
    const SearchTermTable table(terms.take(), o.has(u"--wasted"_s));
    if (!table.note().isEmpty())
        err << table.note() << Qt::endl;
    if (o.has(u"--negatives"_s)) {
        QList<int> all;
        for (int r = 0; r < table.termCount(); ++r)
            all << r;
        out << table.negatives(all);
        return Cli::kOk;
    }
    if (format == u"csv"_s) {
        out << QString::fromUtf8(GridExport::csv(table.texts()));
    } else {
        const int names = int(table.columns().indexOf(TermColumn::AddedExcluded)) + 1;
        out << cellsText(state.node().pathText(), table.texts(), format == u"tsv"_s, names);
    }
    if (const QString wasted = table.wastedSummary(); !wasted.isEmpty() && format != u"csv"_s)
        out << wasted << Qt::endl;
    return Cli::kOk;
}

const Cli::Register reg({"terms", "print the search terms of a tree node", &run});

} // namespace
