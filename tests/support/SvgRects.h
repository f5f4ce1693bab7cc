#pragma once

#include "support/XmlElements.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QTransform>

// What QSvgGenerator wrote as filled rectangles, so a test can count a chart's bars.

// QSvgGenerator writes a group's transform as "matrix(m11,m12,m21,m22,dx,dy)".
inline QTransform transformOf(const QString& text)
{
    if (!text.startsWith(QStringLiteral("matrix(")))
        return {};
    const QStringList v = text.mid(7).chopped(1).split(u',');
    if (v.size() != 6)
        return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                      v[4].toDouble(), v[5].toDouble());
}

// The rectangles of the SVG filled with colour, in the picture's coordinates.
inline QList<QRectF> filledRects(const XmlDocument& svg, const QColor& colour)
{
    QList<QRectF> out;
    for (int i : svg.named(QStringLiteral("rect"))) {
        const XmlElement& rect = svg.elements[i];
        QString fill = rect.attributes.value(QStringLiteral("fill"));
        QTransform transform;
        for (int p = rect.parent; p >= 0; p = svg.elements[p].parent) {
            const auto& a = svg.elements[p].attributes;
            if (fill.isEmpty())
                fill = a.value(QStringLiteral("fill"));
            transform = transform * transformOf(a.value(QStringLiteral("transform")));
        }
        if (QColor(fill) != colour)
            continue;
        const auto& a = rect.attributes;
        out << transform.mapRect(QRectF(a.value(QStringLiteral("x")).toDouble(),
                                        a.value(QStringLiteral("y")).toDouble(),
                                        a.value(QStringLiteral("width")).toDouble(),
                                        a.value(QStringLiteral("height")).toDouble()));
    }
    return out;
}
