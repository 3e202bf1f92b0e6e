#pragma once
// The answer to the question for a picture box's angle, read as whole degrees.

#include <QString>

#include <optional>

namespace picture {

// The angle 0 ... 359 that an answer turns a box to: the answer read as a number (in
// the user's locale or with a point), rounded half to even and taken modulo 360, a
// negative remainder made positive (-90 gives 270, 450 gives 90, 12.5 gives 12).
// Nothing for an answer that is refused like text: not a number, not finite, or
// beyond a billion either way.
std::optional<int> RotationAnswer(const QString& answer);

}  // namespace picture
