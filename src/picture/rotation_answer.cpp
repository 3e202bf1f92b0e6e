#include "picture/rotation_answer.h"

#include <QLocale>

#include <cmath>

#include "platform/vb.h"

namespace picture {

namespace {
constexpr double kLargestAnswer = 1e9;
}  // namespace

std::optional<int> RotationAnswer(const QString& answer) {
  if (!vb::IsNumeric(answer)) return std::nullopt;
  const QString t = answer.trimmed();
  bool ok = false;
  double v = QLocale().toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  if (!ok) v = vb::Val(t);  // &H and &O numbers
  if (!std::isfinite(v) || std::abs(v) > kLargestAnswer) return std::nullopt;
  double n = std::fmod(vb::RoundHalfEven(v), 360.0);
  if (n < 0) n += 360.0;
  return static_cast<int>(n);
}

}  // namespace picture
