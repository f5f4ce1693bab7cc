#include "browser/GridLayout.h"
#include "browser/NavTree.h"
#include "browser/NodeStatistics.h"
#include "browser/StatGrid.h"
#include "chart/Clock.h"
#include "cli/Command.h"
#include "cli/GridText.h"
#include "cli/NodeOptions.h"
#include "db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;

namespace {

void printHelp(QTextStream& s)
{
    s << "Usage: ventarel-cli stats --db FILE [NODE] RANGE [--format text|tsv] [--colors]\n\n"
         "Prints the statistics grid of a tree node as the main window shows it: the\n"
         "heading, the header, one row per group, a blank row and the summary row.\n\n"
      << NodeOptions::usageText()
      << "  --format F          text (aligned columns, the default) or tsv\n"
         "  --colors            colour coding on; each row ends with its colour\n";
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(u"--help"_s)) {
        printHelp(out);
        return Cli::kOk;
    }
    auto options = NodeOptions::parse(
        args, NodeOptions::valuedNames() << u"--db"_s << u"--format"_s, {u"--colors"_s});
    auto usage = [&err](const QString& why) {
        err << "ventarel-cli stats: " << why << "\n\n";
        printHelp(err);
        return Cli::kUsage;
    };
    if (!options)
        return usage(options.error());
    const NodeOptions::Options& o = options.value();
    const QString format = o.value(u"--format"_s, u"text"_s);
    if (!o.contains(u"--db"_s))
        return usage(u"--db FILE is required"_s);
    if (format != u"text"_s && format != u"tsv"_s)
        return usage(u"--format takes text or tsv"_s);
    auto key = NodeOptions::nodeKey(o);
    if (!key)
        return usage(key.error());
    auto span = NodeOptions::dateSpan(o, Clock::now());
    if (!span)
        return usage(span.error());

    const QString dbPath = o.value(u"--db"_s);
    auto db = openDatabaseFile(dbPath);
    if (!db) {
        err << "ventarel-cli stats: " << db.error() << '\n';
        return Cli::kRefused;
    }
    auto tree = buildNavTree(*db.value(), QString());
    if (!tree) {
        err << "ventarel-cli stats: " << dbPath << ": " << tree.error() << '\n';
        return Cli::kRefused;
    }
    const int node = tree.value().find(key.value());
    if (node < 0) {
        err << "ventarel-cli stats: " << dbPath << " has no node " << key.value().mid(2) << '\n';
        return Cli::kRefused;
    }
    const bool colours = o.contains(u"--colors"_s);
    const NodeFilter& filter = tree.value().node(node).filter;
    StatGrid grid;
    GridLayout::initGrid(grid, colours);
    if (Status s = showNodeStatistics(grid, *db.value(), filter, span.value().start,
                                      span.value().end, colours);
        !s) {
        err << "ventarel-cli stats: " << dbPath << ": " << s.error << '\n';
        return Cli::kRefused;
    }
    out << gridText(filter.pathText(), grid, format == u"tsv"_s, colours);
    return Cli::kOk;
}

const Cli::Register reg({"stats", "print the statistics grid of a tree node", &run});

} // namespace
