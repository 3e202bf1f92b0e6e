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

// A fraction is never rounded away without a word, whichever decimal sign it is typed with.
TEST(RotationAnswer, FractionsAreNotWholeInEveryLocale) {
  const QLocale before;
  for (const QLocale& l :
       {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Dutch, QLocale::Netherlands)}) {
    QLocale::setDefault(l);
    for (const char* answer : {"12,5", "12.5", "-0.4", " 359.6 ", "13,5"})
      EXPECT_EQ(RotationAnswer(answer).kind, RotationReply::NotWhole)
          << answer << " " << l.name().toStdString();
    EXPECT_EQ(RotationAnswer("45"), (RotationReply{RotationReply::Turn, 45})) << l.name().toStdString();
  }
  QLocale::setDefault(before);
}
