/*
 * Shows message boxes and file dialogs or, while scripted, answers from queues without opening a
 * window. One Script object holds the switch, the queued answers and names, and the messages
 * recorded. Scripting has to be switched on before anything is queued, because the switch empties
 * the queues.
 */
#include "gui/ui/Dialogs.h"

#include <QFileDialog>
#include <QQueue>

namespace Dialogs {

namespace {

struct Script
{
    bool on = false;
    QQueue<Button> answers;
    QQueue<QString> fileNames;
    QList<Shown> shown;
};

Script& script()
{
    // Built at the first call and kept until the program ends, so the functions here share one
    // state whatever the order in which other static objects are built.
    static Script s;
    return s;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString scriptedFileName()
{
    return script().fileNames.isEmpty() ? QString() : script().fileNames.dequeue();
}

} // namespace

Button message(QWidget* parent, Icon icon, const QString& title, const QString& text,
               Buttons buttons, Button defaultButton)
{
    if (script().on) {
        script().shown.append({icon, title, text, buttons, defaultButton});
        // A queued answer is returned as it is, without comparing it with the buttons the message
        // offered.
        if (!script().answers.isEmpty())
            return script().answers.dequeue();
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    }
    QMessageBox box(toQt(icon), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<Button>(box.exec());
}

void warn(QWidget* parent, const QString& text, const QString& title)
{
    message(parent, Icon::Warning, title, text);
}

QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter)
{
    if (script().on)
        return scriptedFileName();
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter, const QString& defaultSuffix)
{
    if (script().on)
        return scriptedFileName();
    // A dialog object is used because QFileDialog's static save call takes no default suffix.
    QFileDialog dlg(parent, title, dir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(defaultSuffix);
    // A cancel gives an empty name, as it does in openFileName(), so callers test for that.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void setScripted(bool on)
{
    // Switching on and switching off both start from an empty script, so answers left over from
    // one test do not reach the next.
    script() = Script{};
    script().on = on;
}

bool isScripted()
{
    return script().on;
}

void setNextAnswer(Button answer)
{
    script().answers.enqueue(answer);
}

void setNextFileName(const QString& name)
{
    script().fileNames.enqueue(name);
}

// This is the live list, not a copy: the next scripted message adds to it, and clearShown() or
// setScripted() empties it.
const QList<Shown>& shown()
{
    return script().shown;
}

void clearShown()
{
    script().shown.clear();
}

} // namespace Dialogs
