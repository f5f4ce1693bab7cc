/*
 * Lays a bar chart out once, in the constructor, then paints, hit-tests and encodes it from the
 * stored geometry. layOut settles the value axis first, because the width of its tick labels
 * decides where the plot begins. Painting and barAt take their rectangles from the same two
 * functions, so the bar found under a point is the bar drawn there, give or take its half-pixel
 * outline. One paint call serves a caller's painter, the raster image and the SVG, and save writes
 * the encoded bytes to a file. Nothing changes the layout afterwards, so another size takes a new
 * object.
 */
#include "core/chart/ChartPicture.h"

#include "core/db/SaveFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const QColor kText(0x33, 0x33, 0x33);
const QColor kGrid(0xe3, 0xe6, 0xea);
const QColor kAxisLine(0xd6, 0xd6, 0xd6);

// The picture's margins and gaps in pixels, as the chart has always been laid out.
constexpr double kLeft = 6, kTop = 4, kRight = 10, kBottom = 4;
// kBelowTitle counts only without a legend; with one, kAboveLegend and kBelowLegend set the
// distances instead.
constexpr double kAboveTitle = 10, kBelowTitle = 10.5;
constexpr double kAboveLegend = 2.5, kLegendPadding = 26, kBelowLegend = 8;
constexpr double kBeforeValueLabels = 17, kRightOfPlot = 9.5;
// Both are measured from the plot's left edge, so value labels end half a pixel before the tick
// marks begin.
constexpr double kTick = 5, kValueLabelGap = 5.5;
// kBelowPlot must not fall below kTick, or the bar axis ticks would run into the labels.
constexpr double kBelowPlot = 5, kBelowLabels = 5, kBelowAxisTitle = 12;
constexpr double kLabelRoom = 14; // between two bar labels
constexpr double kLegendGap = 4, kLegendSpacing = 10;

QString axisTitle(const ChartData& data)
{
    // The window's chart speaks its language; the command line, without a translator, English.
    static const char* const plural[] = {
        QT_TRANSLATE_NOOP("ChartPicture", "Days"), QT_TRANSLATE_NOOP("ChartPicture", "Weeks"),
        QT_TRANSLATE_NOOP("ChartPicture", "Months"), QT_TRANSLATE_NOOP("ChartPicture", "Years")};
    static const char* const several[] = {QT_TRANSLATE_NOOP("ChartPicture", "%1 days a bar"),
                                          QT_TRANSLATE_NOOP("ChartPicture", "%1 weeks a bar"),
                                          QT_TRANSLATE_NOOP("ChartPicture", "%1 months a bar"),
                                          QT_TRANSLATE_NOOP("ChartPicture", "%1 years a bar")};
    // The unit's number indexes both arrays, so their order must follow ChartUnit: weeks with step
    // 1 give "Weeks", with step 2 "2 weeks a bar".
    const int u = int(data.unit);
    if (data.step == 1)
        return QCoreApplication::translate("ChartPicture", plural[u]);
    return QCoreApplication::translate("ChartPicture", several[u]).arg(data.step);
}

double widestLabel(const ChartData& data, const QFontMetricsF& fm)
{
    // Measures every label, not just those shown, because the stride that picks them is computed
    // from this width.
    double w = 0;
    for (const ChartBar& b : data.bars)
        w = std::max(w, fm.horizontalAdvance(b.label));
    return w + kLabelRoom;
}

// A text centred on x, its top at top.
void drawCentred(QPainter& p, double x, double top, double height, const QString& text)
{
    // The painter's font must already be set, since it is measured here; 2 spare pixels on each
    // side make up for metrics in whole pixels.
    const double half = p.fontMetrics().horizontalAdvance(text) / 2.0 + 2;
    p.drawText(QRectF(x - half, top, 2 * half, height), Qt::AlignCenter, text);
}

} // namespace

ChartPicture::ChartPicture(const ChartData& data, const TrendChart::OtherPeriod& other, QSizeF size,
                           std::optional<QFont> font)
    : m_data(data), m_other(other), m_size(size), m_font(font ? *font : QGuiApplication::font())
{
    layOut();
}

