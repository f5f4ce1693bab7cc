/*
 * Maps a report's paper and orientation choices to Qt page objects, and to and from words. Reading
 * ignores letter case, and each word paperText or orientationText writes must be one that paperOf
 * or orientationOf reads back to the same value.
 */
#include "core/report/PageSetup.h"

using namespace Qt::StringLiterals;

QPageSize PageSetup::pageSize() const
{
    return QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout PageSetup::layout(QPageLayout::Orientation o) const
{
    return QPageLayout(pageSize(), o, QMarginsF(0, 0, 0, 0));
}

QString PageSetup::paperText(Paper p)
{
    return p == Paper::Letter ? u"Letter"_s : u"A4"_s;
}

QString PageSetup::orientationText(Orientation o)
{
    switch (o) {
    case Orientation::Portrait:
        return u"portrait"_s;
    case Orientation::Landscape:
        return u"landscape"_s;
    case Orientation::Automatic:
        // Automatic leaves the switch for the last return, which also gives a value outside the
        // enum a text.
        break;
    }
    return u"automatic"_s;
}

PageSetup::Paper PageSetup::paperOf(const QString& text)
{
    return text.compare(u"Letter"_s, Qt::CaseInsensitive) == 0 ? Paper::Letter : Paper::A4;
}

PageSetup::Orientation PageSetup::orientationOf(const QString& text)
{
    if (text.compare(u"portrait"_s, Qt::CaseInsensitive) == 0)
        return Orientation::Portrait;
    if (text.compare(u"landscape"_s, Qt::CaseInsensitive) == 0)
        return Orientation::Landscape;
    // "automatic" needs no test of its own, since it ends here too.
    return Orientation::Automatic;
}

PageSetup::Paper PageSetup::paperOf(const QPageSize& size)
{
    return size.id() == QPageSize::Letter ? Paper::Letter : Paper::A4;
}
