#pragma once

#include "cli/CliOptions.h"
#include "core/chart/ChartPoints.h"
#include "core/db/Result.h"
#include "core/stats/NodeFilter.h"

#include <QDateTime>
#include <QList>
#include <QTextStream>

namespace SQLite {
class Database;
}
class BrowseState;

// The options that name a tree node and a date range, for every command that shows a node:
// --campaign C [--adgroup A [--network search|content [--keyword K [--kwtype T]]]] and
// --range PRESET (the range list's entries, "this-week" to "last-year", or report:FIRST..LAST
// for the period of a stored report without days) or --from YYYY-MM-DD --to YYYY-MM-DD.
namespace NodeOptions {

// The options, for a command's Usage.
QList<Cli::OptionSpec> usageOptions();

// The node the options name, the root when none is given; each level needs the one above it.
Result<NodeFilter> node(const Cli::ParsedOptions& options);

// The node of the database's tree with the filter's key, as a click on it gives; the failure
// text names dbPath.
Result<NodeFilter> treeNode(SQLite::Database& db, const QString& dbPath, const NodeFilter& asked);

// The --db file opened, with the asked node looked up in its tree.
struct OpenedNode
{
    DatabasePtr db;
    NodeFilter node;
};
Result<OpenedNode> openNode(const QString& dbPath, const NodeFilter& asked, bool quiet = false);

struct Range
{
    DateSpan days;
    bool all = false; // --range all: the window's pickers then show the table's first and last day
};

// The range of --range (computed from now) or of --from and --to; exactly one form.
Result<Range> range(const Cli::ParsedOptions& options, const QDateTime& now);

// The node and the range together, as every command that shows a node reads them.
struct Choice
{
    NodeFilter node;
    Range range;
};
Result<Choice> choice(const Cli::ParsedOptions& options, const QDateTime& now);

// The range chosen in the browsing state as the window's list would: "all" read from the table.
Status showRange(BrowseState& state, const Range& range);

// The note on reports without days that the range holds only in part, when there are any.
void writePeriodNote(QTextStream& err, const BrowseState& state);

} // namespace NodeOptions
