#pragma once

#include <QString>
#include <QStringList>

// The window program's command line: ventarel [--help | --version] [FILE].
struct StartupRequest
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Fail // a wrong command line; text says why
    };
    Action action = Action::Run;
    QString text; // the help, the version line or the error
    QString file; // absolute path of FILE; empty when none was given
};

// arguments includes the program name, as QCoreApplication::arguments() gives it.
StartupRequest parseCommandLine(const QStringList& arguments);

// What a file given on the command line is: a database opens, anything else is a report.
enum class StartupFileKind
{
    Missing,
    NotAFile,
    Database,
    Report
};

// A .vtr name or an SQLite header makes a database; Open still checks it is a Ventarel file.
StartupFileKind startupFileKind(const QString& path);
