/*
 * Reads the report files named on the command line into one database and prints how many lines of
 * each were stored, already there or refused. runImport checks the options, opens the database and
 * passes each path to importFile, which prepares a ReportFile, stores its rows behind a progress
 * bar and picks a status. Outcome lines go to out and explanations to err, so a quiet run can drop
 * the first and still tell of problems. A refused report does not stop the ones after it; the
 * worst status becomes the command's.
 */
#include "cli/CliOptions.h"
#include "cli/Command.h"
#include "core/db/ImportLog.h"
#include "core/import/PeriodText.h"
#include "core/import/ReportFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// runImport looks the options up by these same strings, so renaming one means changing both
// places.
const Cli::Usage kImportUsage{
    u"import"_s,
    u"ventarel-cli import --db FILE [--period FIRST..LAST] [--campaign NAME [--adgroup NAME]]\n"
    "                    REPORT..."_s,
    u"Imports keyword performance reports (XML, or CSV as downloaded today) into a Ventarel\n"
    "database, each line once:\n"
    "lines already stored are left as they are. Prints one summary line per report.\n"
    "A REPORT of - is read from standard input; a named pipe is read once."_s,
    {{u"--db"_s, u"FILE"_s, u"The database to import into; created when it does not exist."_s},
     {u"--period"_s, u"FIRST..LAST"_s,
      u"The days (YYYY-MM-DD..YYYY-MM-DD) a report without days covers: an \"All time\"\n"
      "report (without it stored as covering the days up to the import day), or one that\n"
      "names its days nowhere (without it refused)."_s},
     {u"--campaign"_s, u"NAME"_s, u"The campaign of a CSV report without a Campaign column."_s},
     {u"--adgroup"_s, u"NAME"_s, u"The ad group of a CSV report without an Ad group column."_s},
     Cli::quietOption()},
    true,
    u"0 every report imported, 1 some lines refused or the output could not be\n"
    "written, 2 a report or the database refused whole, 64 a wrong command line."_s,
};

// A bar on standard error while a report is stored, drawn only on a terminal.
class TerminalBar
{
public:
    // isatty looks at the process's standard error, not at err, so err has to be the stream that
    // writes there. When standard error is redirected, no bar or control characters are written.
    TerminalBar(QTextStream& err, const QString& name, int64_t total, bool quiet)
        : m_err(err), m_name(name), m_total(total), m_on(!quiet && isatty(fileno(stderr)) == 1)
    {
    }
    // Goes back to the line start and erases the line, so that later messages do not run into a
    // leftover bar.
    ~TerminalBar()
    {
        if (m_on && m_drawn)
            m_err << "\r\033[K" << Qt::flush;
    }

