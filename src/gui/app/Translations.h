#pragma once

#include <QLocale>

class QCoreApplication;

namespace Translations {

// Installs the window's texts and Qt's own dialogs in the language of `locale`, where a
// translation exists; English stays otherwise. Returns whether ours was found.
bool install(QCoreApplication& app, const QLocale& locale);

} // namespace Translations
