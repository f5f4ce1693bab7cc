#pragma once

#include "core/chart/ChartData.h"
#include "core/chart/ChartPicture.h"
#include "core/chart/TrendChart.h"

#include <QWidget>

class QAction;

// The window's bar chart: paints the chart's picture at the widget's size, darkens the bar
// under the pointer and shows its tooltip. Its context menu copies the picture or saves it as
// PNG or SVG.
class ChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    void setChart(const ChartData& data, const TrendChart::OtherPeriod& other = {});
    const ChartData& chartData() const { return m_data; }
    const TrendChart::OtherPeriod& otherPeriod() const { return m_other; }
    // The picture as the widget shows it, laid out at size, for a report.
    QImage picture(QSize size) const;
    // The bar under the pointer, as it is drawn darker.
    ChartPicture::Hit hoveredBar() const { return m_hovered; }

    QAction* copyPictureAction() const { return m_copyAction; }
    QAction* savePictureAction() const { return m_saveAction; }

public slots:
    // The picture at the widget's size onto the clipboard.
    void copyPicture();
    // Asks for a file and writes the picture at the widget's size, SVG for a ".svg" name.
    void savePicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ChartPicture layout() const;
    void hover(ChartPicture::Hit hit, QPoint globalPos);

    ChartData m_data;
    TrendChart::OtherPeriod m_other;
    ChartPicture::Hit m_hovered;
    QAction* m_copyAction = nullptr;
    QAction* m_saveAction = nullptr;
};
