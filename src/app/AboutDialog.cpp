/*
 * Builds a small modal-style box of three centred labels and an OK button, all in the constructor.
 * The version is read from QCoreApplication at that moment, so it must be set before the dialog is
 * created. The dialog owns its widgets as their parent, and the layout decides its size.
 */
#include "app/AboutDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"About Ventarel"_s);
    setObjectName(u"frmAbout"_s);

    lblName = new QLabel(u"Ventarel"_s, this);
    lblName->setObjectName(u"lblName"_s);
    lblName->setAlignment(Qt::AlignCenter);
    QFont f = lblName->font();
    f.setBold(true);
    f.setPointSize(12);
    lblName->setFont(f);

    lblCP = new QLabel(u"Version %1 — keyword statistics of your search advertising"_s.arg(
                           QCoreApplication::applicationVersion()),
                       this);
    lblCP->setObjectName(u"lblCP"_s);
    lblCP->setAlignment(Qt::AlignCenter);
    lblRights = new QLabel(u"Copyright © 2026 Morrowell. All rights reserved."_s, this);
    lblRights->setObjectName(u"lblRights"_s);
    lblRights->setAlignment(Qt::AlignCenter);

    cmdOK = new QPushButton(u"&OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // Enter presses the button, which closes the dialog as accepted.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(lblCP);
    layout->addWidget(lblRights);
    layout->addSpacing(8);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // Holds the window at the size its contents need, so a longer version text widens it and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
