#include "import/ReportFile.h"

#include "import/CsvRecords.h"

ReportFormat reportFormat(const QString& path)
{
    const std::optional<std::string> start = CsvRecords::beginning(path, 512);
    if (!start)
        return ReportFormat::Xml;
    for (const char c : *start) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<' ? ReportFormat::Xml : ReportFormat::Csv;
    }
    return ReportFormat::Xml;
}

Status ReportFile::open(const QString& path)
{
    m_format = reportFormat(path);
    return m_format == ReportFormat::Csv ? m_csv.open(path) : m_xml.open(path);
}

bool ReportFile::hasRequired() const
{
    return m_format == ReportFormat::Csv || m_xml.hasRequired();
}

int64_t ReportFile::rowCount() const
{
    return m_format == ReportFormat::Csv ? m_csv.rowCount() : m_xml.rowCount();
}

ImportResult ReportFile::importRows(SQLite::Database& db, const std::function<void()>& lineDone)
{
    return m_format == ReportFormat::Csv ? m_csv.importRows(db, lineDone)
                                         : m_xml.importRows(db, lineDone);
}
