/*
 * Shows the stored colour switches as three boxes and writes them back on OK. load fills the boxes
 * from the preferences, gridColorToggled makes the export and print boxes follow a click on the
 * grid's box, and store saves all three. Nothing reaches the preferences before OK, so Cancel
 * simply drops the changes.
 */
#include "gui/app/OptionsDialog.h"

#include "core/settings/Preferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OptionsDialog::OptionsDialog(Preferences& preferences, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_preferences(preferences)
{
    setObjectName(u"optionsDialog"_s);
    setWindowTitle(tr("Edit Options"));

    m_gridColorBox = new QCheckBox(tr("Enable color coding in grid"), this);
    m_gridColorBox->setObjectName(u"gridColorBox"_s);
    m_exportColorBox = new QCheckBox(tr("Enable color coding in export"), this);
    m_exportColorBox->setObjectName(u"exportColorBox"_s);
    m_printColorBox = new QCheckBox(tr("Enable color coding in print"), this);
    m_printColorBox->setObjectName(u"printColorBox"_s);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(tr("&OK"));
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(tr("&Cancel"));
    cancel->setObjectName(u"cancelButton"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_gridColorBox);
    layout->addWidget(m_exportColorBox);
    layout->addWidget(m_printColorBox);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The layout holds the dialog at its size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // clicked is not emitted by setChecked, unlike toggled. load can therefore set the grid's box
    // without gridColorToggled running and replacing the stored print and export choices.
    connect(m_gridColorBox, &QCheckBox::clicked, this, &OptionsDialog::gridColorToggled);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    load();
}

void OptionsDialog::load()
{
    m_preferences.reload();
    const bool grid = m_preferences.colorGrid();
    m_gridColorBox->setChecked(grid);
    // Export and print show as off without the grid's switch, whatever is stored for them.
    m_exportColorBox->setChecked(grid && m_preferences.colorExport());
    m_printColorBox->setChecked(grid && m_preferences.colorPrint());
    m_exportColorBox->setEnabled(grid);
    m_printColorBox->setEnabled(grid);
}

// Turning the grid on brings export with it but leaves print off. With all three on, clicking the
// grid's box off and on again ends with grid and export on and print off.
void OptionsDialog::gridColorToggled()
{
    const bool on = m_gridColorBox->isChecked();
    m_exportColorBox->setChecked(on);
    m_printColorBox->setChecked(false);
    m_exportColorBox->setEnabled(on);
    m_printColorBox->setEnabled(on);
}

// The boxes are stored as shown, even disabled ones. If export was stored as on while the grid was
// off, load shows it off and OK then stores it as off.
void OptionsDialog::store()
{
    m_preferences.setColorGrid(m_gridColorBox->isChecked());
    m_preferences.setColorExport(m_exportColorBox->isChecked());
    m_preferences.setColorPrint(m_printColorBox->isChecked());
    accept();
}
