/*
 * Runs an external program to its end and hands a test its exit code and decoded output in one
 * value.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A finished program's exit code and output; exitCode stays -1 when it did not finish.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline ProgramRun runProgram(const QString& program, const QStringList& args,
                             const QProcessEnvironment& env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    ProgramRun r;
    // A failed start, a run over 240 seconds and a crash all end here, leaving exitCode at -1 and
    // the reason in err.
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit) {
        r.err = program + QStringLiteral(" did not finish: ") + p.errorString();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
