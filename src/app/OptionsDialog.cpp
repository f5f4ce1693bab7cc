/*
 * Edits three stored on/off switches, the last two of which depend on the first. The constructor
 * lays out the form, then loads the stored texts into the caller's flags and the boxes. Clicks
 * change only the boxes until OK copies them to the flags and the settings; Cancel drops them. The
 * dialog holds references to the caller's flags, so these must outlive it.
 */
#include "app/OptionsDialog.h"

#include "app/Settings.h"
#include "app/WindowLayout.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmOptions::frmOptions(bool& colorGrid, bool& colorExport, bool& colorPrint, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_colorGrid(colorGrid), m_colorExport(colorExport), m_colorPrint(colorPrint)
{
    setObjectName(u"frmOptions"_s);
    setWindowTitle(u"Edit Options"_s);
    const double dpi = logicalDpiX();
    // At 96 dpi, 360 twips become 360 * 96 / 1440 = 24 pixels.
    auto px = [dpi](double twips) { return qRound(WindowLayout::toPixels(twips, dpi)); };
    // A control grows past its designed width when its text needs it; its height stays as given.
    auto place = [&](QWidget* w, double l, double t, double wd, double h) {
        w->setGeometry(px(l), px(t), std::max(px(wd), w->sizeHint().width()), px(h));
    };

    chkCG = new QCheckBox(u"Enable color coding in grid"_s, this);
    chkCE = new QCheckBox(u"Enable color coding in export"_s, this);
    chkCP = new QCheckBox(u"Enable color coding in print"_s, this);
    cmdOk = new QPushButton(u"&OK"_s, this);
    comCancel = new QPushButton(u"&Cancel"_s, this);
    chkCG->setObjectName(u"chkCG"_s);
    chkCE->setObjectName(u"chkCE"_s);
    chkCP->setObjectName(u"chkCP"_s);
    cmdOk->setObjectName(u"cmdOk"_s);
    comCancel->setObjectName(u"comCancel"_s);
    place(chkCG, 360, 240, 2655, 375);
    place(chkCE, 360, 720, 2655, 375);
    place(chkCP, 360, 1200, 2655, 375);
    place(cmdOk, 428, 1800, 1215, 375);
    place(comCancel, 2078, 1800, 1215, 375);
    // A wider font may need more room than the designed 3720 by 2505 twips.
    setFixedSize(std::max(px(3720), chkCE->geometry().right() + px(360)),
                 std::max(px(2505), cmdOk->geometry().bottom() + px(330)));
    cmdOk->setDefault(true);

    // The clicked signal is not sent by setChecked, so loading the stored values does not run this
    // handler.
    connect(chkCG, &QCheckBox::clicked, this, &frmOptions::chkCG_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmOptions::cmdOk_Click);
    connect(comCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmOptions::Form_Load()
{
    m_colorGrid = isOn(Settings::text(u"grdcolor"_s));
    m_colorExport = isOn(Settings::text(u"expcolor"_s));
    m_colorPrint = isOn(Settings::text(u"prncolor"_s));
    chkCG->setChecked(m_colorGrid);
    chkCE->setChecked(m_colorExport);
    chkCP->setChecked(m_colorPrint);
    // The stored texts may have the grid off but another switch on; the boxes then show both
    // dependants off.
    if (!chkCG->isChecked()) {
        chkCE->setChecked(false);
        chkCP->setChecked(false);
    }
    chkCE->setEnabled(chkCG->isChecked());
    chkCP->setEnabled(chkCG->isChecked());
}

// Ticking the grid box also ticks export but leaves print for a separate choice; unticking it
// clears both.
void frmOptions::chkCG_Click()
{
    const bool on = chkCG->isChecked();
    chkCE->setChecked(on);
    chkCP->setChecked(false);
    chkCE->setEnabled(on);
    chkCP->setEnabled(on);
}

void frmOptions::cmdOk_Click()
{
    const struct
    {
        QCheckBox* box;
        const char* name;
        // Being a reference, this lets the loop set the caller's flag even through a const item.
        bool& flag;
    } items[] = {{chkCG, "grdcolor", m_colorGrid},
                 {chkCE, "expcolor", m_colorExport},
                 {chkCP, "prncolor", m_colorPrint}};
    for (const auto& item : items) {
        item.flag = item.box->isChecked();
        Settings::setKeyValue(QString::fromLatin1(item.name), item.flag ? u"1"_s : u"0"_s);
    }
    accept();
}
