#pragma once

#include "core/db/Result.h"
#include "core/import/CsvReport.h"
#include "core/import/ReportReader.h"
#include "core/import/ReportSpool.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace SQLite {
class Database;
}

enum class ReportFormat
{
    Xml,
    Csv
};

// The layout of the report at path, told by its content: a file whose first character other
// than a blank is "<" is XML, any other (with or without a byte-order mark) CSV, however short;
// an empty file goes to the XML reader, which names the fault.
ReportFormat reportFormat(const QString& path);

// A report of either layout read for import, with the reader its content calls for. A report
// that can be read only once (a pipe, "-" for standard input) is copied first.
class ReportFile
{
public:
    explicit ReportFile(const QString& path) : m_path(path), m_xml(path) {}

    Status open();
    ReportFormat format() const { return m_format; }
    // Whether the required columns are there (a CSV report that opened has them).
    bool hasRequired() const;
    // A CSV report downloaded from inside one campaign or ad group lacks the column; its lines
    // are stored under the names given here.
    bool lacksCampaign() const { return m_format == ReportFormat::Csv && m_csv.lacksCampaign(); }
    bool lacksAdgroup() const { return m_format == ReportFormat::Csv && m_csv.lacksAdgroup(); }
    void setDefaults(const ReportDefaults& defaults) { m_csv.setDefaults(defaults); }
    // The range of importRows' progress: the bytes of an XML report, the rows of a CSV one.
    int64_t progressTotal() const;
    // A CSV report without days covers this period (see CsvReport::period()); empty otherwise.
    std::optional<ReportPeriod> period() const;
    void setPeriod(const ReportPeriod& period) { m_csv.setPeriod(period); }
    // Before open(): see CsvReport::setGivenPeriod.
    void setGivenPeriod(const ReportPeriod& period) { m_csv.setGivenPeriod(period); }
    // Before importRows(): the cancel and the storing progress it heeds.
    void setWatch(const ImportWatch& watch);
    // Before importRows(): how many lines are stored as they come before the rest are held and
    // sorted; by default as many as the identity index's cache holds.
    void setDirectLines(int64_t lines);
    ImportResult importRows(SQLite::Database& db,
                            const std::function<void(int64_t)>& progress = {});

private:
    // The file the readers read: the report, or its copy.
    const QString& readPath() const { return m_spool.path().isEmpty() ? m_path : m_spool.path(); }
    // A message about the copy names the report as it was given.
    QString shown(QString message) const;

    QString m_path;
    ReportSpool m_spool;
    ReportFormat m_format = ReportFormat::Xml;
    ReportReader m_xml;
    CsvReport m_csv;
};
