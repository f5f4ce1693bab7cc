/*
 * Turns a node's search terms into the rows and texts of a table. The constructor does the
 * filtering and summing once; the other methods only read the outcome. Rows 0 to termCount() - 1
 * are kept terms, and the row after them is the summary, which has no entry in m_kept and is
 * answered from m_summary. Figures go through the statistics grid's own column definitions, while
 * names come straight from the term.
 */
#include "core/stats/SearchTermTable.h"

#include "core/db/SearchTermLines.h"
#include "core/stats/FigureColumns.h"
#include "core/stats/NumberText.h"
#include "core/stats/StatColumn.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

bool isOtherTerms(const SearchTermRow& row)
{
    return row.term == QLatin1StringView(SearchTermLines::kOtherTerms);
}

// The grid's own figure column for a term column, which writes its text.
const FigureColumn* gridColumn(TermColumn c)
{
    // A null result marks a name column; cellText and figure rely on it to tell names from
    // figures.
    switch (c) {
    case TermColumn::Clicks:
        return figureColumn(column(StatColumn::Clicks));
    case TermColumn::Impressions:
        return figureColumn(column(StatColumn::Impressions));
    case TermColumn::Ctr:
        return figureColumn(column(StatColumn::Ctr));
    case TermColumn::Cost:
        return figureColumn(column(StatColumn::Cost));
    case TermColumn::Conversions:
        return figureColumn(column(StatColumn::Conversions));
    case TermColumn::CostPerConversion:
        return figureColumn(column(StatColumn::CostPerConversion));
    case TermColumn::ConversionValue:
        return figureColumn(column(StatColumn::ConversionValue));
    default:
        return nullptr;
    }
}

// Money in a sentence, with its cents: "4.00", not the grid's "4".
QString money(double v)
{
    return QString::number(NumberText::roundHalfEven(v, 2), 'f', 2);
}

} // namespace

bool isWasted(const SearchTermRow& row)
{
    // The collective line for other terms is no single term, so it is never wasted, whatever it
    // cost. Any fraction of a conversion also clears a term: 0.5 is not 0.
    return !isOtherTerms(row) && row.totals.cost > 0 && row.totals.conv == 0;
}

SearchTermTable::SearchTermTable(NodeSearchTerms terms, bool wastedOnly, const QString& filter)
    : m_wastedOnly(wastedOnly), m_note(terms.note)
{
    for (SearchTermRow& r : terms.rows) {
        // The node's cost is added before either filter can skip the term, so the wasted share is
        // measured against everything the node spent. The row is moved into m_kept last, because
        // the lines before still read it.
        m_nodeCost += r.totals.cost;
        if (wastedOnly && !isWasted(r))
            continue;
        if (!filter.isEmpty() && !r.term.contains(filter, Qt::CaseInsensitive))
            continue;
        m_summary.add(r.totals);
        m_kept.push_back(std::move(r));
    }
    m_summary.group = u"Summary"_s;
    m_columns = {TermColumn::Term, TermColumn::MatchType};
    if (terms.keywordKnown)
        m_columns << TermColumn::Keyword;
    m_columns << TermColumn::AddedExcluded << TermColumn::Clicks << TermColumn::Impressions
              << TermColumn::Ctr << TermColumn::Cost << TermColumn::Conversions
              << TermColumn::CostPerConversion << TermColumn::ConversionValue;
}

QString SearchTermTable::headerText(TermColumn c) const
{
    switch (c) {
    case TermColumn::Term:
        return u"Search term"_s;
    case TermColumn::MatchType:
        return u"Match type"_s;
    case TermColumn::Keyword:
        return u"Keyword"_s;
    case TermColumn::AddedExcluded:
        return u"Added/Excluded"_s;
    case TermColumn::Clicks:
        return u"Clicks"_s;
    case TermColumn::Impressions:
        return u"Impr."_s;
    case TermColumn::Ctr:
        return u"CTR"_s;
    case TermColumn::Cost:
        return u"Cost"_s;
    case TermColumn::Conversions:
        return u"Conversions"_s;
    case TermColumn::CostPerConversion:
        return u"Cost / conv."_s;
    case TermColumn::ConversionValue:
        return u"Conv. value"_s;
    }
    return {};
}

