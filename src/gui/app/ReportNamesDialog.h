#pragma once

#include "core/import/ReportDefaults.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QDialogButtonBox;

// Asks which campaign (and ad group) the keywords of a report without those columns belong
// to: the database's names to choose from, or a new name typed in.
class ReportNamesDialog : public QDialog
{
    Q_OBJECT
public:
    // adgroupsOf lists the ad groups of a campaign; suggested fills the boxes at first.
    ReportNamesDialog(const QString& fileName, bool askCampaign, bool askAdgroup,
                      const QStringList& campaigns,
                      std::function<QStringList(const QString&)> adgroupsOf,
                      const ReportDefaults& suggested, QWidget* parent = nullptr);

    // The names chosen; empty for a column the report has.
    ReportDefaults names() const;

private:
    void listAdgroups();
    void updateOk();

    std::function<QStringList(const QString&)> m_adgroupsOf;
    QComboBox* m_campaignCombo = nullptr;
    QComboBox* m_adgroupCombo = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
