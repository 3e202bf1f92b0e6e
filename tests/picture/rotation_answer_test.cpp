// The answer to the angle question of a picture box.
#include <QLocale>

#include <gtest/gtest.h>

#include "picture/rotation_answer.h"

using picture::RotationAnswer;

TEST(RotationAnswer, WholeDegreesFromZeroTo359) {
  struct Case {
    const char* answer;
    int angle;
  } cases[] = {
      {"0", 0},        {"30", 30},   {"-90", 270},        {"450", 90},         {"360", 0},
      {"12.5", 12},    {"13.5", 14}, {"-0.4", 0},         {" 359.6 ", 0},      {"100000", 280},
      {"-100000", 80}, {"1E3", 280}, {"1000000000", 280}, {"-1000000000", 80},
  };
  for (const auto& c : cases) {
    const auto a = RotationAnswer(c.answer);
    ASSERT_TRUE(a.has_value()) << c.answer;
    EXPECT_EQ(*a, c.angle) << c.answer;
  }
}

TEST(RotationAnswer, TextHugeAndEndlessAnswersAreRefused) {
  for (const char* answer : {"", "abc", "12 degrees", "1E30", "-1E30", "1000000001", "inf", "nan", "1e999"})
    EXPECT_FALSE(RotationAnswer(answer).has_value()) << answer;
}

TEST(RotationAnswer, ReadInTheUsersLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(RotationAnswer("12,5"), 12);
  EXPECT_EQ(RotationAnswer("13,5"), 14);
  QLocale::setDefault(before);
}
