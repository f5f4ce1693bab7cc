#pragma once

#include <QSize>

// The preview's HTML view fills the window less 300 twips across and 1200 twips down; a
// window smaller than that still leaves the view one pixel (15 twips) each way.
inline QSize previewBrowserSize(QSize windowTwips)
{
    constexpr int kLeast = 15;
    return {qMax(windowTwips.width() - 300, kLeast), qMax(windowTwips.height() - 1200, kLeast)};
}

inline int twipsToPixels(double twips, double dpi)
{
    return qRound(twips * dpi / 1440.0);
}

inline int pixelsToTwips(int pixels, double dpi)
{
    return qRound(pixels * 1440.0 / dpi);
}
