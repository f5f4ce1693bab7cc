#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTextStream>

struct DateSpan;

// The commands' --format json: one JSON object per run, indented, in UTF-8, ending with a line
// break, so that a script reads every command's answer the same way.
namespace JsonOutput {

void write(QTextStream& out, const QJsonObject& document);

// A grid or chart figure as a number ("12.5%" is 12.5); null for a figure no report carried
// and for an empty cell, never 0.
QJsonValue figure(const QString& text);

// {"first": "2007-03-04", "last": "2007-03-10"}
QJsonObject span(const DateSpan& days);

// "#RRGGBB"
QString colour(unsigned rgb);

// Whether --format asks for JSON; error set when it names no format the command has.
bool wanted(const QString& format, const QStringList& formats, QString& error);

} // namespace JsonOutput
