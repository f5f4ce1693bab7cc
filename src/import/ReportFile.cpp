/*
 * Tells a report's layout from its first meaningful character and passes each call on to the
 * reader for that layout. The format is settled in open(), and the later calls branch on it, so
 * open() has to come first.
 */
#include "import/ReportFile.h"

#include <QFile>
#include <QStringDecoder>

ReportFormat reportFormat(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened counts as XML, which leaves it to the XML reader's open.
    if (!f.open(QIODevice::ReadOnly))
        return ReportFormat::Xml;
    const QByteArray head = f.read(512);
    // The first character tells, whatever bytes follow it: one that is no text goes to the XML
    // reader, which names what it found.
    QStringDecoder decode(QStringConverter::encodingForData(head).value_or(QStringConverter::Utf8));
    for (const QChar c : QString(decode(head))) {
        if (c == u'\uFEFF' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        if (c == u'<' || c == QChar::ReplacementCharacter || (!c.isPrint() && !c.isSpace()))
            return ReportFormat::Xml;
        return ReportFormat::Csv;
    }
    // Reached when the file is empty or its first 512 bytes hold nothing but blanks and byte-order
    // marks.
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
    // The CSV reader's callback carries no number, so the running count that progress expects is
    // kept here.
    int64_t rows = 0;
    return m_csv.importRows(db, [&] {
        if (progress)
            progress(++rows);
    });
}