    // Redraws only when the whole percentage changes, so it can be called often at little cost.
    void show(int64_t done)
    {
        if (!m_on)
            return;
        // A count beyond the total is capped at 100, and a total of 0 counts as finished, which
        // avoids a division by zero. With 50 of 200 the result is 25, and 10 of the 40 places are
        // filled.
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
    // Not a possible percentage, so the first call draws even at 0.
    int m_percent = -1;
    bool m_on;
    bool m_drawn = false;
};

// Returns the status so that the caller can leave with it directly. The reason is flushed to err
// before out is written, so it comes first when both reach the same terminal.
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

// What a report without a Campaign or Ad group column lacks of the names the command line
// gives; empty when it can be stored.
QStringList missingNames(const ReportFile& reader, const ReportDefaults& names,
                         const QString& shownPath)
{
    // Both checks run, so a report lacking both columns gets both messages in one go. A name made
    // only of blanks counts as not given.
    QStringList missing;
    if (reader.lacksCampaign() && names.campaign.trimmed().isEmpty())
        missing << u"%1 has no Campaign column (it was downloaded from inside one campaign): "
                   u"name the campaign with --campaign NAME."_s.arg(shownPath);
    if (reader.lacksAdgroup() && names.adgroup.trimmed().isEmpty())
        missing << u"%1 has no Ad group column (it was downloaded from inside one ad group): "
                   u"name the ad group with --adgroup NAME."_s.arg(shownPath);
    return missing;
}

// An error of the whole import gives kRefused whatever the counts say; without one, a single
// refused line is enough for kPartial. The error text is not printed here, as importFile has
// already written it to err.
int printTerms(const ImportResult& r, const QString& shownPath, QTextStream& out)
{
    out << shownPath << ": search terms report: " << r.stored
        << (r.stored == 1 ? " term" : " terms") << " stored, " << r.alreadyStored
        << " already stored, " << r.refused << " refused";
    if (r.summed > 0)
        out << ", " << r.summed << " added to a line of the same report";
    if (r.period)
        out << ", stored as a report without days (" << periodText(*r.period) << ")";
    out << Qt::endl;
    if (!r.ok())
        return Cli::kRefused;
    return r.refused > 0 ? Cli::kPartial : Cli::kOk;
}

// The checks come before importRows, the first use of db, so a report refused by one of them
// leaves the database untouched. After importRows the counts are printed even when the result
// holds an error, unless the report turned out unreadable.
int importFile(const QString& path, const ReportDefaults& names, SQLite::Database& db,
               const std::optional<ReportPeriod>& period, bool quiet, QTextStream& out,
               QTextStream& err)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    ReportFile reader(path);
    if (period)
        reader.setGivenPeriod(*period);
    if (Status s = reader.open(); !s)
        return refuseUnreadable(s.error, shownPath, out, err, reader.format());
    if (const QStringList missing = missingNames(reader, names, shownPath); !missing.isEmpty())
        return refuseUnreadable(missing.join(u'\n'), shownPath, out, err, reader.format());
    reader.setDefaults(names);
    if (!reader.hasRequired()) {
        err << shownPath << ": " << missingColumnsMessage() << Qt::endl;
        out << shownPath << ": not imported, the \"campaign\" or \"date\" column is missing"
            << Qt::endl;
        return Cli::kRefused;
    }
    // An invalid last day marks a period with an open end. The period from the command line
    // replaces it when given; otherwise the first day stays invalid and today becomes the last.
    if (const auto named = reader.period(); named && !named->last.isValid())
        reader.setPeriod(period.value_or(ReportPeriod{QDate(), QDate::currentDate()}));
    ImportResult r;
    {
        // The inner scope destroys the bar as soon as the rows are done, which clears its line
        // before the messages below. The callback holds bar by reference, so it must not be called
        // after this block.
        TerminalBar bar(err, QFileInfo(path).fileName(), reader.progressTotal(), quiet);
        r = reader.importRows(db, [&bar](int64_t bytesRead) { bar.show(bytesRead); });
    }
    // Reading can still fail after open has succeeded. The format is left at its default here, so
    // the outcome line says that the file cannot be read, whatever its format.
    if (r.unreadable)
        return refuseUnreadable(r.error, shownPath, out, err);
    if (r.refused > 0)
        err << refusalSummary(r, path) << Qt::endl;
    if (!r.ok())
        err << r.error << Qt::endl;
    // Search terms reports leave here with their own wording, before the currency output and the
    // mixed currency check.
    if (r.searchTerms)
        return printTerms(r, shownPath, out);
    out << shownPath << ": " << r.read << " lines read, " << r.stored << " stored, "
        << r.alreadyStored << " already stored, ";
    if (r.summed > 0)
        out << r.summed << " added to a line of the same report, ";
    out << r.refused << " refused";
    if (!r.currency.isEmpty())
        out << ", currency " << r.currency;
    if (r.period)
        out << ", stored as a report without days (" << periodText(*r.period) << ")";
    out << Qt::endl;
    // Asked only after the rows are in, as it looks at the database rather than at this report's
    // result.
    if (const QString mixed = mixedCurrencyWarning(db); !mixed.isEmpty())
        err << mixed << Qt::endl;
    if (!r.ok())
        return Cli::kRefused;
    return r.refused > 0 ? Cli::kPartial : Cli::kOk;
}

int runImport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Cli::ParsedOptions o = Cli::parseOptions(args, kImportUsage);
    // A value means that the run ends here, after help as well as after a wrong option, and is the
    // exit status.
    if (const auto done = Cli::helpOrError(o, kImportUsage, out, err))
        return *done;
    if (o.value(u"--db"_s).isEmpty())
        return Cli::usageError(err, kImportUsage, u"the option '--db FILE' is required"_s);
    if (o.positional.isEmpty())
        return Cli::usageError(err, kImportUsage, u"no report file given"_s);

    std::optional<ReportPeriod> period;
    if (o.has(u"--period"_s)) {
        period = parsePeriod(o.value(u"--period"_s));
        if (!period)
            return Cli::usageError(
                err, kImportUsage,
                u"--period takes two days in order, as 2026-05-01..2026-05-08"_s);
    }

    // Opened only after the checks above, because CreateIfMissing could otherwise leave a new
    // database behind for a mistyped command line.
    auto opened =
        Cli::openDatabase(o.value(u"--db"_s), Cli::OpenMode::CreateIfMissing, o.has(u"--quiet"_s));
    if (!opened) {
        err << opened.error() << '\n';
        return Cli::kRefused;
    }
    const ReportDefaults names{o.value(u"--campaign"_s), o.value(u"--adgroup"_s)};
    // Quiet, the summary lines of the reports go nowhere; problems still reach err.
    QString dropped;
    // The stream keeps a pointer to dropped, so dropped has to be declared first and outlive it.
    QTextStream silent(&dropped);
    const bool quiet = o.has(u"--quiet"_s);
    int status = Cli::kOk;
    for (const QString& path : o.positional) {
        // Taking the maximum needs codes that rise with severity: reports ending in 0, 2 and 1
        // make the command end in 2.
        status = std::max(status, importFile(path, names, *opened.value(), period, quiet,
                                             quiet ? silent : out, err));
        // Keeps the discarded text from piling up over many reports.
        dropped.clear();
    }
    return status;
}

// Constructing this object is what makes the command known to Cli; runImport is local to this file
// and is not called by name anywhere in it.
const Cli::Register reg({"import", "Import report files into a database", &runImport});

} // namespace
