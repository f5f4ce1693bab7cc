#include "gui/browser/GridColors.h"

#include <QPalette>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace GridColors {

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double leastContrast(const QColor& c, const QList<QColor>& backgrounds)
{
    double least = 21;
    for (const QColor& b : backgrounds)
        least = std::min(least, contrastRatio(c, b));
    return least;
}

double meanLuminance(const QList<QColor>& backgrounds)
{
    double sum = 0;
    for (const QColor& b : backgrounds)
        sum += luminance(b);
    return backgrounds.isEmpty() ? 1 : sum / double(backgrounds.size());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(const QColor& wanted, const QList<QColor>& backgrounds)
{
    // Text on a background lighter than mid grey gets darker, on a darker one lighter.
    const bool lightBackground = meanLuminance(backgrounds) > 0.18;
    const QColor hsl = wanted.toHsl();
    float h = 0, s = 0, l = 0;
    hsl.getHslF(&h, &s, &l);
    QColor c = wanted;
    // A little above the least, so that no rounding of the channels takes it below.
    const double aim = kLeastContrast + 0.1;
    for (int step = 0; step <= 100 && leastContrast(c, backgrounds) < aim; ++step) {
        l = std::clamp(lightBackground ? l - 0.01f : l + 0.01f, 0.0f, 1.0f);
        c = QColor::fromHslF(h, s, l).toRgb();
    }
    return c;
}

QList<QColor> cellBackgrounds(const QPalette& palette)
{
    return {palette.color(QPalette::Active, QPalette::Base),
            palette.color(QPalette::Active, QPalette::AlternateBase)};
}

namespace {

// The grid asks for a colour for every coded cell it paints: each colour is worked out once per
// palette (the window's thread is the only one that asks).
QColor readableOnCells(QRgb wanted, const QPalette& palette)
{
    static std::map<std::tuple<QRgb, QRgb, QRgb>, QColor> known;
    const QList<QColor> backgrounds = cellBackgrounds(palette);
    const auto key = std::make_tuple(wanted, backgrounds[0].rgba(), backgrounds[1].rgba());
    const auto it = known.find(key);
    if (it != known.end())
        return it->second;
    return known.emplace(key, readable(QColor::fromRgb(wanted), backgrounds)).first->second;
}

} // namespace

QColor gain(const QPalette& palette)
{
    return readableOnCells(qRgb(0, 128, 0), palette);
}

QColor loss(const QPalette& palette)
{
    return readableOnCells(qRgb(255, 0, 0), palette);
}

QColor neutral(const QPalette& palette)
{
    return readableOnCells(qRgb(112, 112, 112), palette);
}

} // namespace GridColors
