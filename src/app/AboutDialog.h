#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: name, version and rights, closed by OK, Enter or Esc.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblName = nullptr;
    QLabel* lblCP = nullptr;
    QLabel* lblRights = nullptr;
    QPushButton* cmdOK = nullptr;
};