QFont ChartPicture::titleFont() const
{
    // Pixel sizes are whole numbers, hence the rounding: 10 points become 12.5, but 15 pixels
    // become 19.
    QFont title = m_font;
    // A font may be sized in pixels rather than points; the title grows by a quarter either way.
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.25);
    else
        title.setPixelSize(qRound(title.pixelSize() * 1.25));
    title.setBold(true);
    return title;
}

QFont ChartPicture::axisTitleFont() const
{
    QFont bold = m_font;
    bold.setBold(true);
    return bold;
}

QString ChartPicture::tickText(int tick) const
{
    // Ticks divide 0 to max evenly: with max 10 and 5 ticks, tick 1 is 10 * 1 / 4 = 2.5. A single
    // tick divides by 1 instead of 0.
    const double value = m_axis.max * tick / std::max(1, m_axis.tickCount - 1);
    return QString::number(value, 'f', m_axis.decimals);
}

void ChartPicture::layOut()
{
    const QFontMetricsF fm(m_font);
    // One axis is made from both periods, so their bars can be compared by height.
    m_axis = TrendChart::valueAxisFor(TrendChart::highestValue(m_data, m_other));
    double valueLabels = 0;
    for (int t = 0; t < m_axis.tickCount; ++t)
        valueLabels = std::max(valueLabels, fm.horizontalAdvance(tickText(t)));

    m_title = QRectF(kLeft, kTop + kAboveTitle, m_size.width() - kLeft - kRight,
                     QFontMetricsF(titleFont()).height());
    double top = m_title.bottom() + kBelowTitle;
    m_legend = QRectF();
    if (!m_other.isEmpty()) {
        // With a title ending at 33 and a text height of 15, the legend runs from 35.5 to 76.5 and
        // the plot starts at 84.5; without a legend it starts at 43.5.
        m_legend = QRectF(kLeft, m_title.bottom() + kAboveLegend, m_size.width() - kLeft - kRight,
                          fm.height() + kLegendPadding);
        top = m_legend.bottom() + kBelowLegend;
    }
    const double axisTitleHeight = QFontMetricsF(axisTitleFont()).height();
    // Works upwards from the picture's lower edge: with both text heights 15, a height of 400
    // leaves the plot's bottom at 400 - 4 - 12 - 15 - 5 - 15 - 5 = 344. The label and axis title
    // positions below add the same gaps back downwards, so the two sums must change together.
    const double bottom = m_size.height() - kBottom - kBelowAxisTitle - axisTitleHeight -
                          kBelowLabels - fm.height() - kBelowPlot;
    const double left = kLeft + kBeforeValueLabels + valueLabels;
    const double right = m_size.width() - kRight - kRightOfPlot;
    // A picture too small for its margins gets an empty plot, not one of negative size.
    m_plot = QRectF(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    m_labelsTop = m_plot.bottom() + kBelowPlot;
    m_axisTitleTop = m_labelsTop + fm.height() + kBelowLabels;
    m_stride =
        TrendChart::labelStride(int(m_data.bars.size()), m_plot.width(), widestLabel(m_data, fm));
}

double ChartPicture::barCentre(int bar) const
{
    // The plot is shared out in equal slots: 30 bars on 600 pixels get 20 each, the first centred
    // 10 from the left edge. The lower limit of 1 avoids dividing by zero without bars.
    const double slot = m_plot.width() / double(std::max<size_t>(1, m_data.bars.size()));
    return m_plot.left() + (bar + 0.5) * slot;
}

double ChartPicture::barHeight(double value) const
{
    // Negative values give no height and values above the axis stop at the plot's top. The axis
    // maximum is the divisor, so it must be above 0.
    return std::clamp(value / m_axis.max, 0.0, 1.0) * m_plot.height();
}

QRectF ChartPicture::barRect(int bar) const
{
    const size_t n = m_data.bars.size();
    const double slot = m_plot.width() / double(std::max<size_t>(1, n));
    // Many bars stand closer, so that each stays wide enough to see.
    const double width = slot * (n > 30 ? 0.9 : 0.7);
    const double height = barHeight(m_data.bars.at(size_t(bar)).value);
    // In a 20 pixel slot among 30 bars the width is 14: alone, the bar reaches 7 to either side of
    // the centre; beside another period it takes only the 7 to the right, and otherBarRect the 7
    // to the left.
    const double centre = barCentre(bar);
    // Beside another period, each bar shares its place with the other's, which stands first.
    const double left = m_other.isEmpty() ? centre - width / 2 : centre;
    const double w = m_other.isEmpty() ? width : width / 2;
    return QRectF(left, m_plot.bottom() - height, w, height);
}

std::optional<QRectF> ChartPicture::otherBarRect(int bar) const
{
    // A negative index turns into a huge size_t and fails the first test. The other period may
    // have more bars than the chart, so the last test keeps barRect within its data.
    if (size_t(bar) >= m_other.bars.size() || !m_other.bars[size_t(bar)] ||
        size_t(bar) >= m_data.bars.size())
        return std::nullopt;
    const QRectF shown = barRect(bar);
    const double height = barHeight(m_other.bars[size_t(bar)]->value);
    return QRectF(shown.left() - shown.width(), m_plot.bottom() - height, shown.width(), height);
}

ChartPicture::Hit ChartPicture::barAt(QPointF point) const
{
    for (int i = 0; i < int(m_data.bars.size()); ++i) {
        // A bar of value 0 has an empty rectangle, which contains no point, so it is never hit. On
        // the edge two neighbours share, the chart's own bar wins because it is tested first.
        if (barRect(i).contains(point))
            return {i, false};
        if (const auto other = otherBarRect(i); other && other->contains(point))
            return {i, true};
    }
    return {};
}

void ChartPicture::paintValueAxis(QPainter& p) const
{
    p.setFont(m_font);
    const double labelHeight = QFontMetricsF(m_font).height();
    for (int t = 0; t < m_axis.tickCount; ++t) {
        // Tick 0 lies on the plot's bottom and the last tick on its top, the same scale as
        // barHeight uses.
        const double y = m_plot.bottom() - m_plot.height() * t / std::max(1, m_axis.tickCount - 1);
        p.setPen(kGrid);
        p.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
        p.setPen(kAxisLine);
        p.drawLine(QPointF(m_plot.left() - kTick, y), QPointF(m_plot.left(), y));
        p.setPen(kText);
        p.drawText(QRectF(0, y - labelHeight / 2, m_plot.left() - kValueLabelGap, labelHeight),
                   Qt::AlignRight | Qt::AlignVCenter, tickText(t));
    }
    p.setPen(kAxisLine);
    p.drawLine(m_plot.topLeft(), m_plot.bottomLeft());
}

void ChartPicture::paintBars(QPainter& p, Hit highlighted) const
{
    // Each bar has an outline of its own colour, half a pixel around it.
    auto fill = [&p](const QRectF& r, const QColor& colour) {
        // Without this test the outline would draw a thin strip for a bar of value 0. The lower
        // edge is not widened, so bars end at the axis.
        if (r.height() > 0)
            p.fillRect(r.adjusted(-0.5, -0.5, 0.5, 0), colour);
    };
    for (int i = 0; i < int(m_data.bars.size()); ++i) {
        if (const auto other = otherBarRect(i))
            fill(*other, highlighted == Hit{i, true} ? kBarHover : kOtherBar);
        fill(barRect(i), highlighted == Hit{i, false} ? kBarHover : kBar);
    }
}

void ChartPicture::paintBarAxis(QPainter& p) const
{
    p.setPen(kAxisLine);
    p.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());
    // The stride must be at least 1 for the loops to end; a stride of 3 over 10 bars marks bars 0,
    // 3, 6 and 9.
    for (int i = 0; i < int(m_data.bars.size()); i += m_stride)
        p.drawLine(QPointF(barCentre(i), m_plot.bottom()),
                   QPointF(barCentre(i), m_plot.bottom() + kTick));
    p.setFont(m_font);
    p.setPen(kText);
    const double labelHeight = QFontMetricsF(m_font).height();
    for (int i = 0; i < int(m_data.bars.size()); i += m_stride)
        drawCentred(p, barCentre(i), m_labelsTop, labelHeight, m_data.bars[size_t(i)].label);
    p.setFont(axisTitleFont());
    p.drawText(QRectF(m_plot.left(), m_axisTitleTop, m_plot.width(),
                      QFontMetricsF(axisTitleFont()).height()),
               Qt::AlignCenter, axisTitle(m_data));
}

