#include "app/MainWindow.h"

#include <QApplication>

#include <csignal>

// The start procedure: the main window is the whole program; closing it ends the run.
static int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morrowell"));
    QApplication::setApplicationName(QStringLiteral("Ventarel"));
    QApplication::setApplicationVersion(QStringLiteral(VENTAREL_VERSION));
    MainWindow window;
    window.show();
    return app.exec();
}

int main(int argc, char** argv)
{
    // A write past the file size limit then fails with EFBIG and is reported, not fatal.
    std::signal(SIGXFSZ, SIG_IGN);
    return Main(argc, argv);
}
