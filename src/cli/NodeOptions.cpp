/*
 * Turns command-line options into the tree node and the days a command is to show, and applies
 * them to a database and a browsing state. choice does the parsing without touching a database;
 * openNode then opens the file and finds the node in its tree, and showRange hands the days to the
 * state. Failures travel back as text for the caller to print, except in writePeriodNote, which
 * prints its own.
 */
#include "cli/NodeOptions.h"

#include "core/chart/DateRange.h"
#include "core/import/PeriodText.h"
#include "core/stats/BrowseState.h"
#include "core/stats/NavTree.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace NodeOptions {

namespace {

// Ordered by depth in the tree: the option of level n is at index n - 1 and the one it needs at n
// - 2. The loop in node has its bound of 5 from this list.
const char* const kLevels[] = {"--campaign", "--adgroup", "--network", "--keyword", "--kwtype"};

// fromString also rejects days that do not exist, such as 2026-02-30, so they end in the same
// message as a wrong format.
Result<QDate> isoDate(const Cli::ParsedOptions& options, const QString& name)
{
    const QString text = options.value(name);
    const QDate d = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!d.isValid())
        return Result<QDate>::failure(
            u"%1 needs a date as YYYY-MM-DD, not '%2'."_s.arg(name, text));
    return Result<QDate>::success(d);
}

// Accepts any letter case but returns the text of networkValue, so the node's key does not depend
// on how the user typed it.
Result<QString> networkFrom(const QString& text)
{
    if (text.compare(u"search"_s, Qt::CaseInsensitive) == 0)
        return Result<QString>::success(networkValue(Network::Search));
    if (text.compare(u"content"_s, Qt::CaseInsensitive) == 0)
        return Result<QString>::success(networkValue(Network::Content));
    return Result<QString>::failure(u"--network is search or content, not '%1'."_s.arg(text));
}

// The preset names, wrapped to the width of the other help lines.
QString rangeHelp()
{
    QString help = u"One of"_s;
    qsizetype lineStart = 0;
    for (const QString& name : presetNames().split(u", "_s)) {
        // The 2 stands for the blank before the name and the comma after it. On a line of 50
        // characters a name of 8 still fits with exactly 60, while one of 9 starts a new line.
        if (help.size() - lineStart + name.size() + 2 > 60) {
            help += u'\n';
            lineStart = help.size();
        } else {
            help += u' ';
        }
        help += name + u',';
    }
    help.back() = u',';
    return help + u"\nor report:FIRST..LAST for a stored report without days."_s;
}

} // namespace

QList<Cli::OptionSpec> usageOptions()
{
    return {
        {u"--campaign"_s, u"C"_s, u"A campaign; the four options below narrow it down."_s},
        {u"--adgroup"_s, u"A"_s, u"An ad group of the campaign."_s},
        {u"--network"_s, u"search|content"_s, u"The search or the content side of the ad group."_s},
        {u"--keyword"_s, u"K"_s, u"A keyword of the search side."_s},
        {u"--kwtype"_s, u"T"_s, u"A match type of the keyword."_s},
        {u"--range"_s, u"R"_s, rangeHelp()},
        {u"--from"_s, u"YYYY-MM-DD"_s, u"The first day of the range (with --to)."_s},
        {u"--to"_s, u"YYYY-MM-DD"_s, u"The last day of the range, included."_s},
    };
}

// Walks down from the root one level at a time, so the order of the options on the command line
// does not matter.
Result<NodeFilter> node(const Cli::ParsedOptions& options)
{
    NodeFilter node = NodeFilter::root();
    for (int level = 1; level <= 5; ++level) {
        const QString name = QString::fromLatin1(kLevels[level - 1]);
        if (!options.has(name))
            continue;
        // Holds when a level above was left out. With --campaign and --keyword only, level 4 meets
        // a node of level 1, and the message says that --keyword needs --network. At level 1 the
        // node is still the root, so the index level - 2 is not reached with -1.
        if (node.level != level - 1)
            return Result<NodeFilter>::failure(
                u"%1 needs %2."_s.arg(name, QString::fromLatin1(kLevels[level - 2])));
        QString value = trimBlanks(options.value(name));
        if (level == 3) {
            const auto network = networkFrom(value);
            if (!network)
                return Result<NodeFilter>::failure(network.error());
            value = network.value();
        }
        // The level check above has made sure that a network was chosen by now.
        if (level == 4 && node.network != Network::Search)
            return Result<NodeFilter>::failure(u"--keyword needs --network search: keywords are "
                                               "listed under the search side only."_s);
        node = node.child(level, value);
    }
    return Result<NodeFilter>::success(node);
}

