#pragma once

#include <QDialog>

// The About box: name, version and rights, closed by OK, Enter or Esc.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
