#pragma once

#include <QString>

// The names a report downloaded from inside one campaign or ad group does not carry: its
// lines are stored under these. Empty when not given.
struct ReportDefaults
{
    QString campaign;
    QString adgroup;
};
