/*
 * Draws a bar chart, laying out a new ChartPicture from the data, the widget's size and its font
 * for each paint, pointer move and save. Pointer events go through hover(), which keeps the bar in
 * m_hovered for the next paint and the tooltip in step with it. setChart() replaces the data and
 * forgets that bar.
 */
#include "gui/chart/ChartWidget.h"

#include "core/settings/Folders.h"
#include "gui/ui/Dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and hovering would show nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture fills the whole widget
    m_copyAction = new QAction(tr("&Copy Picture"), this);
    m_copyAction->setObjectName(QStringLiteral("copyPictureAction"));
    connect(m_copyAction, &QAction::triggered, this, &ChartWidget::copyPicture);
    m_saveAction = new QAction(tr("&Save Picture As..."), this);
    m_saveAction->setObjectName(QStringLiteral("savePictureAction"));
    connect(m_saveAction, &QAction::triggered, this, &ChartWidget::savePicture);
    addActions({m_copyAction, m_saveAction});
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ChartWidget::copyPicture()
{
    QGuiApplication::clipboard()->setImage(picture(size()));
}

void ChartWidget::savePicture()
{
    const QString path = Dialogs::saveFileName(
        this, tr("Save Picture As"),
        QDir(Folders::documentsFolder()).filePath(QStringLiteral("chart.png")),
        tr("PNG pictures (*.png);;SVG pictures (*.svg)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // Saved at the size shown, one pixel per logical pixel, whatever the screen's scale.
    const Status s = layout().save(path, ChartPicture::formatOf(path));
    if (!s)
        Dialogs::warn(this, s.error);
}

void ChartWidget::setChart(const ChartData& data, const TrendChart::OtherPeriod& other)
{
    m_data = data;
    m_other = other;
    // The old hit refers to a bar of the old data.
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
    // The screen's pixel ratio goes in beside the size, unlike in savePicture(), which leaves it
    // out.
    return ChartPicture(m_data, m_other, size, font()).image(devicePixelRatioF());
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    layout().paint(painter, m_hovered);
}

void ChartWidget::hover(ChartPicture::Hit hit, QPoint globalPos)
{
    // Moves within one bar stop here, which spares a repaint for each pointer step.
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
    // An empty hit takes off the dark bar and the tooltip.
    hover({}, {});
    QWidget::leaveEvent(event);
}
