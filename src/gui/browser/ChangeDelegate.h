#pragma once

#include <QHash>
#include <QStyledItemDelegate>

// Draws a compared figure as its text followed by its change, the change green when it is good
// for the advertiser, red when bad, grey when neither; cells without a change draw as usual.
class ChangeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The room kept at the right of a column's cells for the changes; none when 0.
    void setChangeWidth(int column, int width);
    int changeWidth(int column) const { return m_changeWidths.value(column); }
    void clearChangeWidths() { m_changeWidths.clear(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QHash<int, int> m_changeWidths;
};
