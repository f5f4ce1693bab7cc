#include "core/import/ReportFile.h"

#include "core/db/CleanClose.h"
#include "core/db/DatabaseFile.h"
#include "core/import/CsvRecords.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

ReportFormat reportFormat(const QString& path)
{
    QFile f(path);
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
    return ReportFormat::Xml;
}

Status ReportFile::open()
{
    // Said plainly, rather than as the XML reader's failure to load a file that is not there.
    if (m_path != u"-"_s && !QFileInfo::exists(m_path))
        return Status::failure(u"%1: no such file"_s.arg(QDir::toNativeSeparators(m_path)));
    if (ReportSpool::needed(m_path)) {
        if (Status s = m_spool.fill(m_path); !s)
            return s;
        m_xml = ReportReader(m_spool.path());
    }
    m_format = reportFormat(readPath());
    Status s = m_format == ReportFormat::Csv ? m_csv.open(readPath()) : m_xml.open();
    if (!s)
        s.error = shown(s.error);
    return s;
}

QString ReportFile::shown(QString message) const
{
    if (m_spool.path().isEmpty())
        return message;
    const QString given = m_path == u"-"_s ? u"standard input"_s : QDir::toNativeSeparators(m_path);
    return message.replace(QDir::toNativeSeparators(m_spool.path()), given);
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

void ReportFile::setWatch(const ImportWatch& watch)
{
    m_xml.setWatch(watch);
    m_csv.setWatch(watch);
}

void ReportFile::setDirectLines(int64_t lines)
{
    m_xml.setDirectLines(lines);
    m_csv.setDirectLines(lines);
}

ImportResult ReportFile::importRows(SQLite::Database& db,
                                    const std::function<void(int64_t)>& progress)
{
    // Killed part way, the file is checked whole on its next open.
    CleanClose::WriteScope writing(fileOf(db));
    int64_t rows = 0;
    ImportResult r =
        m_format == ReportFormat::Xml ? m_xml.importRows(db, progress) : m_csv.importRows(db, [&] {
            if (progress)
                progress(++rows);
        });
    // A report that does not parse is rolled back whole; any other failure may have left more.
    if (!r.ok() && !r.unreadable && !r.cancelled)
        writing.failed();
    r.error = shown(r.error);
    return r;
}
