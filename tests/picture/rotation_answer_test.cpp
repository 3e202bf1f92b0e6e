// The answer to the angle question of a picture box.
#include <QLocale>

#include <gtest/gtest.h>

#include "picture/rotation_answer.h"
#include "platform/vb_error.h"

using picture::RotationAngle;
using picture::RotationNumber;

namespace {
// The angle an answer turns to, -1 when it is not numeric, -6 on an overflow.
int Angle(const QString& answer) {
  const std::optional<double> n = RotationNumber(answer);
  if (!n) return -1;
  try {
    return RotationAngle(*n);
  } catch (const vb::VbError& e) {
    return -e.number;
  }
}
}  // namespace

TEST(RotationAnswer, WholeDegreesFromZeroTo359WithinSixteenBits) {
  struct Case {
    const char* answer;
    int angle;
  } cases[] = {
      {"0", 0},       {"30", 30},      {"-90", 270},      {"450", 90},    {"360", 0},
      {"32767", 7},   {"-32768", 352}, {"-32768.5", 352}, {"32766.5", 6}, {"1E3", 280},
      {" 12.0 ", 12}, {"12,0", 12},    {"&H10", 16},
  };
  for (const auto& c : cases) EXPECT_EQ(Angle(c.answer), c.angle) << c.answer;
}

// Beyond 16 bits (after rounding) the conversion overflows (error 6); text and numbers
// no value holds are not numeric.
TEST(RotationAnswer, OverflowsAndAnswersThatAreNotNumbers) {
  for (const char* answer : {"40000", "-40000", "32768", "-32769", "32767.5", "-32768.6", "1E30", "-1E30"})
    EXPECT_EQ(Angle(answer), -vb::ErrOverflow) << answer;
  for (const char* answer : {"", "abc", "12 degrees", "inf", "nan", "1e999", "1,2,5", "1.2,5"})
    EXPECT_EQ(Angle(answer), -1) << answer;
}

// A decimal answer in the user's locale turns by the whole degrees nearest to it, a half
// going to the even neighbour.
TEST(RotationAnswer, DecimalsRoundToWholeDegreesHalvesToEven) {
  const QLocale before;
  const QLocale en(QLocale::English, QLocale::UnitedStates), fr(QLocale::French, QLocale::France);
  struct Case {
    const QLocale* locale;
    const char* answer;
    int angle;
  } cases[] = {
      {&en, "12.5", 12},   {&en, "13.5", 14},   {&en, "-12.5", 348}, {&en, "-0.4", 0},   {&en, " 359.6 ", 0},
      {&en, "358.5", 358}, {&en, "12.51", 13},  {&fr, "12,5", 12},   {&fr, "13,5", 14},  {&fr, "-12,5", 348},
      {&fr, "-0,4", 0},    {&fr, " 359,6 ", 0}, {&fr, "358,5", 358}, {&fr, "12,51", 13},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(*c.locale);
    EXPECT_EQ(Angle(c.answer), c.angle) << c.answer << " " << c.locale->name().toStdString();
  }
  QLocale::setDefault(before);
}
