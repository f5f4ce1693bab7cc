#pragma once

#include <QColor>
#include <QList>

class QPalette;

// The grid's coding colours taken from the palette in use: the hue says gain or loss, the
// lightness is moved until the text reads at a contrast of at least 4.5:1 on every background
// a cell can have, light or dark theme alike.
namespace GridColors {

inline constexpr double kLeastContrast = 4.5;

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// wanted, darkened on light backgrounds or lightened on dark ones just enough to reach the
// least contrast on each of backgrounds; its hue is kept.
QColor readable(const QColor& wanted, const QList<QColor>& backgrounds);

// The backgrounds a grid cell is drawn on with palette: the base and the alternate base.
QList<QColor> cellBackgrounds(const QPalette& palette);

// The colours that tell a gain, a loss and a neither-nor apart on palette.
QColor gain(const QPalette& palette);
QColor loss(const QPalette& palette);
QColor neutral(const QPalette& palette);

} // namespace GridColors
