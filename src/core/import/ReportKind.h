#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What a download holds, as its title line and its headers say.
enum class ReportKind
{
    Keyword,
    SearchTerms,
    AdGroup,
    Campaign,
    Ad,
    Unknown
};

// "keyword", "search terms", "ad group", "campaign", "ad"; empty for Unknown.
QString kindName(ReportKind kind);

// The kind a title names ("Search keyword report", "Keyword report (Jun 14, 2016)"), else
// Unknown.
ReportKind kindOfTitle(QStringView title);

// The kind the headers show: a search term column makes a search terms report, a keyword
// column a keyword report, ad columns an ad report, then an ad group or a campaign column.
ReportKind kindOfHeaders(const QStringList& headers);
