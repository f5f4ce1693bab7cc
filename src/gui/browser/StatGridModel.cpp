/*
 * Turns a StatTable into Qt model cells, one answer per role. Columns below kStatColumns come
 * straight from the table; those from there on each show one Quality Score value and are routed
 * through qualityValue() to qualityData(). The row's colour under m_colorGrid decides its coding,
 * which feeds both the text colour of the grid's own columns and CodingRole. Setters store the new
 * state before they signal, since views read it back at once.
 */
#include "gui/browser/StatGridModel.h"

#include "core/stats/FigureColumns.h"
#include "core/stats/NumberText.h"

#include "gui/browser/GridColors.h"

#include <QGuiApplication>

StatGridModel::StatGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_palette(QGuiApplication::palette())
{
}

void StatGridModel::setTable(StatTable table)
{
    // Another shape needs a reset, which makes views forget their selection and StatsView drop its
    // comparison; with the same shape both are kept and only the contents are announced.
    if (table.rowCount() != m_table.rowCount() ||
        table.qualityValues().size() != m_table.qualityValues().size()) {
        beginResetModel();
        m_table = std::move(table);
        endResetModel();
        return;
    }
    m_table = std::move(table);
    allChanged();
    // dataChanged does not cover the header, whose captions may differ in the new table.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void StatGridModel::setColorGrid(bool on)
{
    if (std::exchange(m_colorGrid, on) != on)
        allChanged(); // colours, and the cues that stand beside them
}

void StatGridModel::setPalette(const QPalette& palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    allChanged({Qt::ForegroundRole});
}

StatGridModel::Coding StatGridModel::coding(int row) const
{
    // The table's row colour is the one source of the coding; a colour other than these two counts
    // as none.
    switch (m_table.rowColor(row, m_colorGrid)) {
    case kRgbRed:
        return Coding::Loss;
    case kRgbGreen:
        return Coding::Gain;
    default:
        return Coding::None;
    }
}

void StatGridModel::allChanged(const QList<int>& roles)
{
    // An empty table has no last index to name. An empty roles list tells views that any role may
    // have changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
}

int StatGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int StatGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kStatColumns + int(m_table.qualityValues().size());
}

int StatGridModel::qualityValue(int column) const
{
    // With values {0, 3}, column kStatColumns + 1 gives 3, while kStatColumns + 2 and the grid's
    // own columns give -1.
    const QList<int> values = m_table.qualityValues();
    const int i = column - kStatColumns;
    return i >= 0 && i < values.size() ? values[i] : -1;
}

QVariant StatGridModel::qualityData(int row, int value, int role) const
{
    const QString text = m_table.qualityText(row, value);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ForegroundRole:
        return QColor::fromRgb(QRgb(0xFF000000u | m_table.rowColor(row, m_colorGrid)));
    // An empty answer is what StatSortModel recognises as a row to pin last.
    case SortRole:
        // Unknown values go last; a score sorts by its number, a component by its rank.
        if (row >= m_table.blankRow() || text == unknownFigureText())
            return {};
        return value == 0 ? text.toInt() : QualityValues::componentRank(text);
    case Qt::TextAlignmentRole:
        return int((value == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StatGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int r = index.row();
    if (const int value = qualityValue(index.column()); value >= 0)
        return qualityData(r, value, role);
    const auto c = StatColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_table.cellText(r, c);
    case Qt::ForegroundRole:
        // Rows without a coding keep the palette's text colour, whatever the theme.
        switch (coding(r)) {
        case Coding::Gain:
            return GridColors::gain(m_palette);
        case Coding::Loss:
            return GridColors::loss(m_palette);
        case Coding::None:
            return {};
        }
        return {};
    case CodingRole:
        return int(coding(r));
    case SortRole:
        // Figures no report gave go last, as the blank and summary rows do.
        if (r >= m_table.blankRow() || !m_table.isKnown(r, c))
            return {};
        // Figures sort as parsed numbers, so 9 comes before 10. Both branches are wrapped because
        // ?: needs one common type.
        return c == StatColumn::Group ? QVariant(m_table.cellText(r, c))
                                      : QVariant(NumberText::value(m_table.cellText(r, c)));
    case Qt::TextAlignmentRole:
        // Names read from the left, figures line up on the right, all on one middle line.
        return int((c == StatColumn::Group ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StatGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Taken first, as the range test below would give these sections the base class's plain
    // numbers.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && qualityValue(section) >= 0)
        return StatTable::qualityHeader(qualityValue(section));
    if (orientation != Qt::Horizontal || section < 0 || section >= kStatColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.headerText(StatColumn(section));
    return {};
}
