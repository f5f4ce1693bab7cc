#pragma once

#include <QAction>
#include <QObject>
#include <QtGlobal>

// A named child of a window (a control, an action), found the way a user's script would.
// A missing one ends the suite at once, naming it, rather than failing later on a null.
template <typename T> T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1StringView(name));
    if (!found)
        qFatal("%s has no child named %s", parent.metaObject()->className(), name);
    return found;
}

// Runs a window's command as the menu or the tool bar does.
inline void trigger(const QObject& window, const char* actionName)
{
    child<QAction>(window, actionName)->trigger();
}