void ChartPicture::paintTitle(QPainter& p) const
{
    p.setFont(titleFont());
    p.setPen(kText);
    p.drawText(m_title, Qt::AlignCenter, m_data.metric);
}

void ChartPicture::paintLegend(QPainter& p) const
{
    if (m_other.isEmpty())
        return;
    p.setFont(m_font);
    const QFontMetricsF fm(m_font);
    const double marker = std::round(fm.height() * 0.6);
    const std::pair<QColor, QString> entries[] = {{kOtherBar, m_other.caption},
                                                  {kBar, TrendChart::shownDaysText(m_data)}};
    // The total is needed first to centre the row: a marker of 9 with texts of 50 and 80 gives 10
    // + 63 + 93 = 166, so it starts 83 left of the middle.
    double width = kLegendSpacing * (std::size(entries) - 1);
    for (const auto& e : entries)
        width += marker + kLegendGap + fm.horizontalAdvance(e.second);
    double x = m_legend.center().x() - width / 2;
    for (const auto& [colour, text] : entries) {
        p.fillRect(QRectF(x, m_legend.center().y() - marker / 2, marker, marker), colour);
        x += marker + kLegendGap;
        const double w = fm.horizontalAdvance(text);
        p.setPen(kText);
        p.drawText(QRectF(x, m_legend.top(), w + 1, m_legend.height()), Qt::AlignVCenter, text);
        x += w + kLegendSpacing;
    }
}

