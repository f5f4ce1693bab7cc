#include "gui/app/AboutDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* centredLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"About Ventarel"_s);
    setObjectName(u"aboutDialog"_s);

    QLabel* name = centredLabel(u"Ventarel"_s, u"nameLabel"_s, this);
    QFont f = name->font();
    f.setBold(true);
    f.setPointSize(12);
    name->setFont(f);
    QLabel* version =
        centredLabel(u"Version %1 — keyword statistics of your search advertising"_s.arg(
                         QCoreApplication::applicationVersion()),
                     u"versionLabel"_s, this);
    QLabel* rights =
        centredLabel(u"Copyright © 2026 Morrowell. All rights reserved."_s, u"rightsLabel"_s, this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(u"&OK"_s);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(rights);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
