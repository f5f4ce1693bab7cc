/*
 * Lays a framed message, with an optional button, over a grid's viewport. Showing a text and
 * resizing the viewport both lead to place(), which computes the position afresh from the grid's
 * last row.
 */
#include "gui/app/EmptyGridNotice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

// As a child of the viewport the notice is clipped to it and destroyed with it.
EmptyGridNotice::EmptyGridNotice(QAbstractItemView* grid)
    : QFrame(grid->viewport()), m_grid(grid), m_label(new QLabel), m_showAll(new QPushButton)
{
    setObjectName(u"emptyRangeNotice"_s);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_label->setObjectName(u"emptyRangeText"_s);
    m_label->setWordWrap(true);
    m_showAll->setObjectName(u"showAllButton"_s);
    m_showAll->setText(tr("Show &all"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_showAll);
    connect(m_showAll, &QPushButton::clicked, this, &EmptyGridNotice::showAllClicked);
    // A child is not told when its parent resizes, so the viewport's events are watched.
    grid->viewport()->installEventFilter(this);
    hide();
}

void EmptyGridNotice::showText(const QString& text, bool offerShowAll)
{
    m_label->setText(text);
    m_showAll->setVisible(offerShowAll);
    place();
    show();
}

QString EmptyGridNotice::text() const
{
    return m_label->text();
}

bool EmptyGridNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    // The event is passed on, so the viewport still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void EmptyGridNotice::place()
{
    // Centred across the grid, just below its last row (the empty layout's summary).
    const QWidget* area = parentWidget();
    // A viewport 600 wide with 7-pixel characters gives min(576, 392) = 392.
    const int width = std::min(area->width() - 24, 56 * fontMetrics().averageCharWidth());
    // heightForWidth is negative when the height does not depend on the width; the size hint
    // serves then.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    int top = 12;
    if (const QAbstractItemModel* model = m_grid->model(); model && model->rowCount() > 0) {
        const QRect last = m_grid->visualRect(model->index(model->rowCount() - 1, 0));
        top = last.bottom() + 12;
    }
    // Keeps the notice inside the viewport, over the rows if need be: at height 200, a 60-pixel
    // notice wanted at 192 moves to 140. One taller than the viewport starts at 0.
    top = std::max(0, std::min(top, area->height() - height));
    setGeometry((area->width() - width) / 2, top, std::max(width, 0), height);
}
