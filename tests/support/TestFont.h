#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

// Text is measured in the font shipped with the tests, never in whatever the machine maps the
// report's families to, so a layout or print verdict is the same on every machine.
inline void useTestFont()
{
    QString family;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(VENTAREL_FIXTURES "/fonts/") + QLatin1StringView(file));
        if (id < 0)
            qFatal("The tests' font %s could not be loaded", file);
        family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    // The report's families; a machine without them would otherwise pick its own look-alike.
    for (const char* name : {"Arial", "Helvetica", "sans-serif"}) {
        const QString requested = QLatin1StringView(name);
        QFont::insertSubstitution(requested, family);
        const QString shown = QFontInfo(QFont(requested)).family();
        // CTest shows the suites no font but the tests' own; run by hand, one may be installed.
        if (shown != family)
            qWarning("The installed font %s stands for %s instead of the tests' font: run the "
                     "suite through ctest for its verdict",
                     qPrintable(shown), name);
    }
    QFont font = QGuiApplication::font();
    font.setFamilies({family});
    QGuiApplication::setFont(font);
}
