#pragma once

#include <QDateEdit>

// A date field in which a person can type a whole date ("15 Feb 2008"): a key typed over all
// of its text or in its first section starts the text afresh, and the text is read as a date
// once it is complete (Enter, or the field left). A key in a later section, the arrow keys,
// the wheel and the calendar change the date section by section as in any date field.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date a typed text stands for: the display format, ISO, or a day (and month) of the
    // shown month and year; invalid when it is none or out of the field's range.
    QDate dateFromTyped(const QString& text) const;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void finishTyping();

    bool m_typing = false; // the text is a person's, read when complete
};
