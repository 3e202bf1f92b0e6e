#pragma once
// The answer to the question for a picture box's angle, read as whole degrees.

#include <QString>

#include <optional>

namespace picture {

// The number an answer holds, in the user's locale or with a decimal point or comma
// ("12,5" and "12.5" alike); none for Cancel, an empty answer, text, or a number no
// value can hold (infinite, not a number).
std::optional<double> RotationNumber(const QString& answer);

// The whole degrees 0 ... 359 a number turns to: rounded to a 16-bit integer with halves
// to even (12.5 gives 12, 13.5 gives 14), raising error 6 (overflow) outside -32768 to
// 32767, then taken modulo 360 with a negative remainder made positive (-90 gives 270,
// 450 gives 90, -12.5 gives 348).
int RotationAngle(double number);

}  // namespace picture
