#include "cli/NodeOptions.h"

#include "browser/NodeFilter.h"
#include "chart/DateRange.h"

using namespace Qt::StringLiterals;

namespace NodeOptions {

Result<Options> parse(const QStringList& args, const QStringList& valued, const QStringList& flags)
{
    Options out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool takesValue = valued.contains(a);
        if (!takesValue && !flags.contains(a))
            return Result<Options>::failure(u"unknown option '"_s + a + u"'"_s);
        if (out.contains(a))
            return Result<Options>::failure(u"option "_s + a + u" given twice"_s);
        if (takesValue && i + 1 >= args.size())
            return Result<Options>::failure(u"option "_s + a + u" needs a value"_s);
        out.insert(a, takesValue ? args[++i] : QString());
    }
    return Result<Options>::success(out);
}

QStringList valuedNames()
{
    return {u"--campaign"_s, u"--adgroup"_s, u"--network"_s, u"--keyword"_s,
            u"--kwtype"_s,   u"--range"_s,   u"--from"_s,    u"--to"_s};
}

Result<QString> nodeKey(const Options& options)
{
    // Each level needs the one above it, as in the tree.
    static const char* const levels[] = {"--campaign", "--adgroup", "--network", "--keyword",
                                         "--kwtype"};
    NodeFilter node = NodeFilter::root();
    for (int i = 0; i < 5; ++i) {
        const QString name = QString::fromLatin1(levels[i]);
        if (!options.contains(name))
            break;
        if (node.level != i)
            return Result<QString>::failure(name + u" needs "_s +
                                            QString::fromLatin1(levels[i - 1]));
        QString value = trimBlanks(options.value(name));
        if (i == 2) {
            if (value != u"search"_s && value != u"content"_s)
                return Result<QString>::failure(u"--network takes search or content"_s);
            value = networkValue(value == u"search"_s ? Network::Search : Network::Content);
        }
        node = node.child(i + 1, value);
    }
    for (int i = node.level + 1; i < 5; ++i) {
        const QString name = QString::fromLatin1(levels[i]);
        if (options.contains(name))
            return Result<QString>::failure(name + u" needs "_s +
                                            QString::fromLatin1(levels[i - 1]));
    }
    return Result<QString>::success(node.key());
}

Result<DateSpan> dateSpan(const Options& options, const QDateTime& now)
{
    const bool preset = options.contains(u"--range"_s);
    const bool from = options.contains(u"--from"_s);
    const bool to = options.contains(u"--to"_s);
    if (preset == (from || to) || from != to)
        return Result<DateSpan>::failure(u"give either --range or both --from and --to"_s);
    if (preset) {
        const auto p = presetFromName(options.value(u"--range"_s));
        if (!p)
            return Result<DateSpan>::failure(
                u"--range takes this-week, last-week, this-month, last-month or all"_s);
        const DateRange r = *presetRange(*p, now);
        return Result<DateSpan>::success({r.start.date(), r.end.date()});
    }
    const QDate start = QDate::fromString(options.value(u"--from"_s), u"yyyy-MM-dd"_s);
    const QDate end = QDate::fromString(options.value(u"--to"_s), u"yyyy-MM-dd"_s);
    if (!start.isValid() || !end.isValid())
        return Result<DateSpan>::failure(u"--from and --to take dates as YYYY-MM-DD"_s);
    return Result<DateSpan>::success({start, end});
}

QString usageText()
{
    return u"  --campaign C        a campaign; then --adgroup A, --network search|content,\n"
           "                      --keyword K (search side) and --kwtype T narrow it down\n"
           "  --range R           this-week, last-week, this-month, last-month or all\n"
           "  --from D --to D     a range of days, as YYYY-MM-DD, both included\n"_s;
}

} // namespace NodeOptions
