/*
 * Prints the search terms of one tree node over a range. run() checks the options, opens the node,
 * and lets a BrowseState load the terms, which then move into a SearchTermTable built with the
 * --wasted flag. That table supplies captions, cells, summary and notes to every output form. The
 * forms are tried in a fixed order: JSON, negative keywords, csv, then text or tsv, and
 * --negatives takes precedence over whatever --format says.
 */
#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "cli/GridText.h"
#include "cli/JsonOutput.h"
#include "cli/NodeOptions.h"
#include "core/chart/Clock.h"
#include "core/stats/BrowseState.h"
#include "core/stats/GridExport.h"
#include "core/stats/SearchTermTable.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Decides which cells stay text in JSON. A new text column has to be added here, or termJson()
// will pass its content to JsonOutput::figure() as if it were a number.
bool isNameColumn(TermColumn c)
{
    return c == TermColumn::Term || c == TermColumn::MatchType || c == TermColumn::Keyword ||
           c == TermColumn::AddedExcluded;
}

// One row of the table under its captions: names as texts, figures as numbers (null where no
// report carried one).
QJsonObject termJson(const SearchTermTable& table, int row)
{
    // The captions are the keys, so two columns with the same caption would collapse into one.
    // QJsonObject keeps its keys sorted, which is why termsJson() also writes the captions as an
    // array: that array carries the column order.
    QJsonObject cells;
    for (const TermColumn c : table.columns()) {
        const QString text = table.cellText(row, c);
        cells.insert(table.headerText(c),
                     isNameColumn(c) ? QJsonValue(text) : JsonOutput::figure(text));
    }
    return cells;
}

QJsonObject termsJson(const BrowseState& state, const SearchTermTable& table)
{
    QJsonArray captions;
    for (const TermColumn c : table.columns())
        captions.append(table.headerText(c));
    QJsonArray rows;
    for (int r = 0; r < table.termCount(); ++r)
        rows.append(termJson(table, r));
    // The summary is addressed by a row index like the terms, so termJson() serves for both. It
    // stays out of rows, and a reader can add up rows without counting the totals twice.
    QJsonObject document{{u"node"_s, state.node().pathText()},
                         {u"days"_s, JsonOutput::span(state.days())},
                         {u"columns"_s, captions},
                         {u"rows"_s, rows},
                         {u"summary"_s, termJson(table, table.summaryRow())}};
    // note and wasted are left out when empty, so a consumer must test for the key before reading
    // it.
    if (!table.note().isEmpty())
        document.insert(u"note"_s, table.note());
    if (const QString wasted = table.wastedSummary(); !wasted.isEmpty())
        document.insert(u"wasted"_s, wasted);
    return document;
}

Cli::Usage termsUsage()
{
    Cli::Usage u{
        u"terms"_s,
        u"ventarel-cli terms --db FILE [NODE] RANGE [--wasted] [--format text|tsv|csv|json]\n"
        "                  [--negatives]"_s,
        u"Prints the search terms of a tree node over a range as the window's Search terms\n"
        "tab shows them: one row per term, match type and keyword, and the summary row.\n"
        "csv writes the bytes of the tab's export; json gives the node, its days, the rows\n"
        "and the summary, each figure a number (null where no report carried it)."_s,
        {{u"--db"_s, u"FILE"_s, u"The database to read."_s}},
    };
    u.options << NodeOptions::usageOptions()
              << Cli::OptionSpec{u"--wasted"_s, QString(),
                                 u"Only terms that cost money without converting."_s}
              << Cli::OptionSpec{u"--format"_s, u"F"_s,
                                 u"text (aligned columns, the default), tsv, csv or json."_s}
              << Cli::OptionSpec{u"--negatives"_s, QString(),
                                 u"Prints the terms as exact negative keywords, [term] one a\n"
                                 "line, excluded terms left out."_s};
    u.exitStatus = u"0 printed, 1 the output could not be written, 2 the database or the\n"
                   "node refused, 64 a wrong command line."_s;
    return u;
}

// Follows the same sequence as the stats command: help, missing options, format and node choice
// are settled before the database file is opened.
int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::Usage usage = termsUsage();
    const Cli::ParsedOptions o = Cli::parseOptions(args, usage);
    if (const auto done = Cli::helpOrError(o, usage, out, err))
        return *done;
    if (const QString missing = Cli::missingOption(o, usage, {u"--db"_s}); !missing.isEmpty())
        return Cli::usageError(err, usage, missing);
    const QString format = o.value(u"--format"_s, u"text"_s);
    QString wrongFormat;
    const bool json =
        JsonOutput::wanted(format, {u"text"_s, u"tsv"_s, u"csv"_s, u"json"_s}, wrongFormat);
    if (!wrongFormat.isEmpty())
        return Cli::usageError(err, usage, wrongFormat);
    const auto asked = NodeOptions::choice(o, Clock::now());
    if (!asked)
        return Cli::usageError(err, usage, asked.error());

    const QString dbPath = o.value(u"--db"_s);
    auto opened = NodeOptions::openNode(dbPath, asked.value().node);
    if (!opened)
        return Cli::fail(err, usage, opened.error(), Cli::kRefused);
    // The state works on a database that opened owns, so opened has to outlive it.
    BrowseState state;
    state.setDatabase(opened.value().db.get());
    state.setNode(opened.value().node);
    const Status shown = NodeOptions::showRange(state, asked.value().range);
    // searchTerms() runs only if the range was accepted; otherwise the range's error is carried
    // on, and one return reports either failure.
    auto terms = shown ? state.searchTerms() : Result<NodeSearchTerms>::failure(shown.error);
    if (!terms)
        return Cli::fail(err, usage, dbPath + u": "_s + terms.error(), Cli::kRefused);
    // take() hands the loaded terms to the table, so terms must not be read for its value after
    // this line.
    const SearchTermTable table(terms.take(), o.has(u"--wasted"_s));
    // In the other formats the note goes to standard error, so that it does not mix with the rows;
    // termsJson() puts it inside the document instead.
    if (!table.note().isEmpty() && !json)
        err << table.note() << Qt::endl;
    if (json && !o.has(u"--negatives"_s)) {
        JsonOutput::write(out, termsJson(state, table));
        return Cli::kOk;
    }
    if (o.has(u"--negatives"_s)) {
        // Lists the indexes 0 to termCount() - 1, that is the term rows without the summary. The
        // table was built with the --wasted flag, so the two options can be combined.
        QList<int> all;
        for (int r = 0; r < table.termCount(); ++r)
            all << r;
        out << table.negatives(all);
        return Cli::kOk;
    }
    if (format == u"csv"_s) {
        // The export is UTF-8 bytes while out takes text, so the bytes are decoded here and the
        // stream encodes them again.
        out << QString::fromUtf8(GridExport::csv(table.texts()));
    } else {
        // Counts the leading columns up to and including AddedExcluded: at index 3 it gives 4, and
        // if the column is absent, indexOf() returns -1 and the count is 0. This needs
        // AddedExcluded to stay the last of the name columns.
        const int names = int(table.columns().indexOf(TermColumn::AddedExcluded)) + 1;
        out << cellsText(state.node().pathText(), table.texts(), format == u"tsv"_s, names);
    }
    // The line follows the table in text and tsv only; csv has to remain exactly the export's
    // bytes.
    if (const QString wasted = table.wastedSummary(); !wasted.isEmpty() && format != u"csv"_s)
        out << wasted << Qt::endl;
    return Cli::kOk;
}

// Registers the command before main() starts; the name given here is the word compared with the
// command line.
const Cli::Register reg({"terms", "print the search terms of a tree node", &run});

} // namespace
