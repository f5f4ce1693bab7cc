#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>

// The paper a report is printed on, as the user set it up: the paper size and whether pages
// stand or lie. Automatic lets a report lie when a wide table then stays whole.
struct PageSetup
{
    enum class Paper
    {
        A4,
        Letter
    };
    enum class Orientation
    {
        Automatic,
        Portrait,
        Landscape
    };
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Automatic;

    QPageSize pageSize() const;
    // The page of one orientation, without margins: the report sets its own.
    QPageLayout layout(QPageLayout::Orientation o) const;

    // The texts stored in the preferences; an unknown text reads as the default.
    static QString paperText(Paper p);
    static QString orientationText(Orientation o);
    static Paper paperOf(const QString& text);
    static Orientation orientationOf(const QString& text);
    // The paper size a page set-up dialog chose, or A4 for one of another size.
    static Paper paperOf(const QPageSize& size);

    bool operator==(const PageSetup&) const = default;
};
