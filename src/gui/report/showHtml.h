#pragma once

#include <QString>

class QWidget;

// Opens a written report in the desktop's browser, telling the user when it cannot.
void openReportInBrowser(QWidget* parent, const QString& file);
