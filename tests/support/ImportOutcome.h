/*
 * Runs a report import in two steps, open and then the rows, and records how far it got, so that a
 * test can check stage, message, columns and result in one value.
 */
#pragma once

#include "core/import/ReportColumns.h"
#include "core/import/ReportReader.h"
#include "core/import/RowImporter.h"

#include <SQLiteCpp/Database.h>

#include <QString>

enum class Stage
{
    ParseError,
    MissingColumns,
    Imported
};

struct Outcome
{
    // Starts as a parse error, so a failed open only has to add the message.
    Stage stage = Stage::ParseError;
    QString message;
    ReportColumns columns;
    ImportResult result;
};

// The import as the program runs it: open (the column check), then the row import. A parse
// error found by either ends up in message.
inline Outcome importReport(const QString& path, SQLite::Database& db)
{
    Outcome o;
    ReportReader reader(path);
    if (Status s = reader.open(); !s) {
        o.message = s.error;
        return o;
    }
    o.columns = reader.reportColumns();
    if (!reader.hasRequired()) {
        o.stage = Stage::MissingColumns;
        return o;
    }
    o.stage = Stage::Imported;
    int64_t shown = 0;
    bool backwards = false;
    o.result = reader.importRows(db, [&](int64_t bytesRead) {
        // Stays true once a call has reported fewer bytes than the one before.
        backwards = backwards || bytesRead < shown;
        shown = bytesRead;
    });
    o.columns = reader.reportColumns();
    // A message together with Stage::Imported means that the file was readable but the progress
    // ran backwards or did not end at the total.
    if (o.result.unreadable) {
        o.stage = Stage::ParseError;
        o.message = o.result.error;
    } else if (backwards || shown != reader.progressTotal()) {
        o.message = QStringLiteral("the progress went back or ended at %1 of %2")
                        .arg(shown)
                        .arg(reader.progressTotal());
    }
    return o;
}
