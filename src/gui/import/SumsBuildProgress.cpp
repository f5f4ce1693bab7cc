/*
 * Rebuilds a database's sums when they are not current, with the work on a worker thread and the
 * caller held in the dialog's exec(). The job opens its own connection to the same file and leaves
 * its outcome in a local Status, read after exec() returns.
 */
#include "gui/import/SumsBuildProgress.h"

#include "core/db/CleanClose.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "gui/import/ImportProgressDialog.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

Status buildSumsWithProgress(QWidget* parent, SQLite::Database& db)
{
    if (Rollups::current(db))
        return Status::success();
    const QString file = fileOf(db);
    // Without a file name no second connection can be opened, so the caller's own is used, without
    // a window.
    if (file.isEmpty())
        return Rollups::rebuild(db);
    CleanClose::WriteScope writing(file);
    // The import's window: its worker reports through signals and it cannot be closed early.
    ImportProgressDialog dialog(parent);
    dialog.setObjectName(u"sumsProgressDialog"_s);
    dialog.setLabelText(QCoreApplication::translate(
        "SumsBuildProgress", "Please wait while the sums of the database are built..."));
    dialog.setRange(0, Rollups::rebuildSteps());
    Status result;
    dialog.setJob([&file, &result](const std::function<void(int64_t)>& advanceTo) {
        try {
            SQLite::Database own(QFile::encodeName(file).toStdString(), SQLite::OPEN_READWRITE,
                                 kBusyTimeoutMs);
            // The count passed on is the steps before this one: step 1 leaves the bar at 0.
            result = Rollups::rebuild(own, [&advanceTo](int step, int) { advanceTo(step - 1); });
        } catch (const SQLite::Exception& e) {
            result = Status::failure(
                QCoreApplication::translate("SumsBuildProgress",
                                            "The sums of the database could not be built. ") +
                engineErrorText(e));
        }
    });
    dialog.exec();
    if (!result)
        writing.failed();
    return result;
}
