#include "gui/ui/DateEdit.h"

#include "core/chart/LocaleDates.h"
#include "gui/ui/DateRefusal.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>

using namespace Qt::StringLiterals;

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    // The user's order of day, month and year, the year whole so that no century is guessed.
    setDisplayFormat(LocaleDates::fieldFormat(locale()));
    // A typed date counts once, when complete; a calendar pick or an arrow key at once.
    setKeyboardTracking(false);
    // A date set otherwise (the calendar, an arrow key) ends what was being typed.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        m_typing = false;
        clearRefusal();
    });
}

void DateEdit::changeEvent(QEvent* event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        setDisplayFormat(LocaleDates::fieldFormat(locale()));
}

QDate DateEdit::dateFromTyped(const QString& typed) const
{
    const QString text = typed.simplified();
    const QDate shown = date();
    QDate d;
    // Day and month may come without their leading zeros ("3.1.2027").
    QString unpadded = displayFormat();
    if (!unpadded.contains(u"MMM"_s) && !unpadded.contains(u"ddd"_s))
        unpadded.replace(u"dd"_s, u"d"_s).replace(u"MM"_s, u"M"_s);
    for (const QString& format :
         {displayFormat(), unpadded, LocaleDates::dayMonthYearFormat(locale()), u"d MMM yyyy"_s,
          u"yyyy-MM-dd"_s}) {
        if ((d = locale().toDate(text, format)).isValid())
            break;
    }
    if (!d.isValid()) {
        // A day, or a day and month, of the year shown.
        if (const QDate m =
                locale().toDate(text + u' ' + QString::number(shown.year()), u"d MMM yyyy"_s);
            m.isValid())
            d = m;
        else if (bool ok = false; text.toInt(&ok) > 0 && ok)
            d = QDate(shown.year(), shown.month(), text.toInt());
    }
    return d.isValid() && d >= minimumDate() && d <= maximumDate() ? d : QDate();
}

QValidator::State DateEdit::validate(QString& input, int& pos) const
{
    if (!m_typing)
        return QDateEdit::validate(input, pos);
    return dateFromTyped(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

QDateTime DateEdit::dateTimeFromText(const QString& text) const
{
    if (!m_typing)
        return QDateEdit::dateTimeFromText(text);
    const QDate d = dateFromTyped(text);
    return d.isValid() ? QDateTime(d, time()) : dateTime();
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    const bool allSelected = lineEdit()->selectedText() == lineEdit()->text();
    // While typing, the text is the person's alone: the field's own section handling, which
    // jumps sections and clamps days on every key, stays out of it until it is complete.
    QLineEdit* edit = lineEdit();
    // Typing starts afresh over the whole text or in the first section; in a later section
    // (the year clicked on) a key edits that section alone.
    if (printable && (m_typing || allSelected || currentSectionIndex() == 0)) {
        const QSignalBlocker blocker(edit);
        if (!m_typing) {
            m_typing = true;
            edit->clear();
        }
        edit->insert(text);
        return;
    }
    if (m_typing && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        const QSignalBlocker blocker(edit);
        event->key() == Qt::Key_Backspace ? edit->backspace() : edit->del();
        return;
    }
    if (m_typing && event->key() == Qt::Key_Escape) {
        m_typing = false;
        setDate(date()); // the typed text is dropped, the date before it shown again
        return;
    }
    const bool done = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (done && m_typing) {
        // A refused text stays to be mended, and Enter goes no further.
        if (!finishTyping()) {
            event->accept();
            return;
        }
        selectAll();
        // Ignored, as the field's own Enter is, so that a dialog's default button still works.
        event->ignore();
        emit editingFinished();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateEdit::finishTyping()
{
    const QString text = lineEdit()->text();
    if (!dateFromTyped(text).isValid()) {
        refuse(text);
        return false;
    }
    clearRefusal();
    interpretText();
    m_typing = false;
    setDate(date()); // shown again in the display format
    return true;
}

void DateEdit::refuse(const QString& text)
{
    const QString why =
        tr("\u201C%1\u201D is refused: %2. The date stays %3.")
            .arg(text.simplified(), dateRefusal(text, locale(), minimumDate(), maximumDate()),
                 locale().toString(date(), displayFormat()));
    if (!m_refusal) {
        m_refusal = lineEdit()->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                          QLineEdit::TrailingPosition);
        m_refusal->setObjectName(u"dateRefusal"_s);
    }
    m_refusal->setToolTip(why);
    setToolTip(why);
}

void DateEdit::clearRefusal()
{
    if (!m_refusal)
        return;
    delete std::exchange(m_refusal, nullptr);
    setToolTip(QString());
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    // Leaving, a refused text gives way to the date it did not change; the sign stays.
    if (m_typing && !finishTyping()) {
        m_typing = false;
        setDate(date());
    }
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab goes to the next control, not to the next section of the date.
    return QWidget::focusNextPrevChild(next);
}
