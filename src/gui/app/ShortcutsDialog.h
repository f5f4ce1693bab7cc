#pragma once

#include <QDialog>

class QTableWidget;

// Help > Keyboard Shortcuts: every command of the window that has a key, with its keys.
class ShortcutsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ShortcutsDialog(const QWidget& window, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};
