#pragma once
// Value semantics of the classic form language: half-to-even rounding, overflow
// errors, Mod, integer division, IsNumeric and Val.

#include <QString>

#include <cstdint>

namespace vb {

// Rounds half to even (banker's rounding), as every real-to-integer conversion does.
double RoundHalfEven(double v);

// CInt: 16-bit, half to even, error 6 out of range.
int16_t CInt(double v);
// CLng: 32-bit, half to even, error 6 out of range.
int32_t CLng(double v);
// Integer conversion used for sizes, twips and pixel counts (32-bit, see CLng).
inline int32_t ToInt(double v) {
  return CLng(v);
}

// a Mod b: operands rounded half to even, result takes the sign of the dividend;
// error 11 when b rounds to 0.
int32_t Mod(double a, double b);
// a \ b: operands rounded half to even, quotient truncated toward zero; error 11 on 0.
int32_t IntDiv(double a, double b);

// IsNumeric on a text: a number in the C locale or in the user's locale (blanks
// around it allowed, a leading sign, a decimal separator, an exponent, &H hex).
bool IsNumeric(const QString& s);
// Val: reads the longest leading number (blanks skipped, "." as the decimal point,
// &H and &O prefixes); 0 when there is none.
double Val(const QString& s);

// Format(v, "#0.0"): one decimal, half away from zero, with the user's decimal
// separator and no thousands separator.
QString Format0_0(double v);
// Str-like plain decimal text of an integer ("-5", "12").
inline QString Str(long long v) {
  return QString::number(v);
}

}  // namespace vb
