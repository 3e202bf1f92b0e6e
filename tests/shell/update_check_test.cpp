#include <gtest/gtest.h>

#include "shell/update_check.h"

using namespace shell;

TEST(UpdateCheck, ReplyVerdicts) {
  struct Case {
    const char* reply;
    UpdateVerdict verdict;
    const char* message;
  } cases[] = {
      {"<UPDATE TYPE=\"REQUIRED\">Please update now</UPDATE>", UpdateVerdict::Required, "Please update now"},
      {"<U TYPE=\"NOTREQUIRED\">A new version <B>2.10</B> is out</U>", UpdateVerdict::NotRequired,
       "A new version 2.10 is out"},
      {"<U TYPE=\"OK\">fine</U>", UpdateVerdict::Nothing, ""},
      {"<U TYPE=\"required\">lower case</U>", UpdateVerdict::Nothing, ""},
      {"<U>no type</U>", UpdateVerdict::Nothing, ""},
      {"", UpdateVerdict::Nothing, ""},
      // Not well-formed: never trusted, whatever it says.
      {"<U TYPE=\"REQUIRED\">truncated", UpdateVerdict::Nothing, ""},
      {"<html><body>REQUIRED<br></body>", UpdateVerdict::Nothing, ""},
      {"TYPE=REQUIRED", UpdateVerdict::Nothing, ""},
      {"<U TYPE=\"REQUIRED\">x</U><V/>", UpdateVerdict::Nothing, ""},
  };
  for (const auto& c : cases) {
    const UpdateReply r = ParseUpdateReply(c.reply);
    EXPECT_EQ(r.verdict, c.verdict) << c.reply;
    if (c.verdict != UpdateVerdict::Nothing) {
      EXPECT_EQ(r.message, c.message);
    }
  }
}

TEST(UpdateCheck, QueryEncodesItsValues) {
  EXPECT_EQ(UpdateCheckQuery("en", "quend"), "ACTION=UPDATECHECK2&VERSION=2.9a&LANG=en&PARTNER=quend");
  EXPECT_EQ(UpdateCheckQuery("nl", "a&b=c d"),
            "ACTION=UPDATECHECK2&VERSION=2.9a&LANG=nl&PARTNER=a%26b%3Dc%20d");
}
