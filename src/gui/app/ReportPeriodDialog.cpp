/*
 * Lets the user enter a first and a last day in two date fields that start from a proposed period.
 * Each change of either date runs keepInOrder, which allows OK only while the days are in order.
 * The caller reads the result through period().
 */
#include "gui/app/ReportPeriodDialog.h"

#include "gui/ui/DateEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReportPeriodDialog::ReportPeriodDialog(const QString& fileName, const ReportPeriod& proposed,
                                       QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Period of the report"));
    auto* text = new QLabel(tr("The report \"%1\" covers \"All time\" and has no Day column, so it "
                               "names no dates. Which days does it cover?")
                                .arg(fileName));
    text->setWordWrap(true);
    m_firstEdit = new DateEdit;
    m_firstEdit->setObjectName(u"periodFirstEdit"_s);
    m_lastEdit = new DateEdit;
    m_lastEdit->setObjectName(u"periodLastEdit"_s);
    for (DateEdit* d : {m_firstEdit, m_lastEdit})
        d->setCalendarPopup(true);
    m_firstEdit->setDate(proposed.first);
    m_lastEdit->setDate(proposed.last);
    // Hidden until keepInOrder finds the two days reversed.
    m_orderNote = new QLabel(tr("The first day comes before the last."));
    m_orderNote->hide();

    auto* form = new QFormLayout;
    form->addRow(tr("&First day:"), m_firstEdit);
    form->addRow(tr("&Last day:"), m_lastEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the proposed dates are set: keepInOrder uses m_okButton, which is
    // assigned below, so a signal before that would reach a null pointer.
    connect(m_firstEdit, &QDateEdit::dateChanged, this, &ReportPeriodDialog::keepInOrder);
    connect(m_lastEdit, &QDateEdit::dateChanged, this, &ReportPeriodDialog::keepInOrder);
    m_okButton = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(m_orderNote);
    layout->addWidget(buttons);
}

ReportPeriod ReportPeriodDialog::period() const
{
    return {m_firstEdit->date(), m_lastEdit->date()};
}

void ReportPeriodDialog::keepInOrder()
{
    // Equal days pass, so a one-day report is possible: 3 May to 3 May keeps OK enabled, while 4
    // May to 3 May shows the note and disables it.
    const bool inOrder = m_firstEdit->date() <= m_lastEdit->date();
    m_orderNote->setVisible(!inOrder);
    m_okButton->setEnabled(inOrder);
}