void ChartPicture::paint(QPainter& painter, Hit highlighted) const
{
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), m_size), Qt::white);
    // Crisp bars and lines; the texts keep their own antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The order matters: bars cover the grid lines, and the bar axis comes after the bars so that
    // they do not cover it.
    paintValueAxis(painter);
    paintBars(painter, highlighted);
    paintBarAxis(painter);
    paintTitle(painter);
    paintLegend(painter);
    painter.restore();
}

QImage ChartPicture::image(qreal devicePixelRatio) const
{
    // 800 x 400 at a ratio of 1.5 makes 1200 x 600 pixels. Setting the ratio before the painter
    // starts lets paint go on using logical coordinates.
    QImage image((m_size * devicePixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, and rounding the size may leave an edge that paint does
    // not reach.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

ChartPicture::FileFormat ChartPicture::formatOf(const QString& path)
{
    return path.endsWith(u".svg"_s, Qt::CaseInsensitive) ? FileFormat::Svg : FileFormat::Png;
}

QByteArray ChartPicture::encoded(FileFormat format) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (format == FileFormat::Png) {
        buffer.open(QIODevice::WriteOnly);
        // A picture without a size makes a null image, which cannot be saved, so bytes stays empty
        // and save reports it.
        image().save(&buffer, "PNG");
        return bytes;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(m_size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), m_size));
    // A QImage's 96 dots per inch, so texts keep their size against the bars and a viewer
    // shows the picture as large as the PNG.
    svg.setResolution(96);
    svg.setTitle(m_data.metric);
    QPainter painter(&svg);
    paint(painter);
    // The generator writes its document to the buffer when painting ends, so this must come before
    // bytes is returned.
    painter.end();
    return bytes;
}

Status ChartPicture::save(const QString& path, FileFormat format) const
{
    // Encoding is finished before the file is touched, so a picture that cannot be drawn never
    // reaches saveFile.
    const QByteArray bytes = encoded(format);
    if (bytes.isEmpty())
        return Status::failure(
            u"The chart could not be drawn for \"%1\": it has no size"_s.arg(path));
    return saveFile(path, bytes, u"The chart"_s);
}
