/*
 * Reads and writes single values in the user's native settings store, which is opened anew for
 * each call.
 */
#include "core/settings/Settings.h"

#include <QSettings>

namespace {

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morrowell"),
                     QStringLiteral("Ventarel"));
}

} // namespace

namespace Settings {

void queryValue(const QString& valueName, QString& var)
{
    QSettings s = store();
    // Returning here leaves var alone, so a caller can put its default there first.
    if (s.status() != QSettings::NoError || !s.contains(valueName))
        return;
    const QVariant v = s.value(valueName);
    if (v.canConvert<QString>())
        var = v.toString();
}

void setKeyValue(const QString& valueName, const QVariant& value, int type)
{
    QSettings s = store();
    // Any other type writes nothing; under kNumber a value that is no number is stored as 0.
    if (type == kText)
        s.setValue(valueName, value.toString());
    else if (type == kNumber)
        s.setValue(valueName, value.toInt());
    s.sync();
}

QString text(const QString& valueName)
{
    QString v;
    queryValue(valueName, v);
    return v;
}

} // namespace Settings
