#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

// WCAG 2 relative luminance and contrast ratio, worked out here from the definition so that
// the program's own figures are checked against an independent sum.
inline double wcagLuminance(const QColor& c)
{
    const auto linear = [](int v8) {
        const double v = v8 / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

inline double wcagContrast(const QColor& a, const QColor& b)
{
    const double la = wcagLuminance(a), lb = wcagLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Fusion's light palette as Qt 6 ships it, and its dark counterpart (the colours of Qt 6.5's
// dark Fusion), set whole so that no desktop theme leaks into a test.
inline QPalette lightFusionPalette()
{
    const QColor window(239, 239, 239);
    QPalette p(Qt::black, window, window.lighter(150), window.darker(130), window.darker(120),
               Qt::black, Qt::white, Qt::white, window);
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

inline QPalette darkFusionPalette()
{
    const QColor window(50, 50, 50);
    const QColor text(240, 240, 240);
    QPalette p(text, window, window.lighter(150), window.darker(150), window.darker(130), text,
               Qt::white, QColor(36, 36, 36), window);
    p.setColor(QPalette::AlternateBase, window.darker(110));
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// What a reader tells from a cell's foreground: "red", "green", or "none" where the cell has
// no colour of its own and shows the palette's text colour.
inline QString colourFamily(const QVariant& foreground)
{
    const QColor c = foreground.value<QColor>();
    if (!foreground.isValid() || !c.isValid())
        return QStringLiteral("none");
    const int hue = c.hslHue();
    if (c.hslSaturation() > 100 && (hue <= 20 || hue >= 340))
        return QStringLiteral("red");
    if (c.hslSaturation() > 100 && hue >= 90 && hue <= 150)
        return QStringLiteral("green");
    return QStringLiteral("other ") + c.name();
}
