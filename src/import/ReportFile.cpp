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

Status ReportFile::open()
{
    m_format = reportFormat(m_path);
    return m_format == ReportFormat::Csv ? m_csv.open(m_path) : m_xml.open();
}

bool ReportFile::hasRequired() const
{
    return m_format == ReportFormat::Csv || m_xml.hasRequired();
}

int64_t ReportFile::progressTotal() const
{
    return m_format == ReportFormat::Csv ? m_csv.rowCount() : m_xml.progressTotal();
}

std::optional<ReportPeriod> ReportFile::period() const
{
    if (m_format != ReportFormat::Csv)
        return std::nullopt;
    return m_csv.period();
}

ImportResult ReportFile::importRows(SQLite::Database& db,
                                    const std::function<void(int64_t)>& progress)
{
    if (m_format == ReportFormat::Xml)
        return m_xml.importRows(db, progress);
    int64_t rows = 0;
    return m_csv.importRows(db, [&] {
        if (progress)
            progress(++rows);
    });
}
