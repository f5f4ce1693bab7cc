/*
 * Builds a question with a box for each name the report lacks, and allows OK only once those boxes
 * are filled. A box that is not asked for stays a null pointer, and the methods test for that. A
 * change of campaign lists its ad groups anew through m_adgroupsOf, and a change in either box
 * runs updateOk. The caller reads the answer with names.
 */
#include "gui/app/ReportNamesDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The combo is made without a parent; the dialog takes it over once the form is part of its
// layout.
QComboBox* nameCombo(const QString& objectName, const QStringList& names, const QString& text)
{
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setEditable(true);
    // A typed name stays in the edit field and is not added to the list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(names);
    // Set after the items, because adding the first item to an empty combo selects it.
    combo->setCurrentText(text);
    combo->setMinimumContentsLength(24);
    return combo;
}

} // namespace

ReportNamesDialog::ReportNamesDialog(const QString& fileName, bool askCampaign, bool askAdgroup,
                                     const QStringList& campaigns,
                                     std::function<QStringList(const QString&)> adgroupsOf,
                                     const ReportDefaults& suggested, QWidget* parent)
    : QDialog(parent), m_adgroupsOf(std::move(adgroupsOf))
{
    setWindowTitle(u"Ventarel"_s);
    const QString columns = askCampaign && askAdgroup ? tr("Campaign and Ad group columns")
                            : askCampaign             ? tr("Campaign column")
                                                      : tr("Ad group column");
    // When both names are asked for, the text says "inside one ad group" and then "Which campaign
    // and ad group"; with only the campaign missing, both places say "campaign".
    const QString inside = askAdgroup ? tr("ad group") : tr("campaign");
    const QString which = askCampaign && askAdgroup ? tr("campaign and ad group") : inside;
    auto* question = new QLabel(tr("The report \"%1\" has no %2: it was downloaded from inside one "
                                   "%3. Which %4 do its keywords belong to?")
                                    .arg(fileName, columns, inside, which));
    question->setObjectName(u"questionLabel"_s);
    question->setWordWrap(true);
    auto* form = new QFormLayout;
    if (askCampaign) {
        m_campaignCombo = nameCombo(u"campaignCombo"_s, campaigns, suggested.campaign);
        form->addRow(tr("&Campaign:"), m_campaignCombo);
    }
    if (askAdgroup) {
        m_adgroupCombo = nameCombo(u"adgroupCombo"_s, {}, suggested.adgroup);
        form->addRow(tr("&Ad group:"), m_adgroupCombo);
        // The campaign box must already exist and hold its suggested name, as the list is made for
        // that campaign.
        listAdgroups();
        m_adgroupCombo->setCurrentText(suggested.adgroup);
    }
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->setObjectName(u"buttons"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the boxes are filled and m_buttons exists, because updateOk uses the
    // buttons without a test.
    if (m_campaignCombo)
        connect(m_campaignCombo, &QComboBox::currentTextChanged, this, [this] {
            listAdgroups();
            // Needed here as well: without an ad group box, or when its text stays the same, no
            // other signal would update the button.
            updateOk();
        });
    if (m_adgroupCombo)
        connect(m_adgroupCombo, &QComboBox::currentTextChanged, this, &ReportNamesDialog::updateOk);
    // Sets the button for the suggested names, so OK starts disabled if one of them is empty.
    updateOk();
}

// Names are trimmed here, so the ad group lookup, the OK test and the caller work with the same
// text.
ReportDefaults ReportNamesDialog::names() const
{
    return {m_campaignCombo ? m_campaignCombo->currentText().trimmed() : QString(),
            m_adgroupCombo ? m_adgroupCombo->currentText().trimmed() : QString()};
}

void ReportNamesDialog::listAdgroups()
{
    if (!m_adgroupCombo)
        return;
    // The ad groups of the campaign chosen; the text typed so far stays.
    const QString typed = m_adgroupCombo->currentText();
    // Clearing also empties the edit field, which is why the typed text was saved first and is put
    // back at the end.
    m_adgroupCombo->clear();
    // Without a campaign box the lookup gets an empty name, since the report brings its own
    // campaigns.
    m_adgroupCombo->addItems(m_adgroupsOf(m_campaignCombo ? names().campaign : QString()));
    m_adgroupCombo->setCurrentText(typed);
}

// A box that was not asked for counts as filled. Spaces alone do not count: "  " is trimmed to
// nothing and keeps OK disabled.
void ReportNamesDialog::updateOk()
{
    const ReportDefaults n = names();
    const bool complete =
        (!m_campaignCombo || !n.campaign.isEmpty()) && (!m_adgroupCombo || !n.adgroup.isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}
