#pragma once

#include "import/ReportColumns.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace SQLite {
class Database;
}
class LineWriter;

// A line of a report that could not be stored, and why.
struct RefusedLine
{
    int64_t line = 0; // line in the file
    QString reason;
};

struct ImportResult
{
    int64_t read = 0;
    int64_t stored = 0;
    int64_t alreadyStored = 0;
    int64_t refused = 0;
    std::vector<RefusedLine> refusedLines; // the first kKeptRefusals, in file order
    QString error; // an engine failure that ended the import; what was stored before stays
    // The file turned out not to parse part-way: nothing of it was stored and error is the
    // parse-error message.
    bool unreadable = false;

    bool ok() const { return error.isEmpty(); }
};

inline constexpr int kKeptRefusals = 100;

// The lines of one report stored in one transaction, each identity once (the first line stored
// wins), fed one line at a time.
class RowImport
{
public:
    RowImport(SQLite::Database& db, const ReportColumns& columns, const QString& path);
    ~RowImport();
    RowImport(const RowImport&) = delete;
    RowImport& operator=(const RowImport&) = delete;

    // Opens the transaction; false when the import cannot start (result() says why).
    bool begin();
    // Stores one line that starts at fileOffset in the file; false once an engine failure has
    // ended the import.
    bool store(const pugi::xml_node& row, int64_t fileOffset);
    // Commits what was stored (also after an engine failure) and names the refused lines.
    ImportResult finish();
    // Rolls the transaction back: nothing of the report stays.
    void abandon();

    const ImportResult& result() const { return m_result; }

private:
    SQLite::Database& m_db;
    const ReportColumns& m_columns;
    QString m_path;
    std::unique_ptr<LineWriter> m_writer;
    ImportResult m_result;
    std::vector<int64_t> m_refusedOffsets;
    int64_t m_lastIdBefore = 0; // the lines this import inserts lie above it
    bool m_open = false;
};

// Stores the lines scanColumns found in tblGoogleDays in one transaction, each identity once
// (the first line imported wins). lineDone runs after each line. path is the file the report
// was loaded from; it gives the line numbers of refused lines.
ImportResult importRows(const ReportScan& scan, const QString& path, SQLite::Database& db,
                        const std::function<void()>& lineDone = {});

// The warning about refused lines: how many, and the first few with line number and reason.
QString refusalSummary(const ImportResult& r, const QString& path, int named = 5);
