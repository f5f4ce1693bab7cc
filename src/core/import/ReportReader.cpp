#include "core/import/ReportReader.h"

#include "core/import/ReportParser.h"

ReportReader::ReportReader(QString path) : m_path(std::move(path)) {}

Status ReportReader::open()
{
    m_columns.clear();
    ReportParser head(m_path);
    head.onColumn = [this](std::string_view name) {
        m_columns.declare(name);
        return true;
    };
    // Declared before the first line, the required columns stay declared: a later declaration
    // only replaces a name.
    head.onLine = [this](const ReportLine&) { return !m_columns.hasRequired(); };
    const ReportParser::End end = head.run();
    m_fileSize = head.fileSize();
    if (end == ReportParser::End::Failed)
        return Status::failure(head.error());
    m_wholeDocument = end == ReportParser::End::Finished;
    return Status::success();
}

ImportResult ReportReader::importRows(SQLite::Database& db,
                                      const std::function<void(int64_t)>& progress)
{
    // A second pass shows no progress until it passes the first.
    int64_t shown = 0;
    const auto forward = [&](int64_t bytesRead) {
        if (progress && bytesRead > shown)
            progress(shown = bytesRead);
    };
    ReportColumns later = m_columns;
    ImportResult r = importPass(db, forward, later);
    if (m_wholeDocument)
        return r;
    // The pass saw every declaration; when one after the first line changed a column, the
    // lines are stored again with them.
    m_wholeDocument = true;
    if (!r.unreadable && r.ok() && later.names != m_columns.names) {
        m_columns = later;
        r = importPass(db, forward, later);
    }
    return r;
}

ImportResult ReportReader::importPass(SQLite::Database& db,
                                      const std::function<void(int64_t)>& progress,
                                      ReportColumns& later)
{
    RowImport import(db, m_columns, m_path, kSortedBatchLines, m_directLines);
    // A line of the service's XML with its usual columns takes about 700 bytes.
    import.expectLines(m_fileSize / 700);
    import.setWatch(m_watch);
    if (!import.begin())
        return import.result();
    ReportParser parser(m_path);
    bool changedAfterLines = false;
    bool anyLine = false;
    if (!m_wholeDocument) {
        parser.onColumn = [&](std::string_view name) {
            if (later.declare(name) && anyLine)
                changedAfterLines = true;
            return true;
        };
    }
    parser.onLine = [&](const ReportLine& line) {
        anyLine = true;
        if (!import.store(line))
            return false;
        progress(parser.bytesRead());
        return true;
    };
    switch (parser.run()) {
    case ReportParser::End::Failed: {
        import.abandon();
        ImportResult r;
        r.unreadable = true;
        r.error = parser.error();
        return r;
    }
    case ReportParser::End::Stopped:
        return import.finish(); // an engine failure; what was stored before it stays
    case ReportParser::End::Finished:
        break;
    }
    if (changedAfterLines && later.names != m_columns.names) {
        import.abandon();
        return import.result();
    }
    progress(m_fileSize);
    return import.finish();
}
