/*
 * Sorts dropped paths by their last extension alone, without looking at the disk: "a.CSV" joins
 * the reports, the first .vtr becomes the database, and a second one is refused with its file name
 * and a reason.
 */
#include "core/settings/DroppedFiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

DroppedFiles DroppedFiles::sort(const QStringList& paths)
{
    DroppedFiles out;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        if (suffix == u"xml"_s || suffix == u"csv"_s)
            out.reports << path;
        else if (suffix == u"vtr"_s && out.database.isEmpty())
            out.database = path;
        else if (suffix == u"vtr"_s)
            out.refused << info.fileName() + u": only one database opens at a time"_s;
        else
            out.refused << info.fileName() +
                               u": neither a report (.xml, .csv) nor a Ventarel database (.vtr)"_s;
    }
    return out;
}
