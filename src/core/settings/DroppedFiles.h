#pragma once

#include <QString>
#include <QStringList>

// What a drop of files on the window asks for: the reports to import one after the other, a
// database to open first, and the files refused with their reason.
struct DroppedFiles
{
    QString database;    // the first ".vtr" dropped, empty when none
    QStringList reports; // ".xml" and ".csv" files, in the order dropped
    QStringList refused; // "name: reason" for every other file

    // Sorts paths by their extension, ignoring letter case.
    static DroppedFiles sort(const QStringList& paths);
};
