/*
 * Shows the entries of shortcutEntries in a read-only table of two columns. The table is filled
 * once, in the constructor, so an open dialog does not follow later changes to the actions.
 */
#include "gui/app/ShortcutsDialog.h"

#include "gui/app/ShortcutList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ShortcutsDialog::ShortcutsDialog(const QWidget& window, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"shortcutsDialog"_s);
    setWindowTitle(tr("Keyboard Shortcuts"));

    const QList<ShortcutEntry> entries = shortcutEntries(window);
    m_table = new QTableWidget(int(entries.size()), 2, this);
    m_table->setObjectName(u"shortcutsTable"_s);
    m_table->setHorizontalHeaderLabels({tr("Command"), tr("Keys")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < entries.size(); ++row) {
        // The table takes ownership of its items and deletes them with itself.
        m_table->setItem(row, 0, new QTableWidgetItem(entries[row].command));
        m_table->setItem(row, 1, new QTableWidgetItem(entries[row].keys));
    }
    // The command column takes the spare width, while the keys stay as wide as their text.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the box reports it through rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(420, 420);
}
