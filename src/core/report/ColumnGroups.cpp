/*
 * Splits the columns of a wide table into groups that fit the paper. unitsOf() binds a figure to
 * its comparison columns by caption, and split() then fills groups with whole units, first as full
 * as they go and then again with less room to even them out.
 */
#include "core/report/ColumnGroups.h"

using namespace Qt::StringLiterals;

namespace ColumnGroups {

QList<QList<int>> unitsOf(const QStringList& captions)
{
    QList<QList<int>> units;
    QString lead;
    for (int c = 0; c < int(captions.size()); ++c) {
        const QString& caption = captions[c];
        // From column 2 on, since column 1 must not join the name column's unit. lead stays at the
        // figure's caption, so "Clicks", "Clicks (other)" and "Clicks change" become one unit.
        const bool follows =
            c > 1 && (caption == lead + u" (other)"_s || caption == lead + u" change"_s);
        if (follows) {
            units.last() << c;
            continue;
        }
        units << QList<int>{c};
        lead = caption;
    }
    return units;
}

namespace {

QList<QList<int>> greedy(const QList<double>& widths, const QList<QList<int>>& units, double room)
{
    auto widthOf = [&](const QList<int>& unit) {
        double w = 0;
        for (int c : unit)
            w += widths.value(c);
        return w;
    };
    QList<QList<int>> groups;
    if (units.isEmpty())
        return groups;
    const QList<int>& name = units.first();
    const double nameWidth = widthOf(name);
    QList<int> group = name;
    double used = nameWidth;
    for (int u = 1; u < int(units.size()); ++u) {
        const double w = widthOf(units[u]);
        // A group closes only when it holds more than the name column; otherwise a unit wider than
        // room would leave a group of names alone.
        if (group.size() > name.size() && used + w > room) {
            groups << group;
            group = name;
            used = nameWidth;
        }
        group << units[u];
        used += w;
    }
    groups << group;
    return groups;
}

} // namespace

QList<QList<int>> split(const QList<double>& widths, const QList<QList<int>>& units, double room)
{
    const QList<QList<int>> first = greedy(widths, units, room);
    if (first.size() < 2)
        return first;
    // As many groups, as even as they come: the least room that still needs no more of them,
    // so that the last group is not a lone column.
    double low = 0, high = room;
    // With a name of 20, five units of 20 and room for 100, the first pass gives 4 + 1 units. The
    // search closes in on 80, which gives 3 + 2; high is always a room known to need no more
    // groups.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        if (greedy(widths, units, mid).size() <= first.size())
            high = mid;
        else
            low = mid;
    }
    return greedy(widths, units, high);
}

} // namespace ColumnGroups
