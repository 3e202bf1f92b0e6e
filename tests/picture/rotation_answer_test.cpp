// The answer to the angle question of a picture box.
#include <QLocale>

#include <gtest/gtest.h>

#include "picture/rotation_answer.h"

using picture::RotationAnswer;
using picture::RotationReply;

TEST(RotationAnswer, WholeDegreesFromZeroTo359) {
  struct Case {
    const char* answer;
    int angle;
  } cases[] = {
      {"0", 0},        {"30", 30},      {"-90", 270}, {"450", 90},         {"360", 0},
      {"100000", 280}, {"-100000", 80}, {"1E3", 280}, {"1000000000", 280}, {"-1000000000", 80},
      {" 12.0 ", 12},  {"12,0", 12},    {"&H10", 16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RotationAnswer(c.answer), (RotationReply{RotationReply::Turn, c.angle})) << c.answer;
}

TEST(RotationAnswer, TextHugeAndEndlessAnswersAreRefused) {
  for (const char* answer :
       {"", "abc", "12 degrees", "1E30", "-1E30", "1000000001", "inf", "nan", "1e999", "1,2,5", "1.2,5"})
    EXPECT_EQ(RotationAnswer(answer).kind, RotationReply::Nothing) << answer;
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
    EXPECT_EQ(RotationAnswer(c.answer), (RotationReply{RotationReply::Turn, c.angle}))
        << c.answer << " " << c.locale->name().toStdString();
  }
  QLocale::setDefault(before);
}
