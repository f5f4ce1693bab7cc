/*
 * Rebuilds the database's sums on a worker thread while a modal dialog shows the steps. The worker
 * reports by events queued to the dialog, and its result is read only after the join.
 */
#include "import/SumsBuildProgress.h"

#include "db/DatabaseFile.h"
#include "db/Rollups.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QProgressDialog>

#include <thread>

using namespace Qt::StringLiterals;

Status buildSumsWithProgress(QWidget* parent, SQLite::Database& db)
{
    if (Rollups::current(db))
        return Status::success();
    const std::string file = db.getFilename();
    // A database without a file cannot be opened by a second connection, so it is rebuilt here
    // without a dialog.
    if (file.empty())
        return Rollups::rebuild(db);
    QProgressDialog dialog(u"Please wait while the sums of the database are built..."_s, QString(),
                           0, 1, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    Status result;
    std::thread worker([&] {
        try {
            SQLite::Database own(file, SQLite::OPEN_READWRITE, kBusyTimeoutMs);
            result = Rollups::rebuild(own, [&dialog](int step, int steps) {
                // Widgets may be touched only on their own thread, hence the queued call.
                QMetaObject::invokeMethod(
                    &dialog,
                    [&dialog, step, steps] {
                        dialog.setMaximum(steps);
                        // Shows finished steps: during step 3 of 8 the bar stands at 2.
                        dialog.setValue(step - 1);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const SQLite::Exception& e) {
            result = Status::failure(u"The sums of the database could not be built. "_s +
                                     engineErrorText(e));
        }
        // Posted after a failure too, or exec() might not return.
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.done(0); }, Qt::QueuedConnection);
    });
    dialog.exec();
    // The worker refers to dialog and result, so it must end before either goes away.
    worker.join();
    return result;
}
