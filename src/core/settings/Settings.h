#pragma once

#include <QString>
#include <QVariant>

// Text settings of the user, kept by QSettings under Morrowell/Ventarel. A value that is
// missing or cannot be read leaves the caller's variable as it was.
namespace Settings {

inline constexpr int kText = 1;
inline constexpr int kNumber = 4;

void queryValue(const QString& valueName, QString& var);
// Writes one value; a store that cannot be written is silently left as it was.
void setKeyValue(const QString& valueName, const QVariant& value, int type = kText);

// Convenience for readers: the stored text, or the empty text.
QString text(const QString& valueName);

} // namespace Settings
