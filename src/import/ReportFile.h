#pragma once

#include "db/Result.h"
#include "import/CsvReport.h"
#include "import/ReportReader.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace pugi {
class xml_document;
}
namespace SQLite {
class Database;
}

enum class ReportFormat
{
    Xml,
    Csv
};

// The layout of the report at path, told by its content: a file whose text starts with "<" is
// XML, any other text (with or without a byte-order mark) CSV; what is not text goes to the XML
// reader, which names the first fault.
ReportFormat reportFormat(const QString& path);

// A report of either layout read for import, with the reader its content calls for.
class ReportFile
{
public:
    explicit ReportFile(pugi::xml_document& doc) : m_xml(doc) {}

    Status open(const QString& path);
    ReportFormat format() const { return m_format; }
    // Whether the required columns are there (a CSV report that opened has them).
    bool hasRequired() const;
    int64_t rowCount() const;
    ImportResult importRows(SQLite::Database& db, const std::function<void()>& lineDone = {});

private:
    ReportFormat m_format = ReportFormat::Xml;
    ReportReader m_xml;
    CsvReport m_csv;
};
