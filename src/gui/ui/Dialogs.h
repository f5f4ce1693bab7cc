#pragma once

#include <QMessageBox>
#include <QString>

// The one seam through which every window shows message boxes and file dialogs, so that a
// test scripts the answer instead of blocking on a modal window.
namespace Dialogs {

enum class Icon
{
    Warning,
    Question,
    Critical,
    Information
};

using Button = QMessageBox::StandardButton;
using Buttons = QMessageBox::StandardButtons;

Button message(QWidget* parent, Icon icon, const QString& title, const QString& text,
               Buttons buttons = QMessageBox::Ok, Button defaultButton = QMessageBox::NoButton);

// Warning icon, OK button; the title is the application's unless given.
void warn(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Ventarel"));

QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter);
// Asks before overwriting; a typed name without extension gets defaultSuffix.
QString saveFileName(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter, const QString& defaultSuffix);

// Test seam: while scripted nothing modal is shown, answers and file names come from the
// queues (an empty answer queue gives the default button, an empty name queue a cancel), and
// every message is recorded.
struct Shown
{
    Icon icon;
    QString title;
    QString text;
    Buttons buttons;
    Button defaultButton;
};

void setScripted(bool on);
bool isScripted();
void setNextAnswer(Button answer);
void setNextFileName(const QString& name);
const QList<Shown>& shown();
void clearShown();

} // namespace Dialogs
