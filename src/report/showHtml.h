#pragma once

#include <QString>

class QWidget;

// Opens a written report in the desktop's browser, telling the user when it cannot.
void showHtml(QWidget* parent, const QString& FileName);
