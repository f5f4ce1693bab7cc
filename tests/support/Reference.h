/*
 * Compares whole byte arrays first and splits them into lines only after a mismatch, to show where
 * they part.
 */
#pragma once

#include <QFile>
#include <QStringList>
#include <QtTest>

// Compares produced bytes with a reference file under tests/fixtures. With
// VENTAREL_UPDATE_REFERENCES=1 in the environment the reference is rewritten instead; a
// mismatch prints the differing lines.
inline bool matchesReference(const QByteArray& actual, const QString& referencePath)
{
    // Any value other than 1, or none, means a normal comparison. In rewrite mode the test passes
    // without comparing anything.
    if (qEnvironmentVariableIntValue("VENTAREL_UPDATE_REFERENCES") == 1) {
        QFile out(referencePath);
        if (!out.open(QIODevice::WriteOnly) || out.write(actual) != actual.size()) {
            qWarning("could not rewrite %s", qPrintable(referencePath));
            return false;
        }
        qInfo("rewrote %s", qPrintable(referencePath));
        return true;
    }
    QFile in(referencePath);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("missing reference %s (run with VENTAREL_UPDATE_REFERENCES=1 to write it)",
                 qPrintable(referencePath));
        return false;
    }
    const QByteArray expected = in.readAll();
    if (expected == actual)
        return true;
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    int shown = 0;
    for (qsizetype i = 0; i < qMax(e.size(), a.size()) && shown < 8; ++i) {
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<none>");
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<none>");
        if (el == al)
            continue;
        qWarning("line %lld\n- %s\n+ %s", qlonglong(i + 1), el.constData(), al.constData());
        ++shown;
    }
    qWarning("%s differs (VENTAREL_UPDATE_REFERENCES=1 rewrites it on purpose)",
             qPrintable(referencePath));
    return false;
}
