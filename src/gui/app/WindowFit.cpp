/*
 * Plain arithmetic on sizes and margins that clamps each result to the room given and keeps no
 * state between calls.
 */
#include "gui/app/WindowFit.h"

#include <algorithm>

namespace WindowFit {

QRect firstGeometry(const QRect& available, const QSize& wanted, const QMargins& frame)
{
    const QSize room = available.size().shrunkBy(frame);
    // A frame larger than the free area would leave a negative size, which is raised to 0.
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(0, 0));
    // Centred with its frame; the frame's top-left corner never leaves the free area.
    const QSize outer = size.grownBy(frame);
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    return {corner + QPoint(frame.left(), frame.top()), size};
}

QSize leastSize(const QSize& least, const QSize& fitted)
{
    return least.boundedTo(fitted);
}

int heightForRows(int rows, int rowHeight, int viewportHeight, int chartSpare)
{
    const int missing = rows * rowHeight - viewportHeight;
    // With 10 rows of 20 and a viewport of 150, 50 are missing; a spare height of 30 limits that
    // to 30.
    return std::clamp(missing, 0, std::max(chartSpare, 0));
}

} // namespace WindowFit
