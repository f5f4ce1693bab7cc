#pragma once

#include <QDialog>

// The About box: name, version, rights and licence, the Qt it runs on and the notices of the
// libraries it uses; closed by OK, Enter or Esc.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
