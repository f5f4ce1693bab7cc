#include "core/stats/StatTable.h"

#include "core/stats/FigureColumns.h"
#include "core/stats/GridLayout.h"
#include "core/stats/NumberText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

StatTable::StatTable(QString levelCaption, std::vector<GroupTotals> groups)
    : m_caption(std::move(levelCaption)), m_groups(std::move(groups))
{
    for (const GroupTotals& g : m_groups)
        m_summary.add(g);
}

const GroupTotals* StatTable::totalsOf(int row) const
{
    if (row >= 0 && row < groupCount())
        return &m_groups[size_t(row)];
    return row == summaryRow() ? &m_summary : nullptr;
}

QString StatTable::headerText(StatColumn column) const
{
    // Without a line in the range the grid falls back to its empty layout's captions.
    if (column == StatColumn::Group && !m_groups.empty())
        return m_caption;
    return GridLayout::caption(::column(column));
}

QString StatTable::cellText(int row, StatColumn column) const
{
    const int c = ::column(column);
    if (row == summaryRow() && m_groups.empty())
        return GridLayout::placeholder(c);
    const GroupTotals* t = totalsOf(row);
    if (!t)
        return {};
    if (column == StatColumn::Group)
        return row == summaryRow() ? u"Summary"_s : t->group;
    if (const FigureColumn* f = figureColumn(c))
        return t->carries(f->needs) ? f->text(f->value(*t)) : unknownFigureText();
    if (row == summaryRow())
        return {}; // the summary has no counts of its own
    return NumberText::plain(
        double(column == StatColumn::PositionCount ? t->posCount : t->cpcCount));
}

bool StatTable::isKnown(int row, StatColumn column) const
{
    const GroupTotals* t = totalsOf(row);
    const FigureColumn* f = figureColumn(::column(column));
    // The empty layout's placeholders stand for nothing read.
    return !t || !f || m_groups.empty() || t->carries(f->needs);
}

bool StatTable::hasOwnColor(int row) const
{
    return !m_groups.empty() &&
           (row == summaryRow() || losesMoney(row) || !isKnown(row, StatColumn::Roi));
}

// Conversion value and cost are compared at the value of their cell texts (rounded to two
// decimals, half to even, at most 15 digits), so a difference the grid does not show never
// colours a row.
bool StatTable::losesMoney(int row) const
{
    const GroupTotals* t = totalsOf(row);
    if (!t || m_groups.empty() || !isKnown(row, StatColumn::Roi))
        return false;
    auto shown = [](double money) {
        return NumberText::value(NumberText::finalForm(money, 2, false, true));
    };
    return shown(t->convValue) < shown(t->cost);
}

Rgb StatTable::rowColor(int row, bool colorGrid) const
{
    // A row whose conversion value or cost no report gave neither loses nor earns as far as we
    // know; ROI needs both.
    if (!colorGrid || !isKnown(row, StatColumn::Roi))
        return kRgbBlack;
    return losesMoney(row) ? kRgbRed : kRgbGreen;
}

StatGrid StatTable::grid(bool colorGrid) const
{
    StatGrid grid;
    grid.setRows(rowCount() + 1);
    grid.setForeColor(colorGrid ? kRgbGreen : kRgbBlack);
    for (int c = 0; c < kStatColumns; ++c)
        grid.setText(0, c, headerText(StatColumn(c)));
    for (int row = 0; row < rowCount(); ++row) {
        const int r = row + 1;
        for (int c = 0; c < kStatColumns; ++c)
            grid.setText(r, c, cellText(row, StatColumn(c)));
        // Loss rows, rows of unknown value or cost and the summary carry colours of their own,
        // the rest the default colour.
        if (colorGrid && hasOwnColor(row)) {
            for (int c = 0; c < kStatColumns; ++c)
                grid.setCellColor(r, c, rowColor(row, true));
        }
    }
    return grid;
}

QList<int> StatTable::qualityValues() const
{
    QList<int> values;
    if (m_groups.empty())
        return values;
    for (int v = 0; v < QualityScores::kValueCount; ++v) {
        if (m_quality.carried & QualityScores::valueColumns()[size_t(v)].value)
            values << v;
    }
    return values;
}

QString StatTable::qualityHeader(int value)
{
    return QString(QualityScores::valueColumns()[size_t(value)].header);
}

QString StatTable::qualityText(int row, int value) const
{
    const QualityValues* q = nullptr;
    if (row >= 0 && row < groupCount())
        q = m_quality.ofGroup(m_groups[size_t(row)].group);
    else if (row == summaryRow() && m_quality.node)
        q = &*m_quality.node;
    else if (row != summaryRow())
        return {};
    const QString text = q ? q->text(value) : QString();
    return text.isEmpty() ? unknownFigureText() : text;
}

ExtraColumns StatTable::qualityColumns() const
{
    const QList<int> values = qualityValues();
    if (values.isEmpty())
        return {};
    ExtraColumns columns;
    QList<QStringList>& rows = columns.rows;
    QStringList header;
    for (int v : values)
        header << qualityHeader(v);
    rows << header;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells;
        for (int v : values)
            cells << qualityText(row, v);
        rows << cells;
    }
    return columns;
}