QString SearchTermTable::cellText(int row, TermColumn c) const
{
    const bool summary = row == summaryRow();
    const GroupTotals& t = summary ? m_summary : m_kept[size_t(row)].totals;
    // The summary's figures are computed from the summed totals, not from the rows' own results. A
    // figure whose inputs the totals do not carry is shown as unknown rather than as a number.
    if (const FigureColumn* f = gridColumn(c))
        return t.carries(f->needs) ? f->text(f->value(t)) : unknownFigureText();
    if (summary)
        return c == TermColumn::Term ? u"Summary"_s : QString();
    // The summary row has returned by now, so the index is inside m_kept.
    const SearchTermRow& r = m_kept[size_t(row)];
    switch (c) {
    case TermColumn::Term:
        return r.term;
    case TermColumn::MatchType:
        return r.matchType;
    case TermColumn::Keyword:
        return r.keyword;
    default:
        return r.addedExcluded;
    }
}

double SearchTermTable::figure(int row, TermColumn c) const
{
    const GroupTotals& t = row == summaryRow() ? m_summary : m_kept[size_t(row)].totals;
    const FigureColumn* f = gridColumn(c);
    // Name columns give 0 here; they are sorted by their text.
    return f ? f->value(t) : 0;
}

QString SearchTermTable::wastedSummary() const
{
    if (!m_wastedOnly)
        return {};
    // A node without cost gives 0 instead of a division by zero. With 12.5 wasted out of 50 the
    // share is 12.5 / 50 * 100 = 25. A text filter narrows the wasted cost but not the node's.
    const double share = m_nodeCost > 0 ? m_summary.cost / m_nodeCost * 100 : 0;
    return u"%1 %2 cost %3 without converting: %4 of the node's cost (%5)."_s
        .arg(termCount())
        .arg(termCount() == 1 ? u"term"_s : u"terms"_s)
        .arg(money(m_summary.cost), NumberText::finalForm(share, 2, true, true),
             money(m_nodeCost));
}

QList<QStringList> SearchTermTable::texts(const QList<int>& order, const QList<int>& cols) const
{
    QList<TermColumn> shown;
    for (int c : cols) {
        if (c >= 0 && c < m_columns.size())
            shown << m_columns[c];
    }
    // The request is tested, not the outcome: if cols holds nothing but invalid indexes, the rows
    // come out without cells.
    if (cols.isEmpty())
        shown = m_columns;
    QList<QStringList> out;
    QStringList header;
    for (TermColumn c : shown)
        header << headerText(c);
    out << header;
    QList<int> rows = order;
    if (rows.isEmpty()) {
        for (int r = 0; r < rowCount(); ++r)
            rows << r;
    }
    // Row numbers go to cellText unchecked, so order may hold only 0 to summaryRow().
    for (int r : rows) {
        QStringList cells;
        for (TermColumn c : shown)
            cells << cellText(r, c);
        out << cells;
    }
    return out;
}

QString SearchTermTable::negatives(const QList<int>& rows) const
{
    QSet<QString> seen;
    QString out;
    for (int r : rows) {
        // This also drops the summary row, whose number equals termCount(), so a selection that
        // includes it can be passed as it is.
        if (r < 0 || r >= termCount())
            continue;
        const SearchTermRow& t = m_kept[size_t(r)];
        if (isOtherTerms(t) || t.addedExcluded.contains(u"Excluded"_s, Qt::CaseInsensitive))
            continue;
        // Repeats are found without letter case, and the first spelling is written: "Shoes"
        // followed by "shoes" gives the single line [Shoes].
        const QString key = t.term.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out += u'[' + t.term + u"]\n"_s;
    }
    return out;
}
