#pragma once

#include "core/db/Result.h"
#include "core/import/ReportColumns.h"
#include "core/import/RowImporter.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace SQLite {
class Database;
}

// A report file read for import in one pass of the parser. open() reads the declarations
// before the first line, where the service's reports declare them all; importRows() then
// stores the lines as the parser meets them, in one transaction that a parse error further on
// rolls back. The column check still covers the whole document: a report whose first line
// comes before both required columns are declared is read whole by open(), and a declaration
// after the lines that changes where a column is read from rolls the first pass back and
// stores the lines again with the whole document's declarations.
class ReportReader
{
public:
    explicit ReportReader(QString path);

    // The parse-error message when the part read does not parse.
    Status open();

    const ReportColumns& reportColumns() const { return m_columns; }
    bool hasRequired() const { return m_columns.hasRequired(); }
    // The range of importRows' progress: the file's bytes.
    int64_t progressTotal() const { return m_fileSize; }

    // Stores the report's lines in one transaction, as importRows does; progress gets the bytes
    // read after each line, and the file's size at the end. A part of the file that does not
    // parse undoes the whole import: the result then says unreadable, with the parse-error
    // message.
    ImportResult importRows(SQLite::Database& db,
                            const std::function<void(int64_t bytesRead)>& progress = {});

    void setWatch(const ImportWatch& watch) { m_watch = watch; }
    // How many lines are stored as they come before the rest are held (see RowImport).
    void setDirectLines(int64_t lines) { m_directLines = lines; }

private:
    ImportResult importPass(SQLite::Database& db,
                            const std::function<void(int64_t bytesRead)>& progress,
                            ReportColumns& later);

    QString m_path;
    ReportColumns m_columns;
    bool m_wholeDocument = false; // m_columns hold every declaration of the file
    int64_t m_fileSize = 0;
    ImportWatch m_watch;
    int64_t m_directLines = kDirectWhileCacheHolds;
};
