/*
 * Drives DateEdit with simulated keys in a shown window and checks what the user is left with.
 * Each test builds its own Form and waits for its window to become active, since keyboard focus
 * depends on that, before it types. The refusal tests then compare the date with the tool tip,
 * isRefusing and the text; the Tab test follows the focus instead.
 */
#include "gui/ui/DateEdit.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// A date field as a person uses it: an impossible date is refused where it was typed, with
// its reason, and the date stays; Tab goes from field to field, never section by section.
class TestDateField : public QObject
{
    Q_OBJECT
private slots:
    void impossibleDateIsRefusedNotMoved_data();
    void impossibleDateIsRefusedNotMoved();
    void aPossibleDateClearsTheRefusal();
    void tabLeavesTheFieldAtOnce();
    void impossibleMonthInItsSectionMovesNothing();
};

namespace {

// The layout makes the three fields children of window, which deletes them when the Form goes out
// of scope. Both date fields start at 10 March 2007, the date a refused entry must leave in place.
struct Form
{
    QWidget window;
    DateEdit* first = new DateEdit;
    DateEdit* second = new DateEdit;
    QLineEdit* after = new QLineEdit;

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        // The list type is spelled out because DateEdit and QLineEdit pointers have no common type
        // the braces could deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, after})
            layout->addWidget(w);
        for (DateEdit* e : {first, second}) {
            // A fixed locale keeps typed month names such as Feb valid whatever the machine's
            // language is.
            e->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
            e->setDisplayFormat(u"d MMM yyyy"_s);
            e->setDate(QDate(2007, 3, 10));
        }
        window.show();
        first->setFocus();
    }
};

} // namespace

void TestDateField::impossibleDateIsRefusedNotMoved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("leave"); // Tab out instead of Enter
    QTest::newRow("31 Feb, Enter") << u"31 Feb 2007"_s << u"February 2007 has 28 days"_s << false;
    QTest::newRow("31 Feb, Tab") << u"31 Feb 2007"_s << u"February 2007 has 28 days"_s << true;
    QTest::newRow("29 Feb of a common year")
        << u"29 Feb 2007"_s << u"February 2007 has 28 days"_s << false;
    QTest::newRow("31 Apr") << u"31 Apr 2007"_s << u"April 2007 has 30 days"_s << false;
    // The entry does not follow the field's d MMM yyyy format, yet the reason is the length of
    // February: it must be understood as a date before it is refused.
    QTest::newRow("ISO 2007-02-30") << u"2007-02-30"_s << u"February 2007 has 28 days"_s << false;
    QTest::newRow("no such month") << u"3 Foo 2007"_s << u"not a date"_s << false;
}

void TestDateField::impossibleDateIsRefusedNotMoved()
{
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(bool, leave);
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // The spy is attached after Form has set its starting date, so it counts only changes caused
    // by typing.
    QSignalSpy changed(f.first, &QDateEdit::dateChanged);
    f.first->selectAll();
    QTest::keyClicks(f.first, typed);
    QTest::keyClick(f.first, leave ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(f.first->date(), QDate(2007, 3, 10));
    // Comparing the date alone would miss a change that is made and then undone; the signal count
    // catches it.
    QCOMPARE(changed.size(), 0);
    QVERIFY2(f.first->toolTip().contains(reason), qPrintable(f.first->toolTip()));
    QVERIFY(f.first->toolTip().contains(typed));
    QVERIFY(f.first->isRefusing());
    if (!leave)
        QCOMPARE(f.first->text(), typed); // left to be mended
}

void TestDateField::aPossibleDateClearsTheRefusal()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.first->selectAll();
    QTest::keyClicks(f.first, u"31 Feb 2007"_s);
    QTest::keyClick(f.first, Qt::Key_Return);
    // This makes sure there is a refusal to clear, or the checks at the end would pass on a field
    // that had never refused.
    QVERIFY(f.first->isRefusing());
    f.first->selectAll();
    QTest::keyClicks(f.first, u"28 Feb 2007"_s);
    QTest::keyClick(f.first, Qt::Key_Return);
    QCOMPARE(f.first->date(), QDate(2007, 2, 28));
    QVERIFY(!f.first->isRefusing());
    QVERIFY(f.first->toolTip().isEmpty());
}

void TestDateField::tabLeavesTheFieldAtOnce()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(QApplication::focusWidget(), f.first);
    // Each key goes to whichever widget has the focus, so every step starts where the last one
    // really ended. A plain QDateEdit would use the first Tab to move from the day to the month.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.after);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.first);
}

void TestDateField::impossibleMonthInItsSectionMovesNothing()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // The form's own 10 March would not do here: with Feb it gives 10 February, which exists. Only
    // a day such as the 31st makes the typed month impossible.
    f.first->setDate(QDate(2007, 3, 31));
    // Selecting the month section makes the typed letters replace the month alone, leaving day and
    // year as they are.
    f.first->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(f.first, u"Feb"_s);
    QTest::keyClick(f.first, Qt::Key_Return);
    // February has no 31st: the day is not moved to the 28th behind the user's back.
    QCOMPARE(f.first->date(), QDate(2007, 3, 31));
}

VENTAREL_TEST_MAIN(TestDateField, QApplication)
#include "tst_datefield.moc"
