/*
 * Pins down how numbers pass between text and double for the statistics: reading the number at the
 * front of a text, writing a double in its shortest plain form, rounding ties to the even digit,
 * and the final form of a cell with its decimals and percent sign. The tests are tables of input
 * and expected result, share no state and can run in any order.
 */
#include "core/stats/NumberText.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void value_data();
    void value();
    void plain_data();
    void plain();
    void roundHalfEven_data();
    void roundHalfEven();
    void finalForm_data();
    void finalForm();
};

void TestNumberText::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("percent") << u"12.5%"_s << 12.5;
    QTest::newRow("negative below one") << u"-.5%"_s << -0.5;
    QTest::newRow("leading blank") << u" 3"_s << 3.0;
    QTest::newRow("not a number") << u"abc"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("placeholder .00") << u".00"_s << 0.0;
    QTest::newRow("placeholder 0.00%") << u"0.00%"_s << 0.0;
    QTest::newRow("exponent") << u"1E+15"_s << 1e15;
    QTest::newRow("small exponent") << u"1E-05"_s << 1e-5;
    QTest::newRow("plus sign") << u"+2.5"_s << 2.5;
    QTest::newRow("trailing text") << u"3.5 clicks"_s << 3.5;
    QTest::newRow("comma is no separator") << u"1,5"_s << 1.0;
}

// QCOMPARE allows doubles a tiny relative difference, but where 0 is expected only an exact zero
// passes.
void TestNumberText::value()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberText::value(text), expected);
}

// At most 15 significant digits are written, so 0.1 + 0.2 loses its binary noise and becomes ".3".
// The zero before the point is dropped, minus zero loses its sign, and the exponent form starts at
// 1E+15 upwards and below .0001 downwards.
void TestNumberText::plain_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zero") << 1234.50 << u"1234.5"_s;
    QTest::newRow("below one") << 0.25 << u".25"_s;
    QTest::newRow("whole") << 100.0 << u"100"_s;
    QTest::newRow("negative below one") << -0.5 << u"-.5"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("negative zero") << -0.0 << u"0"_s;
    QTest::newRow("fifteen digits") << 123456789012345.0 << u"123456789012345"_s;
    QTest::newRow("a third") << 1.0 / 3 << u".333333333333333"_s;
    QTest::newRow("two thirds rounded") << 2.0 / 3 << u".666666666666667"_s;
    QTest::newRow("large") << 1e15 << u"1E+15"_s;
    QTest::newRow("large fraction") << 2.5e20 << u"2.5E+20"_s;
    QTest::newRow("small") << 1e-5 << u"1E-05"_s;
    QTest::newRow("smallest plain") << 0.0001 << u".0001"_s;
    QTest::newRow("binary noise") << 0.1 + 0.2 << u".3"_s;
}

void TestNumberText::plain()
{
    QFETCH(double, v);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::plain(v), expected);
}

void TestNumberText::roundHalfEven_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("tie to even down") << 0.125 << 2 << 0.12;
    QTest::newRow("tie to even up") << 0.135 << 2 << 0.14;
    QTest::newRow("tie judged on the text") << 2.675 << 2 << 2.68;
    QTest::newRow("whole tie down") << 2.5 << 0 << 2.0;
    QTest::newRow("whole tie up") << 3.5 << 0 << 4.0;
    QTest::newRow("negative tie") << -0.125 << 2 << -0.12;
    QTest::newRow("above tie") << 0.0051 << 2 << 0.01;
    QTest::newRow("tie at zero") << 0.005 << 2 << 0.0;
    QTest::newRow("carry") << 9.995 << 2 << 10.0;
    QTest::newRow("far below") << 0.0004 << 2 << 0.0;
    QTest::newRow("one decimal") << 2.25 << 1 << 2.2;
    QTest::newRow("already short") << 12.5 << 2 << 12.5;
}

void TestNumberText::roundHalfEven()
{
    QFETCH(double, v);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(NumberText::roundHalfEven(v, decimals), expected);
}

// Rounding comes first, then trailing zeros go: 12.50 becomes "12.5" and 3.0 becomes "3".
// leadingZero restores the zero of a positive value below one, "0.46" instead of ".46", while a
// negative one stays "-.5%" even with the flag set.
void TestNumberText::finalForm_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<bool>("leadingZero");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cost below one") << 0.456 << 2 << false << true << u"0.46"_s;
    QTest::newRow("cost per conversion keeps .") << 0.456 << 2 << false << false << u".46"_s;
    QTest::newRow("trailing zero dropped") << 12.50 << 2 << false << true << u"12.5"_s;
    QTest::newRow("whole") << 3.0 << 2 << false << true << u"3"_s;
    QTest::newRow("roi zero") << 0.0 << 2 << true << true << u"0%"_s;
    QTest::newRow("negative roi below one") << -0.5 << 2 << true << true << u"-.5%"_s;
    QTest::newRow("ctr") << 3.75 << 2 << true << true << u"3.75%"_s;
    QTest::newRow("position") << 2.25 << 1 << false << true << u"2.2"_s;
}

void TestNumberText::finalForm()
{
    QFETCH(double, v);
    QFETCH(int, decimals);
    QFETCH(bool, percent);
    QFETCH(bool, leadingZero);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::finalForm(v, decimals, percent, leadingZero), expected);
}

VENTAREL_TEST_MAIN(TestNumberText, QCoreApplication)
#include "tst_numbertext.moc"
