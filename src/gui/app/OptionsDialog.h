#pragma once

#include <QDialog>

class Preferences;
class QCheckBox;
class QPushButton;

// The three colour-coding switches: grid, export and print. Export and print can be on only
// while the grid's is on. Opening reloads the preferences; OK stores the boxes in them.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(Preferences& preferences, QWidget* parent = nullptr);

private:
    void load();
    void gridColorToggled();
    void store();

    Preferences& m_preferences;
    QCheckBox* m_gridColorBox = nullptr;
    QCheckBox* m_exportColorBox = nullptr;
    QCheckBox* m_printColorBox = nullptr;
};
