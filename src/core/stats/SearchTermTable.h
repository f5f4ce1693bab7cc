#pragma once

#include "core/stats/NodeSearchTerms.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The columns of the search terms view, in order; Keyword is left out where no term names one.
enum class TermColumn
{
    Term,
    MatchType,
    Keyword,
    AddedExcluded,
    Clicks,
    Impressions,
    Ctr,
    Cost,
    Conversions,
    CostPerConversion,
    ConversionValue
};

// A node's search terms as the view, the export and the command line show them: the terms the
// switches keep, then the summary row of their sums. Every text comes from cellText, written as
// the statistics grid writes its figures.
class SearchTermTable
{
public:
    SearchTermTable() = default;
    // wastedOnly keeps the terms that cost money without converting; filter keeps the terms
    // that contain it (letter case ignored).
    SearchTermTable(NodeSearchTerms terms, bool wastedOnly, const QString& filter = {});

    const QList<TermColumn>& columns() const { return m_columns; }
    int termCount() const { return int(m_kept.size()); }
    int rowCount() const { return termCount() + 1; }
    int summaryRow() const { return termCount(); }
    const SearchTermRow& term(int row) const { return m_kept[size_t(row)]; }
    const QString& note() const { return m_note; }

    QString headerText(TermColumn column) const;
    QString cellText(int row, TermColumn column) const;
    // What a header click sorts by: the text of a name column, else the figure.
    double figure(int row, TermColumn column) const;

    // "3 terms cost 12.50 without converting: 25.00% of the node's cost (50.00)."; empty
    // without the switch.
    QString wastedSummary() const;

    // The header, the rows in order (empty: every term as kept, then the summary row), as cell
    // texts of cols (indexes into columns(); empty: all).
    QList<QStringList> texts(const QList<int>& order = {}, const QList<int>& cols = {}) const;
    // The terms of rows as exact negative keywords, "[term]" one a line: excluded terms and the
    // other search terms left out, each term once.
    QString negatives(const QList<int>& rows) const;

private:
    std::vector<SearchTermRow> m_kept;
    GroupTotals m_summary;
    double m_nodeCost = 0; // of every term of the node, whatever the switches keep
    bool m_wastedOnly = false;
    QString m_note;
    QList<TermColumn> m_columns;
};

// A term that cost money and brought no conversion.
bool isWasted(const SearchTermRow& row);
