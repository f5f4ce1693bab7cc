#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "db/ImportLog.h"
#include "import/ReportFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const Cli::Usage kImportUsage{
    u"import"_s,
    u"ventarel-cli import --db FILE REPORT..."_s,
    u"Imports keyword performance reports (XML, or CSV as downloaded today) into a Ventarel\n"
    "database, each line once:\n"
    "lines already stored are left as they are. Prints one summary line per report.\n"
    "A REPORT of - is read from standard input; a named pipe is read once.\n"
    "Exit status: 0 every report imported, 1 some lines refused, 2 a report or the\n"
    "database refused whole, 64 a wrong command line."_s,
    {{u"--db"_s, u"FILE"_s, u"The database to import into; created when it does not exist."_s}},
    true,
};

// A bar on standard error while a report is stored, drawn only on a terminal.
class TerminalBar
{
public:
    TerminalBar(QTextStream& err, const QString& name, int64_t total)
        : m_err(err), m_name(name), m_total(total), m_on(isatty(fileno(stderr)) == 1)
    {
    }
    ~TerminalBar()
    {
        if (m_on && m_drawn)
            m_err << "\r\033[K" << Qt::flush;
    }

    void show(int64_t done)
    {
        if (!m_on)
            return;
        const int percent = m_total > 0 ? int(std::min(done, m_total) * 100 / m_total) : 100;
        if (percent == m_percent)
            return;
        m_percent = percent;
        const int filled = percent * kWidth / 100;
        m_err << '\r' << QString::number(percent).rightJustified(3) << "% ["
              << QString(filled, u'#') << QString(kWidth - filled, u' ') << "] " << m_name
              << Qt::flush;
        m_drawn = true;
    }

private:
    static constexpr int kWidth = 40;
    QTextStream& m_err;
    QString m_name;
    int64_t m_total;
    int m_percent = -1;
    bool m_on;
    bool m_drawn = false;
};

int refuseUnreadable(const QString& message, const QString& shownPath, QTextStream& out,
                     QTextStream& err, ReportFormat format = ReportFormat::Xml)
{
    err << message << "\n\n" << Qt::flush;
    out << shownPath
        << (format == ReportFormat::Xml ? ": not imported, it cannot be read as a report"
                                        : ": not imported, the report is refused")
        << Qt::endl;
    return Cli::kRefused;
}

int importFile(const QString& path, SQLite::Database& db, QTextStream& out, QTextStream& err)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    ReportFile reader(path);
    if (Status s = reader.open(); !s)
        return refuseUnreadable(s.error, shownPath, out, err, reader.format());
    if (!reader.hasRequired()) {
        err << shownPath << ": " << missingColumnsMessage() << Qt::endl;
        out << shownPath << ": not imported, the \"campaign\" or \"date\" column is missing"
            << Qt::endl;
        return Cli::kRefused;
    }
    ImportResult r;
    {
        TerminalBar bar(err, QFileInfo(path).fileName(), reader.progressTotal());
        r = reader.importRows(db, [&bar](int64_t bytesRead) { bar.show(bytesRead); });
    }
    if (r.unreadable)
        return refuseUnreadable(r.error, shownPath, out, err);
    if (r.refused > 0)
        err << refusalSummary(r, path) << Qt::endl;
    if (!r.ok())
        err << r.error << Qt::endl;
    out << shownPath << ": " << r.read << " lines read, " << r.stored << " stored, "
        << r.alreadyStored << " already stored, ";
    if (r.summed > 0)
        out << r.summed << " added to a line of the same report, ";
    out << r.refused << " refused";
    if (!r.currency.isEmpty())
        out << ", currency " << r.currency;
    out << Qt::endl;
    if (const QString mixed = mixedCurrencyWarning(db); !mixed.isEmpty())
        err << mixed << Qt::endl;
    if (!r.ok())
        return Cli::kRefused;
    return r.refused > 0 ? Cli::kPartial : Cli::kOk;
}

int runImport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::ParsedOptions o = Cli::parseOptions(args, kImportUsage);
    if (const auto done = Cli::helpOrError(o, kImportUsage, out, err))
        return *done;
    if (o.value(u"--db"_s).isEmpty())
        return Cli::usageError(err, kImportUsage, u"the option '--db FILE' is required"_s);
    if (o.positional.isEmpty())
        return Cli::usageError(err, kImportUsage, u"no report file given"_s);

    auto opened = Cli::openDatabase(o.value(u"--db"_s), Cli::OpenMode::CreateIfMissing);
    if (!opened) {
        err << opened.error() << '\n';
        return Cli::kRefused;
    }
    int status = Cli::kOk;
    for (const QString& path : o.positional)
        status = std::max(status, importFile(path, *opened.value(), out, err));
    return status;
}

const Cli::Register reg({"import", "Import report files into a database", &runImport});

} // namespace
