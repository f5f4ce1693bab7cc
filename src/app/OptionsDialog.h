#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// The three colour-coding switches: grid, export and print. Export and print can be on only
// while the grid's is on. The flags are the caller's; OK stores the boxes and sets them.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    frmOptions(bool& colorGrid, bool& colorExport, bool& colorPrint, QWidget* parent = nullptr);

    QCheckBox* chkCG = nullptr;
    QCheckBox* chkCE = nullptr;
    QCheckBox* chkCP = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* comCancel = nullptr;

    // Only the exact text "1" means on.
    static bool isOn(const QString& stored) { return stored == QLatin1StringView("1"); }

private:
    void Form_Load();
    void chkCG_Click();
    void cmdOk_Click();

    bool& m_colorGrid;
    bool& m_colorExport;
    bool& m_colorPrint;
};
