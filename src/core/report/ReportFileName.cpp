/*
 * Settles a report's file name and finds its folder by plain text work, without touching the disk.
 */
#include "core/report/ReportFileName.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString withHtmlExtension(const QString& name)
{
    const QString t = name.trimmed();
    if (t.endsWith(u".htm"_s, Qt::CaseInsensitive) || t.endsWith(u".html"_s, Qt::CaseInsensitive))
        return t;
    return t + u".html"_s;
}

QString reportFolder(const QString& path)
{
    const QString t = path.trimmed();
    // Separators convert one for one, so the index also fits t.
    const qsizetype cut = QDir::fromNativeSeparators(t).lastIndexOf(u'/');
    return cut < 0 ? QString() : t.left(cut + 1);
}
