#pragma once

// Geometry of the main window's frames and controls, in twips (1/1440 inch), as a pure
// function of the window's outer size. Positions inside a frame are relative to the frame.
struct TwipRect
{
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

struct MainLayoutInput
{
    double width = 0;  // outer width of the window
    double height = 0; // outer height, title and menu bar included
    // The three date-row labels size themselves to their texts.
    double lblStartWidth = 765;
    double lblEndWidth = 720;
    double lblRangeWidth = 915;
    // A picker whose font needs more room than the designed 1335 pushes the row to the right.
    double dtpWidth = 1335;
};

struct MainLayout
{
    double width = 0, height = 0; // after the minimum size is applied
    TwipRect frame1, frame2, frame3;
    TwipRect treeList;
    TwipRect lblStart, dtpStart, lblEnd, dtpEnd, lblRange, cboRange, lblSum, flxStat;
    TwipRect mscMain, lblLeft, cboLeft, lblGroup, cboGroup, picChart;
};

namespace WindowLayout {

inline constexpr double kMinWidth = 11000;
inline constexpr double kMinHeight = 6500;
inline constexpr double kToolbarHeight = 600;
inline constexpr double kStatusBarHeight = 345;
inline constexpr double kTwipsPerInch = 1440;
// Outer size less the area between tool bar and status bar, in the designed window: borders
// across; title, menu, tool bar, status bar and the frames' bottom margin down.
inline constexpr double kChromeWidth = 120;
inline constexpr double kChromeHeight = 1695;
// The area between tool bar and status bar of a freshly opened window.
inline constexpr double kDefaultClientWidth = 12855;
inline constexpr double kDefaultClientHeight = 9675;

MainLayout compute(const MainLayoutInput& in);
// The layout of a freshly opened window with the designed label and picker widths.
MainLayout defaultLayout();

inline double toPixels(double twips, double dpi)
{
    return twips * dpi / kTwipsPerInch;
}
inline double toTwips(double pixels, double dpi)
{
    return pixels * kTwipsPerInch / dpi;
}

} // namespace WindowLayout
