#include "core/settings/CommandLine.h"
#include "gui/app/AppIcon.h"
#include "gui/app/MainWindow.h"
#include "gui/app/StartupFile.h"
#include "gui/app/Translations.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

static QStringList rawArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The start procedure: the main window is the whole program; closing it ends the run.
static int Main(int argc, char** argv)
{
    QApplication::setOrganizationName(u"Morrowell"_s);
    QApplication::setApplicationName(u"Ventarel"_s);
    QApplication::setApplicationVersion(QStringLiteral(VENTAREL_VERSION));

    // Help and version are answered before the window system is reached, so they work without
    // a display too.
    const StartupRequest early = parseCommandLine(rawArguments(argc, argv));
    if (early.action == StartupRequest::Action::ShowHelp ||
        early.action == StartupRequest::Action::ShowVersion) {
        std::fputs(early.text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    Translations::install(app, QLocale());
    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    // Qt's own options (-platform, -style ...) are gone from the arguments now.
    const StartupRequest request = parseCommandLine(QApplication::arguments());
    if (request.action == StartupRequest::Action::Fail) {
        std::fprintf(stderr, "ventarel: %s\nRun 'ventarel --help' for the options.\n",
                     request.text.toLocal8Bit().constData());
        return 64;
    }

    const bool database =
        !request.file.isEmpty() && startupFileKind(request.file) == StartupFileKind::Database;
    MainWindow window(database ? request.file : QString());
    window.show();
    if (!request.file.isEmpty() && !database) {
        QTimer::singleShot(0, &window,
                           [&window, file = request.file] { openStartupFile(window, file); });
    }
    return app.exec();
}

int main(int argc, char** argv)
{
    // A write past the file size limit then fails with EFBIG and is reported, not fatal.
    std::signal(SIGXFSZ, SIG_IGN);
    return Main(argc, argv);
}
