#pragma once

#include "core/import/ReportPeriod.h"

#include <QDialog>

class DateEdit;
class QLabel;
class QPushButton;

// Asks which days an "All time" download covers, as such a report names no dates.
class ReportPeriodDialog : public QDialog
{
    Q_OBJECT
public:
    ReportPeriodDialog(const QString& fileName, const ReportPeriod& proposed,
                       QWidget* parent = nullptr);

    ReportPeriod period() const;

private:
    void keepInOrder();

    DateEdit* m_firstEdit = nullptr;
    DateEdit* m_lastEdit = nullptr;
    QLabel* m_orderNote = nullptr;
    QPushButton* m_okButton = nullptr;
};
