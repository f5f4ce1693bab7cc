/*
 * Supplies a test suite's main function and the temporary home folder it runs in. The macro
 * creates the folder, then the application, then the test object, and returns the result of
 * QTest::qExec as the exit code.
 */
#pragma once

#include "support/TestFont.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <type_traits>

// Every suite runs with a home, settings and data folder of its own, so suites never touch
// the user's files and can run in parallel.
class TestHome
{
public:
    // The XDG variables are set as well as HOME because a value inherited from the user's session
    // would take precedence over the new home. Programs started by a test inherit them too.
    TestHome()
    {
        const QByteArray home = m_dir.path().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
    }
    QString path() const { return m_dir.path(); }

private:
    // Removes the folder and its contents when the TestHome is destroyed.
    QTemporaryDir m_dir;
};

// home has to stay the first local: the environment is then set before the application object
// exists, and the folder outlives it. An application class not derived from QGuiApplication skips
// the font setup, which needs one.
#define VENTAREL_TEST_MAIN(TestClass, AppClass)                                                    \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestHome home;                                                                             \
        AppClass app(argc, argv);                                                                  \
        QLocale::setDefault(QLocale::c()); /* no verdict follows the machine's language */         \
        AppClass::setOrganizationName(QStringLiteral("Morrowell"));                                \
        AppClass::setApplicationName(QStringLiteral("Ventarel"));                                  \
        if constexpr (std::is_base_of_v<QGuiApplication, AppClass>)                                \
            useTestFont();                                                                         \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
