#include "cli/Command.h"
#include "core/import/ReportSpool.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace Cli {

static std::vector<CliCommand>& registry()
{
    static std::vector<CliCommand> all;
    return all;
}

const std::vector<CliCommand>& commands()
{
    return registry();
}

Register::Register(const CliCommand& command)
{
    registry().push_back(command);
}

} // namespace Cli

// The status of a run once its output is out: a write that failed (a full disk, a closed
// terminal) makes it a failure, told on standard error, whatever the command had done.
static int finishOutput(QTextStream& out, QTextStream& err, int status)
{
    out.flush();
    errno = 0;
    const bool streamFailed = out.status() == QTextStream::WriteFailed;
    const bool fileFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!streamFailed && !fileFailed)
        return status;
    const QString reason = errno != 0     ? QString::fromLocal8Bit(std::strerror(errno))
                           : out.device() ? out.device()->errorString()
                                          : QString();
    err << "ventarel-cli: write error: "
        << (reason.isEmpty() ? u"the output was not written"_s : reason) << '\n';
    err.flush();
    return Cli::kWriteError;
}

static void printUsage(QTextStream& s)
{
    s << "Usage: ventarel-cli COMMAND [OPTIONS]\n\n"
         "Imports keyword performance reports into a Ventarel database and prints its\n"
         "statistics, without windows.\n\nCommands:\n";
    for (const CliCommand& c : Cli::commands())
        s << "  " << QString::fromLatin1(c.name).leftJustified(10) << c.summary << '\n';
    s << "\nRun 'ventarel-cli COMMAND --help' for the options of a command.\n"
         "Exit status: 0 done, 1 partly done or the output could not be written, 2 refused,\n"
         "64 a wrong command line; each command's help says what they mean for it.\n";
}

// The command named by argv[1], looked up before any application object exists.
static const CliCommand* commandOf(int argc, char** argv)
{
    if (argc < 2)
        return nullptr;
    for (const CliCommand& c : Cli::commands()) {
        if (std::strcmp(argv[1], c.name) == 0)
            return &c;
    }
    return nullptr;
}

// Qt Gui only for a command that paints a chart, and then without a display.
static std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    const CliCommand* command = commandOf(argc, argv);
    if (!command || !command->rendersCharts)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Under cron there is no runtime folder; a private one keeps Qt from warning on every run.
    static QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    return std::make_unique<QGuiApplication>(argc, argv);
}

static int runCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() < 2) {
        printUsage(err);
        return Cli::kUsage;
    }
    const QString name = args.at(1);
    if (name == u"--help"_s || name == u"-h"_s || name == u"help"_s) {
        printUsage(out);
        return Cli::kOk;
    }
    if (name == u"--version"_s) {
        out << "ventarel-cli " << QCoreApplication::applicationVersion() << '\n';
        return Cli::kOk;
    }
    for (const CliCommand& c : Cli::commands()) {
        if (name == QLatin1StringView(c.name))
            return c.run(args.mid(2), out, err);
    }
    err << "ventarel-cli: unknown command '" << name << "'\n\n";
    printUsage(err);
    return Cli::kUsage;
}

int main(int argc, char** argv)
{
    // A write past the file size limit then fails with EFBIG and is reported, not fatal.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl+C while a piped report is read leaves no copy of it behind.
    ReportSpool::removeCopiesOnInterrupt();
    const auto app = makeApplication(argc, argv);
    QCoreApplication::setOrganizationName(u"Morrowell"_s);
    QCoreApplication::setApplicationName(u"Ventarel"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(VENTAREL_VERSION));
    // Its outputs are read by scripts: the same English dates and names whatever the user's locale.
    QLocale::setDefault(QLocale::c());
    QTextStream out(stdout);
    QTextStream err(stderr);

    return finishOutput(out, err, runCommand(QCoreApplication::arguments(), out, err));
}
