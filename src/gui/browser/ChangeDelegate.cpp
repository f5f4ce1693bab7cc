/*
 * Paints a cell in two steps: the style draws the item without its text, then the figure and its
 * change are drawn side by side in the text area. The widths set per column decide where the two
 * parts meet, so they have to be set before painting. A column without a width, or a cell without
 * a change, takes the standard painting.
 */
#include "gui/browser/ChangeDelegate.h"

#include "core/stats/GridComparison.h"
#include "gui/browser/GridColors.h"
#include "gui/browser/StatDisplayModel.h"

#include <QApplication>
#include <QPainter>

namespace {

QColor toneColor(ChangeTone tone, const QPalette& palette)
{
    switch (tone) {
    case ChangeTone::Good:
        return GridColors::gain(palette);
    case ChangeTone::Bad:
        return GridColors::loss(palette);
    case ChangeTone::Neutral:
        break;
    }
    return GridColors::neutral(palette);
}

} // namespace

void ChangeDelegate::setChangeWidth(int column, int width)
{
    // A width of 0 or less drops the entry, so changeWidth gives 0 again and paint leaves the
    // column alone.
    if (width > 0)
        m_changeWidths.insert(column, width);
    else
        m_changeWidths.remove(column);
}

void ChangeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    const QVariant change = index.data(StatDisplayModel::ChangeRole);
    const int room = changeWidth(index.column());
    if (!change.isValid() || room <= 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString figure = opt.text;
    // Cleared so that the style does not draw the figure a second time under the one drawn below.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int align = Qt::AlignRight | Qt::AlignVCenter;
    // In a text area 100 wide with a room of 40, the figure ends at the right of the first 60
    // pixels and the change fills the last 40.
    painter->drawText(text.adjusted(0, 0, -room, 0), align, figure);
    const auto tone = ChangeTone(index.data(StatDisplayModel::ToneRole).toInt());
    // The tone colours are fitted to the cell backgrounds, not to the highlight, so a selected
    // cell uses the highlight's own text colour.
    painter->setPen(selected ? opt.palette.color(group, QPalette::HighlightedText)
                             : toneColor(tone, opt.palette));
    // QRect's right() is the last pixel inside, hence the + 1.
    painter->drawText(QRect(text.right() - room + 1, text.top(), room, text.height()), align,
                      change.toString());
    painter->restore();
}
