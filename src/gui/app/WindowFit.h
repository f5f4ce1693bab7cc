#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the first window goes on a screen, as plain geometry: nothing here needs a window.
namespace WindowFit {

// The window's area (its frame outside it) on a screen whose free area is available: the
// wanted size, made smaller where the free area is, with the frame inside it, centred there.
QRect firstGeometry(const QRect& available, const QSize& wanted, const QMargins& frame);

// The least size the window may take there: least, but never more than fitted.
QSize leastSize(const QSize& least, const QSize& fitted);

// The grid height to move from the chart to the browser so that the grid's viewport shows
// rows whole rows of rowHeight, as far as the chart's spare height (above its least) allows.
int heightForRows(int rows, int rowHeight, int viewportHeight, int chartSpare);

} // namespace WindowFit
