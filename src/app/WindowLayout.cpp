/*
 * Computes the main window's rectangles from its outer size. The upper frames come first, since
 * the lower frame and the lists inside take their sizes from them. The date row runs from left to
 * right, each item starting from the right edge of the one before.
 */
#include "app/WindowLayout.h"

#include <algorithm>

namespace WindowLayout {

MainLayout compute(const MainLayoutInput& in)
{
    MainLayout l;
    l.width = std::max(in.width, kMinWidth);
    l.height = std::max(in.height, kMinHeight);
    const double W = l.width;
    // The default height of 9675 + 1695 = 11370 gives (11370 - 345 - 1000) / 2 = 5012.5 for the
    // upper frames.
    const double h = (l.height - kStatusBarHeight - 1000) / 2;

    l.frame1 = {60, kToolbarHeight, W / 4, h};
    l.frame2 = {l.frame1.left + l.frame1.width + 70, kToolbarHeight, (W / 4) * 3 - 310, h};
    l.frame3 = {60, l.frame1.top + l.frame1.height + 10, W - 230, h - 450};

    l.lblStart = {360, 300, in.lblStartWidth, 195};
    const double dtpWidth = std::max(in.dtpWidth, 1335.0);
    l.dtpStart = {l.lblStart.left + l.lblStart.width + 75, 240, dtpWidth, 315};
    // With the designed widths dtpStart ends at 1200 + 1335 = 2535, so 2760 holds; a wider label
    // or picker pushes this one to the right.
    l.lblEnd = {std::max(2760.0, l.dtpStart.right() + 15), 300, in.lblEndWidth, 195};
    l.dtpEnd = {l.lblEnd.left + l.lblEnd.width + 75, 240, dtpWidth, 315};
    l.lblRange = {std::max(5160.0, l.dtpEnd.right() + 90), 300, in.lblRangeWidth, 195};
    l.cboRange = {l.lblRange.left + l.lblRange.width + 75, 240, 1455, 315};
    l.lblSum = {360, 630, 1395, 195};

    l.flxStat = {120, 900, l.frame2.width - 210, 0};
    l.treeList = {120, 240, l.frame1.width - 200, 0};
    l.flxStat.height = l.frame2.height - l.flxStat.top - 30;
    l.treeList.height = l.frame1.height - l.treeList.top - 150;

    l.mscMain = {120, 240, l.frame3.width - 2600, l.frame3.height - 350};
    const double listLeft = l.mscMain.left + l.mscMain.width + 150;
    l.lblLeft = {listLeft, 360, 1815, 195};
    l.cboLeft = {listLeft, 600, 2055, 315};
    l.lblGroup = {listLeft, 1080, 1815, 195};
    l.cboGroup = {listLeft, 1320, 2055, 315};
    l.picChart = {9165, 1800, 2175, 2415};
    return l;
}

MainLayout defaultLayout()
{
    MainLayoutInput in;
    in.width = kDefaultClientWidth + kChromeWidth;
    in.height = kDefaultClientHeight + kChromeHeight;
    return compute(in);
}

} // namespace WindowLayout
