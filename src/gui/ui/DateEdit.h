#pragma once

#include <QDateEdit>

class QAction;

// A date field in which a person can type a whole date ("15 Feb 2008"): a key typed over all
// of its text or in its first section starts the text afresh, and the text is read as a date
// once it is complete (Enter, or the field left). A key in a later section, the arrow keys,
// the wheel and the calendar change the date section by section as in any date field.
// A complete text that is no date ("31 Feb 2007") is refused where it stands: the date stays,
// the field shows a warning sign and says why in its tool tip. Tab leaves the field whole.
// It shows its date in its locale's order, the year in four digits.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date a typed text stands for: the display format, ISO, or a day (and month) of the
    // shown month and year; invalid when it is none or out of the field's range.
    QDate dateFromTyped(const QString& text) const;
    // Whether the last text typed was refused; the tool tip says why.
    bool isRefusing() const { return m_refusal != nullptr; }

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    // Reads the typed text; false, with the refusal shown, when it is no date.
    bool finishTyping();
    void refuse(const QString& text);
    void clearRefusal();

    bool m_typing = false;        // the text is a person's, read when complete
    QAction* m_refusal = nullptr; // the warning sign in the field while a text is refused
};
