#include "picture/rotation_answer.h"

#include <QLocale>

#include <cmath>

#include "platform/vb.h"

namespace picture {

namespace {
// The number an answer holds: in the user's locale, with a point, with one decimal comma,
// or as a &H / &O number.
bool ReadNumber(const QString& t, double& v) {
  bool ok = false;
  v = QLocale().toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
    v = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  if (!ok && vb::IsNumeric(t)) {
    v = vb::Val(t);
    ok = true;
  }
  return ok;
}
}  // namespace

std::optional<double> RotationNumber(const QString& answer) {
  double v = 0;
  if (!ReadNumber(answer.trimmed(), v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

int RotationAngle(double number) {
  const int n = vb::CInt(number) % 360;
  return n < 0 ? n + 360 : n;
}

}  // namespace picture
