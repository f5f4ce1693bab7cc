#pragma once

#include <QString>
#include <QStringView>

// The grid's number texts: figures are held as text with "." as the decimal separator, read
// back as numbers whenever they are updated.
namespace NumberText {

// The number at the start of text after leading blanks (sign, digits, fraction, exponent);
// 0 when the text does not begin with a number. "12.5%" reads 12.5, "abc" reads 0.
double value(QStringView text);

// Decimal text with at most 15 significant digits, no trailing zeros, no "0" before the point
// below 1 (".5", "-.5"); exponent form ("1E+15", "1E-05") for very large or small magnitudes.
QString plain(double v);

// v rounded to the given decimals, a tie going to the even digit. Ties are judged on the
// number's 15-digit decimal text, the form the grid holds it in.
double roundHalfEven(double v, int decimals);

// A figure's final form: rounded, written plain, "%" appended when percent, and a "0" put in
// front of a leading "." when leadingZero.
QString finalForm(double v, int decimals, bool percent, bool leadingZero);

} // namespace NumberText
