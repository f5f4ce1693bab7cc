/*
 * Sets one period's figures against another's and words each difference as a signed text with a
 * tone. The order of calls matters: align first gives both periods the same groups in the same
 * order, a grid is then filled from each side, and the constructor compares the two grids cell by
 * cell at equal row numbers. Afterwards the results are found by group text, so they no longer
 * depend on where a row stands.
 */
#include "core/stats/GridComparison.h"

#include "core/stats/FigureColumns.h"
#include "core/stats/GridSort.h"
#include "core/stats/NumberText.h"
#include "core/stats/StatGrid.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

ChangeTone toneOf(BetterWhen better, double delta)
{
    if (delta == 0 || better == BetterWhen::Neither)
        return ChangeTone::Neutral;
    // Good when the direction of the change is the wanted one: a delta of -2 where higher is not
    // better makes both comparisons false, and equal, hence Good.
    return (delta > 0) == (better == BetterWhen::Higher) ? ChangeTone::Good : ChangeTone::Bad;
}

QString signedText(double v, int decimals, const QString& unit)
{
    const QString t = NumberText::finalForm(std::abs(v), decimals, false, true);
    // A value that rounds to nothing gets no sign; compareFigure recognises such a change by its
    // leading 0.
    if (t == u"0"_s)
        return t + unit;
    return (v > 0 ? u"+"_s : u"-"_s) + t + unit;
}

ComparedRow compareRow(const StatGrid& grid, const StatGrid& other, int r)
{
    ComparedRow row;
    for (const FigureColumn& f : figureColumns())
        row[size_t(f.col)] = compareFigure(f.col, grid.text(r, f.col), other.text(r, f.col));
    return row;
}

} // namespace

ComparedFigure compareFigure(int col, const QString& current, const QString& other)
{
    ComparedFigure out;
    out.other = other;
    const FigureColumn* f = figureColumn(col);
    // A figure one period does not know has no change to tell.
    if (!f || current == unknownFigureText() || other == unknownFigureText())
        return out;
    // Figures are compared as the user reads them, so the change agrees with the texts.
    const double now = NumberText::value(current);
    const double before = NumberText::value(other);
    // Rounding to ten decimals drops the binary residue of the subtraction, which could otherwise
    // give equal-looking differences a tone.
    const double delta = NumberText::roundHalfEven(now - before, 10);
    out.tone = toneOf(f->better, delta);
    // From 8 to 9 the delta 1 gives 1 / 8 * 100, so "+12.5%". Dividing by the absolute base keeps
    // the delta's sign even when the base is negative: -50 to -25 is a rise of 50%. A base of 0
    // with a current value other than 0 has no percentage, so the text stays empty while the tone
    // remains.
    if (f->percent)
        out.change = signedText(delta, 2, u" pt"_s);
    else if (before != 0)
        out.change = signedText(delta / std::abs(before) * 100, 2, u"%"_s);
    else if (now == 0)
        out.change = u"0%"_s;
    // A change too small to show reads as none.
    if (out.change.startsWith(u'0'))
        out.tone = ChangeTone::Neutral;
    return out;
}

GridComparison::Aligned GridComparison::align(const std::vector<GroupTotals>& current,
                                              const std::vector<GroupTotals>& other)
{
    // Maps a group to its position, which is the same in both vectors because they only grow
    // together.
    QHash<QString, size_t> index;
    Aligned out;
    for (const GroupTotals& g : current) {
        index.insert(g.group, out.current.size());
        out.current.push_back(g);
        // A period without lines of a group knows its figures to be 0 where the other knows them.
        out.other.push_back(GroupTotals{.group = g.group, .carried = g.carried});
    }
    for (const GroupTotals& g : other) {
        const auto it = index.constFind(g.group);
        if (it != index.constEnd()) {
            // Replaces the zero placeholder as a whole, so the group's own carried bits count here
            // and not the ones borrowed from the current period.
            out.other[it.value()] = g;
            continue;
        }
        index.insert(g.group, out.current.size());
        out.current.push_back(GroupTotals{.group = g.group, .carried = g.carried});
        out.other.push_back(g);
    }
    // Both sides in the order the statistics query gives the groups.
    std::vector<size_t> order(out.current.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts positions rather than the vectors themselves, so that one order is applied to both
    // sides and the pairs stay together.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return GridSort::compareNames(out.current[a].group, out.current[b].group) < 0;
    });
    Aligned sorted;
    for (size_t i : order) {
        sorted.current.push_back(out.current[i]);
        sorted.other.push_back(out.other[i]);
    }
    return sorted;
}

GridComparison::GridComparison(const StatGrid& grid, const StatGrid& other)
{
    const int s = grid.rows() - 1;
    // Ends before the blank row at s - 1; an empty layout of 3 rows therefore adds no group, and
    // isEmpty stays true.
    for (int r = 1; r < s - 1; ++r)
        m_rows.insert(grid.text(r, 0), compareRow(grid, other, r));
    m_summary = compareRow(grid, other, s);
}

const ComparedRow* GridComparison::row(const QString& group) const
{
    const auto it = m_rows.constFind(group);
    return it == m_rows.constEnd() ? nullptr : &it.value();
}

const ComparedRow* GridComparison::rowOf(const StatGrid& grid, int r) const
{
    // The summary is tested first, since its row number would also fail the range check for data
    // rows below.
    if (r == grid.rows() - 1)
        return &m_summary;
    if (r <= 0 || r >= grid.rows() - 2)
        return nullptr;
    return row(grid.text(r, 0));
}
