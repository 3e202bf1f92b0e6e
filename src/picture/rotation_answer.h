#pragma once
// The answer to the question for a picture box's angle, read as whole degrees.

#include <QString>

namespace picture {

// What an answer asks for: nothing (Cancel, text, not finite, beyond a billion either
// way) or a turn to `angle`.
struct RotationReply {
  enum Kind { Nothing, Turn };
  Kind kind = Nothing;
  int angle = 0;  // 0 ... 359 for a Turn
  bool operator==(const RotationReply&) const = default;
};

// The answer read as a number in the user's locale, or with a decimal point or comma
// ("12,5" and "12.5" alike), rounded to whole degrees with halves to even (12.5 gives 12,
// 13.5 gives 14) and taken modulo 360, a negative remainder made positive (-90 gives
// 270, 450 gives 90, -12.5 gives 348).
RotationReply RotationAnswer(const QString& answer);

}  // namespace picture
