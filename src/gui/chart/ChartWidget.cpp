#include "gui/chart/ChartWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture fills the whole widget
}

void ChartWidget::setChart(const ChartData& data, const TrendChart::OtherPeriod& other)
{
    m_data = data;
    m_other = other;
    m_hovered = {};
    QToolTip::hideText();
    update();
}

ChartPicture ChartWidget::layout() const
{
    return ChartPicture(m_data, m_other, size(), font());
}

QImage ChartWidget::picture(QSize size) const
{
    return ChartPicture(m_data, m_other, size, font()).image(devicePixelRatioF());
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    layout().paint(painter, m_hovered);
}

void ChartWidget::hover(ChartPicture::Hit hit, QPoint globalPos)
{
    if (hit == m_hovered)
        return;
    m_hovered = hit;
    update();
    if (hit.isValid())
        QToolTip::showText(globalPos, TrendChart::toolTipText(m_data, hit.bar, m_other), this);
    else
        QToolTip::hideText();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    hover(layout().barAt(event->position()), event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void ChartWidget::leaveEvent(QEvent* event)
{
    hover({}, {});
    QWidget::leaveEvent(event);
}
