#pragma once
// The answer to the question for a picture box's angle, read as whole degrees.

#include <QString>

namespace picture {

// What an answer asks for: nothing (Cancel, text, not finite, beyond a billion either
// way), a turn to `angle`, or an angle with a fraction, which the box cannot take.
struct RotationReply {
  enum Kind { Nothing, Turn, NotWhole };
  Kind kind = Nothing;
  int angle = 0;  // 0 ... 359 for a Turn
  bool operator==(const RotationReply&) const = default;
};

// The answer read as a number in the user's locale, or with a decimal point or comma
// ("12,5" and "12.5" alike); a whole number is taken modulo 360, a negative remainder
// made positive (-90 gives 270, 450 gives 90).
RotationReply RotationAnswer(const QString& answer);

}  // namespace picture
