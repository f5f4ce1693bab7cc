#pragma once

#include <QSize>

// The size of the chart's picture in a report written without a window (ventarel-cli): the
// chart's size in a freshly opened main window at 96 dots per inch, scaled to the screen.
inline QSize reportChartSize(double dpi)
{
    constexpr QSize atStandardDpi{676, 281};
    const double scale = dpi / 96.0;
    return {qRound(atStandardDpi.width() * scale), qRound(atStandardDpi.height() * scale)};
}
