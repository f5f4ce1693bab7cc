/*
 * Remembers the campaign and ad group given for a report file as two Settings values in a group
 * named after the file.
 */
#include "core/settings/ReportNamesMemory.h"

#include "core/settings/Settings.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// A file name may hold the characters that part the settings' groups.
QString key(const QString& fileName, const char* which)
{
    // Percent-encoding turns a slash into %2F, so "a/b" stays one group:
    // reportnames/a%2Fb/campaign.
    return u"reportnames/"_s + QString::fromLatin1(QUrl::toPercentEncoding(fileName)) + u'/' +
           QLatin1StringView(which);
}

} // namespace

namespace ReportNamesMemory {

ReportDefaults recall(const QString& fileName)
{
    return {Settings::text(key(fileName, "campaign")), Settings::text(key(fileName, "adgroup"))};
}

void remember(const QString& fileName, const ReportDefaults& names)
{
    // An empty name is skipped, so it leaves one remembered earlier in place.
    if (!names.campaign.isEmpty())
        Settings::setKeyValue(key(fileName, "campaign"), names.campaign);
    if (!names.adgroup.isEmpty())
        Settings::setKeyValue(key(fileName, "adgroup"), names.adgroup);
}

} // namespace ReportNamesMemory
