/*
 * Decides whether the open database may be written to and holds the window to that answer.
 * chooseAccess settles it at once where it can, and returns true where the file must first be
 * checked for damage; checkForDamage then runs that check and settles the rest. Both end in
 * setWritable, which stores the answer with its reason, and mayWrite answers from what is stored
 * there.
 */
#include "core/db/CleanClose.h"
#include "gui/app/MainWindow.h"
#include "gui/import/ImportProgressDialog.h"
#include "gui/ui/Dialogs.h"

#include <SQLiteCpp/Database.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The check runs on the progress window's worker, with a connection of its own.
Status checkUnderProgress(QWidget* parent, const QString& path)
{
    ImportProgressDialog dialog(parent);
    dialog.setObjectName(u"checkProgressDialog"_s);
    dialog.setLabelText(QCoreApplication::translate(
        "MainWindow", "Please wait while the database is checked for damage..."));
    dialog.setRange(0, 0); // the check tells no steps: a busy bar
    Status result;
    // The job writes result by reference from the worker, so it must have ended before exec
    // returns and result is read.
    dialog.setJob([&](const std::function<void(int64_t)>&) {
        result = checkForWriting(path, "It is shown read-only: nothing can be imported into it.");
    });
    dialog.exec();
    return result;
}

} // namespace

bool MainWindow::chooseAccess()
{
    const QString path = fileOf(*m_database);
    // A database without a file has nothing on disk to check, so it is writable at once.
    if (path.isEmpty() || CleanClose::matches(path)) {
        setWritable(true);
        return false;
    }
    if (::isReadOnly(*m_database)) {
        setWritable(false, tr("%1 is read-only: it can be browsed, but nothing can be imported "
                              "into it or erased.")
                               .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Another program, a crash or a copy may have left it damaged: it is read whole first.
    setWritable(false, tr("%1 is being checked for damage.").arg(QDir::toNativeSeparators(path)));
    // True leaves the window read-only until checkForDamage has run.
    return true;
}

void MainWindow::checkForDamage()
{
    const QString path = fileOf(*m_database);
    if (Status s = checkUnderProgress(this, path); !s) {
        setWritable(false, s.error);
        Dialogs::warn(this, s.error);
        return;
    }
    setWritable(true);
}

// The flag is set before updateTitle, which reads it for the read-only mark. The reason is kept
// because mayWrite and importQuietly give it later.
void MainWindow::setWritable(bool writable, const QString& whyNot)
{
    m_writable = writable;
    m_readOnlyReason = whyNot;
    m_importAction->setEnabled(writable);
    m_cleanAction->setEnabled(writable);
    updateTitle();
}

bool MainWindow::mayWrite()
{
    if (m_writable)
        return true;
    Dialogs::warn(this, m_readOnlyReason);
    return false;
}
