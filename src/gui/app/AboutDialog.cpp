/*
 * Builds the whole About box in its constructor: centred labels, a read-only view of the notices
 * and an OK button, stacked in one column. Nothing is kept in members; the widgets belong to the
 * dialog and go with it.
 */
#include "gui/app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// name becomes the object name, by which the label can be found; it is not shown.
QLabel* centredLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The notices are the package's copyright file, built into the program so that they cannot be
// missing where the program is.
QString thirdPartyNotices()
{
    // If the resource cannot be opened the text is empty, and the dialog still appears with a
    // blank view.
    QFile f(u":/notices/copyright"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The flags ask only for a title, a system menu and a close button, so no minimise or maximise
// button is requested.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("About Ventarel"));
    setObjectName(u"aboutDialog"_s);

    QLabel* name = centredLabel(u"Ventarel"_s, u"nameLabel"_s, this);
    QFont f = name->font();
    f.setBold(true);
    f.setPointSize(12);
    name->setFont(f);
    // QStringLiteral needs VENTAREL_VERSION to expand to a string literal; a variable would not
    // compile.
    QLabel* version = centredLabel(tr("Version %1 — keyword statistics of your search advertising")
                                       .arg(QStringLiteral(VENTAREL_VERSION)),
                                   u"versionLabel"_s, this);
    QLabel* rights = centredLabel(u"Copyright © 2026 Morrowell"_s, u"rightsLabel"_s, this);
    QLabel* licence = centredLabel(
        tr("Ventarel is free software: you can redistribute it and/or modify it under the terms of "
           "the <a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">GNU General Public "
           "License</a>, version 3 or (at your option) any later version (GPL-3.0-or-later).<br>"
           "It comes with no warranty."),
        u"licenceLabel"_s, this);
    licence->setWordWrap(true);
    // Lets the label open the licence link itself, with no slot for linkActivated.
    licence->setOpenExternalLinks(true);
    // QT_VERSION_STR is fixed when the program is compiled, while qVersion() asks the library
    // loaded at run time; with a shared Qt the two can differ.
    QLabel* qt =
        centredLabel(tr("Built with Qt %1, running on Qt %2")
                         .arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())),
                     u"qtLabel"_s, this);

    auto* noticesTitle = new QLabel(tr("Third-party notices:"), this);
    auto* notices = new QPlainTextEdit(thirdPartyNotices(), this);
    notices->setObjectName(u"noticesView"_s);
    notices->setReadOnly(true);
    // Keeps the line breaks of the text as they are; longer lines scroll sideways.
    notices->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Must come before the metrics below are taken, since they measure this font.
    notices->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for the file's 80 columns beside a scroll bar, tall enough for a page of it.
    const QFontMetrics metrics(notices->font());
    notices->setFixedSize(metrics.horizontalAdvance(QString(82, u'x')) + 24,
                          metrics.lineSpacing() * 16);
    // The title has no mnemonic; the link lets assistive tools read it as the view's name.
    noticesTitle->setBuddy(notices);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(tr("&OK"));
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(rights);
    layout->addWidget(licence);
    layout->addWidget(qt);
    layout->addSpacing(8);
    layout->addWidget(noticesTitle);
    layout->addWidget(notices);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // Holds the dialog at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
