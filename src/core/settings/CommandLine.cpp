#include "core/settings/CommandLine.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

StartupRequest parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // -platform and Qt's other one-dash options stay whole words, never a cluster of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        u"Browses the statistics of keyword performance reports by campaign, ad group,\n"
        "network, keyword and match type."_s);
    // Our own help option: Qt's adds --help-all, which only a full application object answers.
    const QCommandLineOption help({u"h"_s, u"help"_s, u"?"_s}, u"Displays this help."_s);
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        u"FILE"_s,
        u"A Ventarel database (.vtr) to open, or a report file to import into the "
        "database opened at start."_s,
        u"[FILE]"_s);

    StartupRequest r;
    const bool parsed = parser.parse(arguments);
    // --help and --version win over the rest of the line, as they do in most programs.
    if (parser.isSet(help)) {
        r.action = StartupRequest::Action::ShowHelp;
        // The usage line names the program itself: Qt's names the whole path, or a placeholder
        // before the application object exists.
        const QString program =
            arguments.isEmpty() ? u"ventarel"_s : QFileInfo(arguments.first()).fileName();
        r.text =
            u"Usage: %1 [options] [FILE]\n"_s.arg(program) + parser.helpText().section(u'\n', 1);
        return r;
    }
    if (parser.isSet(version)) {
        r.action = StartupRequest::Action::ShowVersion;
        r.text = QStringLiteral("Ventarel " VENTAREL_VERSION "\n");
        return r;
    }
    if (!parsed) {
        r.action = StartupRequest::Action::Fail;
        r.text = parser.errorText();
        return r;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        r.action = StartupRequest::Action::Fail;
        r.text = u"Give one file at most, not %1."_s.arg(files.size());
        return r;
    }
    // Absolute, so that the database remembered for the next start is found from anywhere.
    if (!files.isEmpty() && !files.first().isEmpty())
        r.file = QFileInfo(files.first()).absoluteFilePath();
    return r;
}

StartupFileKind startupFileKind(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return StartupFileKind::Missing;
    if (!info.isFile())
        return StartupFileKind::NotAFile;
    if (info.suffix().compare(u"vtr"_s, Qt::CaseInsensitive) == 0)
        return StartupFileKind::Database;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16))
        return StartupFileKind::Database;
    return StartupFileKind::Report;
}
