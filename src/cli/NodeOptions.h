#pragma once

#include "db/Result.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The options that name a tree node and a date range, for every command that shows a node:
// --campaign C [--adgroup A [--network search|content [--keyword K [--kwtype T]]]] and
// --range this-week|last-week|this-month|last-month|all or --from YYYY-MM-DD --to YYYY-MM-DD.
namespace NodeOptions {

// Options read as "--name value" pairs and bare flags ("--colors" maps to "").
using Options = QHash<QString, QString>;

// Splits args into options; valued names take the next argument. Fails on an unknown name,
// a missing value or a name given twice.
Result<Options> parse(const QStringList& args, const QStringList& valued, const QStringList& flags);

// The names parse() needs for the node and range options.
QStringList valuedNames();

// The key of the tree node the options name ("0-Campaign Summary" when none is given).
Result<QString> nodeKey(const Options& options);

struct DateSpan
{
    QDate start;
    QDate end;
};

// The range of --range (computed from now) or of --from and --to; exactly one form.
Result<DateSpan> dateSpan(const Options& options, const QDateTime& now);

// Usage lines for the help text of a command.
QString usageText();

} // namespace NodeOptions
