#include "platform/vb.h"

#include <QLocale>

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/vb_error.h"

namespace vb {

double RoundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
  return std::nearbyint(v);
}

namespace {

// Rounds half to even into T; error 6 (overflow) outside T's range or for NaN.
template <typename T>
T RoundInto(double v) {
  const double r = RoundHalfEven(v);
  if (std::isnan(r) || r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
    Raise(ErrOverflow);
  return static_cast<T>(r);
}

}  // namespace

int16_t CInt(double v) {
  return RoundInto<int16_t>(v);
}

int32_t CLng(double v) {
  return RoundInto<int32_t>(v);
}

int32_t Mod(double a, double b) {
  int32_t x = CLng(a), y = CLng(b);
  if (y == 0) Raise(ErrDivByZero);
  return x % y;  // C++ remainder takes the dividend's sign
}

int32_t IntDiv(double a, double b) {
  int32_t x = CLng(a), y = CLng(b);
  if (y == 0) Raise(ErrDivByZero);
  return x / y;
}

namespace {
bool IsHexText(const QString& t) {
  if (t.size() < 3 || t[0] != '&') return false;
  QChar k = t[1].toUpper();
  if (k != 'H' && k != 'O') return false;
  bool ok = false;
  t.mid(2).toLongLong(&ok, k == 'H' ? 16 : 8);
  return ok;
}
}  // namespace

bool IsNumeric(const QString& s) {
  QString t = s.trimmed();
  if (t.isEmpty()) return false;
  if (IsHexText(t)) return true;
  bool ok = false;
  QLocale().toDouble(t, &ok);
  if (ok) return true;
  QLocale::c().toDouble(t, &ok);
  return ok;
}

double Val(const QString& s) {
  // Blanks, tabs and line feeds are skipped anywhere in the text.
  QString t;
  for (QChar c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
  if (t.size() >= 2 && t[0] == '&') {
    QChar k = t[1].toUpper();
    int base = k == 'H' ? 16 : (k == 'O' ? 8 : 0);
    if (base) {
      int i = 2;
      QString digits;
      while (i < t.size()) {
        bool ok = false;
        QString(t[i]).toInt(&ok, base);
        if (!ok) break;
        digits += t[i++];
      }
      return digits.isEmpty() ? 0 : static_cast<double>(digits.toLongLong(nullptr, base));
    }
  }
  int i = 0;
  QString num;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
  bool digits = false, dot = false;
  while (i < t.size()) {
    if (t[i].isDigit()) {
      num += t[i++];
      digits = true;
    } else if (t[i] == '.' && !dot) {
      num += t[i++];
      dot = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    QString exp = "e";
    int j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
    bool expDigits = false;
    while (j < t.size() && t[j].isDigit()) {
      exp += t[j++];
      expDigits = true;
    }
    if (expDigits) num += exp;
  }
  return num.toDouble();
}

QString Format0_0(double v) {
  // Format works on the number's 15 significant decimal digits and rounds half away
  // from zero (unlike CInt); "#0.0" writes no thousands separator.
  const double tenths = QString::number(v * 10.0, 'g', 15).toDouble();
  const double r = std::round(tenths) / 10.0 + 0.0;  // + 0.0: no "-0.0"
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(r == 0 ? 0.0 : r, 'f', 1);
}

}  // namespace vb
