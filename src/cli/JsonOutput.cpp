/*
 * Supplies the pieces from which commands build their JSON answers, and the check of the --format
 * option.
 */
#include "cli/JsonOutput.h"

#include "core/stats/DateSpan.h"
#include "core/stats/FigureColumns.h"
#include "core/stats/NumberText.h"

#include <QJsonDocument>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace JsonOutput {

void write(QTextStream& out, const QJsonObject& document)
{
    out << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

QJsonValue figure(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == unknownFigureText())
        return QJsonValue::Null;
    return NumberText::value(t);
}

QJsonObject span(const DateSpan& days)
{
    // An invalid day becomes an empty string, as toString gives one.
    return {{u"first"_s, days.first.toString(Qt::ISODate)},
            {u"last"_s, days.last.toString(Qt::ISODate)}};
}

QString colour(unsigned rgb)
{
    // 255 gives "ff", padded to "0000ff" and returned as "#0000FF". Padding never shortens, so rgb
    // must not exceed 0xFFFFFF.
    return u"#"_s + QString::number(rgb, 16).rightJustified(6, u'0').toUpper();
}

// Callers have to look at error too: the result alone does not reveal an unknown format, and error
// is left unchanged for a known one.
bool wanted(const QString& format, const QStringList& formats, QString& error)
{
    if (!formats.contains(format))
        error = u"--format takes %1"_s.arg(formats.size() > 1
                                               ? formats.first(formats.size() - 1).join(u", "_s) +
                                                     u" or "_s + formats.last()
                                               : formats.value(0));
    return format == u"json"_s;
}

} // namespace JsonOutput
