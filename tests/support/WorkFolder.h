#pragma once

#include <QDir>
#include <QString>
#include <QTest>

// An empty folder of the running test function and data row, under the test's home folder;
// empty when it cannot be made.
inline QString freshWorkFolder()
{
    const QString dir = qEnvironmentVariable("HOME") + QStringLiteral("/work-") +
                        QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
                        QString::number(qHash(QString::fromLatin1(QTest::currentDataTag())));
    QDir(dir).removeRecursively();
    return QDir().mkpath(dir) ? dir : QString();
}
