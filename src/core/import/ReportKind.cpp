/*
 * Tells what a download holds from its title or its headers, each looked up in a table of its own.
 * A title has to start with a table text, a header has to equal one; both ignore letter case and
 * outer blanks. Without a match the kind is Unknown, whose name is empty.
 */
#include "core/import/ReportKind.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct KindSign
{
    ReportKind kind;
    QLatin1StringView text;
};

// Titles, by the words they start with.
constexpr std::array<KindSign, 10> kTitles = {{
    {ReportKind::Keyword, "Search keyword report"_L1},
    {ReportKind::Keyword, "Keyword report"_L1},
    {ReportKind::Keyword, "Keywords report"_L1},
    {ReportKind::SearchTerms, "Search terms report"_L1},
    {ReportKind::SearchTerms, "Search term report"_L1},
    {ReportKind::AdGroup, "Ad group report"_L1},
    {ReportKind::Campaign, "Campaign report"_L1},
    {ReportKind::Campaign, "Campaigns report"_L1},
    {ReportKind::Ad, "Ad report"_L1},
    {ReportKind::Ad, "Ads report"_L1},
}};

// Headers, the first that a report has telling its kind.
constexpr std::array<KindSign, 10> kHeaders = {{
    {ReportKind::SearchTerms, "Search term"_L1},
    {ReportKind::Keyword, "Keyword"_L1},
    {ReportKind::Keyword, "Search keyword"_L1},
    {ReportKind::Ad, "Ad"_L1},
    {ReportKind::Ad, "Ad type"_L1},
    {ReportKind::Ad, "Ad ID"_L1},
    {ReportKind::Ad, "Headline"_L1},
    {ReportKind::Ad, "Headline 1"_L1},
    {ReportKind::AdGroup, "Ad group"_L1},
    {ReportKind::Campaign, "Campaign"_L1},
}};

} // namespace

QString kindName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Keyword:
        return u"keyword"_s;
    case ReportKind::SearchTerms:
        return u"search terms"_s;
    case ReportKind::AdGroup:
        return u"ad group"_s;
    case ReportKind::Campaign:
        return u"campaign"_s;
    case ReportKind::Ad:
        return u"ad"_s;
    case ReportKind::Unknown:
        break;
    }
    return {};
}

ReportKind kindOfTitle(QStringView title)
{
    const QStringView t = title.trimmed();
    for (const KindSign& s : kTitles) {
        if (!t.startsWith(s.text, Qt::CaseInsensitive))
            continue;
        // "Keyword report" is not "Keyword reports of May"; a date may follow in parentheses.
        const QStringView rest = t.mid(s.text.size());
        // "Campaign report (May)" leaves " (May)" and matches; "Campaign reports" leaves "s", so
        // the search goes on and ends in Unknown.
        if (rest.isEmpty() || rest.front().isSpace() || rest.front() == u'(')
            return s.kind;
    }
    return ReportKind::Unknown;
}

ReportKind kindOfHeaders(const QStringList& headers)
{
    // The table is the outer loop so that its order decides, not the order of the report's
    // columns: the headers "Campaign", "Ad group", "Keyword" give Keyword, because that entry
    // stands before the other two. With the loops swapped, "Campaign" would win.
    for (const KindSign& s : kHeaders) {
        for (const QString& h : headers) {
            // Compared whole, so "Ad group" does not pass for "Ad".
            if (QStringView(h).trimmed().compare(s.text, Qt::CaseInsensitive) == 0)
                return s.kind;
        }
    }
    return ReportKind::Unknown;
}
