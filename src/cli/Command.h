#pragma once

#include <QStringList>
#include <QTextStream>

#include <vector>

// One subcommand of ventarel-cli. Each lives in its own file and registers itself.
struct CliCommand
{
    const char* name;
    const char* summary;
    // args excludes the program and the command name; the result is the exit status.
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
    // Painting a chart needs a QGuiApplication (on the offscreen platform); others stay on Core.
    bool rendersCharts = false;
};

namespace Cli {

// Exit statuses shared by every command.
inline constexpr int kOk = 0;
inline constexpr int kPartial = 1;    // some lines or items were refused
inline constexpr int kWriteError = 1; // the output could not be written (a full disk, /dev/full)
inline constexpr int kRefused = 2;    // a file was refused whole, or the request was unusable
inline constexpr int kUsage = 64;     // the command line itself is wrong

const std::vector<CliCommand>& commands();

struct Register
{
    explicit Register(const CliCommand& command);
};

} // namespace Cli
