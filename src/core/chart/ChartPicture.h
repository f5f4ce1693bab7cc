#pragma once

#include "core/chart/ChartData.h"
#include "core/chart/TrendChart.h"
#include "core/db/Result.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

// A bar of the chart under a point: its index, and whether it is the other period's bar there.
struct ChartHit
{
    int bar = -1;
    bool other = false;

    bool isValid() const { return bar >= 0; }
    bool operator==(const ChartHit&) const = default;
};

// The bar chart's picture laid out at one size: the metric as title, a value axis from 0 with
// round ticks, the bars with thinned labels under them, the other period's lighter bars beside
// them with a legend, and the axis title. The window paints it, the report and ventarel-cli
// save it as an image, so all three show the same chart.
class ChartPicture
{
public:
    static inline const QColor kBar{0x2e, 0x6d, 0xb4};
    static inline const QColor kBarHover{0x1b, 0x4a, 0x82};
    static inline const QColor kOtherBar{0xb4, 0xcd, 0xea}; // the compared period, lighter

    using Hit = ChartHit;

    // Laid out with font, the application's font unless given.
    ChartPicture(const ChartData& data, const TrendChart::OtherPeriod& other, QSizeF size,
                 std::optional<QFont> font = std::nullopt);

    QSizeF size() const { return m_size; }
    // Where the bars stand: the value axis runs along its left edge, the bar labels under it.
    QRectF plotArea() const { return m_plot; }
    const TrendChart::ValueAxis& valueAxis() const { return m_axis; }
    // Every how many bars a label is shown, starting with the first bar.
    int labelStride() const { return m_stride; }
    // The rectangle of the chart's bar, and of the other period's bar beside it, if any.
    QRectF barRect(int bar) const;
    std::optional<QRectF> otherBarRect(int bar) const;
    Hit barAt(QPointF point) const;

    // Paints the whole picture into painter's area of size(), highlighted darker.
    void paint(QPainter& painter, Hit highlighted = {}) const;
    // The picture on its own, with device pixels per logical one for a sharp one on screen.
    QImage image(qreal devicePixelRatio = 1) const;

    enum class FileFormat
    {
        Png,
        Svg
    };
    // SVG for a path ending in ".svg" (in any case), PNG for any other.
    static FileFormat formatOf(const QString& path);
    // The picture as the bytes of a file: PNG at size() pixels, or SVG at the same size.
    QByteArray encoded(FileFormat format) const;
    // Writes encoded() to path through a temporary file beside it, so a failure leaves any
    // earlier file as it was; the failure text names the file and the reason.
    Status save(const QString& path, FileFormat format) const;

private:
    void layOut();
    QString tickText(int tick) const;
    double barCentre(int bar) const;
    double barHeight(double value) const;
    void paintValueAxis(QPainter& p) const;
    void paintBars(QPainter& p, Hit highlighted) const;
    void paintBarAxis(QPainter& p) const;
    void paintTitle(QPainter& p) const;
    void paintLegend(QPainter& p) const;
    QFont titleFont() const;
    QFont axisTitleFont() const;

    ChartData m_data;
    TrendChart::OtherPeriod m_other;
    QSizeF m_size;
    QFont m_font;
    TrendChart::ValueAxis m_axis;
    QRectF m_title;
    QRectF m_legend;
    QRectF m_plot;
    double m_labelsTop = 0;
    double m_axisTitleTop = 0;
    int m_stride = 1;
};
