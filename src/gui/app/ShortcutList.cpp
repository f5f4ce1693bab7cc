/*
 * Builds a list of a window's commands and their keys by walking the QAction objects below it,
 * cleaning each action's text with readableCommand.
 */
#include "gui/app/ShortcutList.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

using namespace Qt::StringLiterals;

QString readableCommand(const QString& actionText)
{
    QString text;
    for (qsizetype i = 0; i < actionText.size(); ++i) {
        // "&&" stands for one "&"; a single "&" only marks the access key.
        if (actionText[i] == u'&' && i + 1 < actionText.size())
            ++i;
        // "A&&B" gives "A&B"; a lone "&" at the very end has nothing to mark and is kept.
        text += actionText[i];
    }
    if (text.endsWith(u"..."_s))
        text.chop(3);
    return text.trimmed();
}

QList<ShortcutEntry> shortcutEntries(const QWidget& window)
{
    QList<ShortcutEntry> entries;
    for (const QAction* action : window.findChildren<QAction*>()) {
        QStringList keys;
        for (const QKeySequence& keySequence : action->shortcuts())
            keys << keySequence.toString(QKeySequence::NativeText);
        if (keys.isEmpty())
            continue;
        const ShortcutEntry entry{readableCommand(action->text()), keys.join(u", "_s)};
        // Two actions with the same text and the same keys make one entry.
        if (!entries.contains(entry))
            entries << entry;
    }
    return entries;
}
