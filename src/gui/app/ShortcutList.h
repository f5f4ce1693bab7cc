#pragma once

#include <QList>
#include <QString>

class QWidget;

// One command that a key starts: its name as its menu shows it, without the access key's "&",
// and its keys as the desktop writes them.
struct ShortcutEntry
{
    QString command;
    QString keys;
    friend bool operator==(const ShortcutEntry&, const ShortcutEntry&) = default;
};

// Every action of a window and its children that has a shortcut, read from the actions.
QList<ShortcutEntry> shortcutEntries(const QWidget& window);

// An action's text as a person reads it: "&Import Report" is "Import Report", "About..." is
// "About".
QString readableCommand(const QString& actionText);