// Keeps two failures apart: the lookup itself went wrong, or it worked and found no such node. On
// success the tree's own node is returned, not the one asked for.
Result<NodeFilter> treeNode(SQLite::Database& db, const QString& dbPath, const NodeFilter& asked)
{
    auto found = findTreeNode(db, asked);
    if (!found)
        return Result<NodeFilter>::failure(dbPath + u": "_s + found.error());
    if (!found.value())
        return Result<NodeFilter>::failure(dbPath + u" has no node "_s + asked.pathText());
    return Result<NodeFilter>::success(*found.value());
}

Result<Range> range(const Cli::ParsedOptions& options, const QDateTime& now)
{
    const bool byPreset = options.has(u"--range"_s);
    const bool byDates = options.has(u"--from"_s) || options.has(u"--to"_s);
    // Equal means that both forms were given or neither was.
    if (byPreset == byDates)
        return Result<Range>::failure(u"Give either --range or both --from and --to."_s);
    // Has to come before the preset lookup, which would take the text for an unknown preset name.
    // The 7 below is the length of "report:".
    if (byPreset && options.value(u"--range"_s).startsWith(u"report:"_s)) {
        const auto period = parsePeriod(options.value(u"--range"_s).mid(7));
        if (!period)
            return Result<Range>::failure(
                u"--range report: takes a stored report's period, as "
                u"report:2026-05-01..2026-05-08, not '%1'."_s.arg(options.value(u"--range"_s)));
        return Result<Range>::success({{period->first, period->last}, false});
    }
    if (byPreset) {
        const auto preset = presetFromName(options.value(u"--range"_s));
        // Custom is refused because it stands for no days of its own, and the dereference of
        // presetRange below needs a preset that gives a range.
        if (!preset || *preset == RangePreset::Custom)
            return Result<Range>::failure(u"--range is one of %1, not '%2'."_s.arg(
                presetNames(), options.value(u"--range"_s)));
        const DateRange r = *presetRange(*preset, now);
        return Result<Range>::success(
            {{r.start.date(), r.end.date()}, *preset == RangePreset::All});
    }
    if (!options.has(u"--from"_s) || !options.has(u"--to"_s))
        return Result<Range>::failure(u"--from and --to go together."_s);
    const auto from = isoDate(options, u"--from"_s);
    const auto to = isoDate(options, u"--to"_s);
    // When both dates are wrong, only the message for --from is returned.
    if (!from || !to)
        return Result<Range>::failure(from ? to.error() : from.error());
    return Result<Range>::success({{from.value(), to.value()}, false});
}

// The node is read first, so its error is the one reported when the range is wrong as well.
Result<Choice> choice(const Cli::ParsedOptions& options, const QDateTime& now)
{
    const auto asked = node(options);
    if (!asked)
        return Result<Choice>::failure(asked.error());
    const auto days = range(options, now);
    if (!days)
        return Result<Choice>::failure(days.error());
    return Result<Choice>::success({asked.value(), days.value()});
}

// For "all" the days in range are ignored and the state works them out itself, which can fail.
// Setting given days reports no failure, so that path ends in success.
Status showRange(BrowseState& state, const Range& range)
{
    if (range.all)
        return state.choosePreset(RangePreset::All);
    state.setDays(range.days);
    return Status::success();
}

// A failure to get the note is printed like the note itself and not returned, so it cannot change
// the command's status.
void writePeriodNote(QTextStream& err, const BrowseState& state)
{
    const auto note = state.partlyOutsideNote();
    if (!note)
        err << note.error() << Qt::endl;
    else if (!note.value().isEmpty())
        err << note.value() << Qt::endl;
}

// Opens an existing file only, so a mistyped path does not create a database. The connection is
// lent to treeNode for the lookup and then moved into the result, where the caller can go on using
// it with the node.
Result<OpenedNode> openNode(const QString& dbPath, const NodeFilter& asked, bool quiet)
{
    auto db = Cli::openDatabase(dbPath, Cli::OpenMode::Existing, quiet);
    if (!db)
        return Result<OpenedNode>::failure(db.error());
    auto found = treeNode(*db.value(), dbPath, asked);
    if (!found)
        return Result<OpenedNode>::failure(found.error());
    return Result<OpenedNode>::success({db.take(), found.take()});
}

} // namespace NodeOptions
