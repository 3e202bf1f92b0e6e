#include <gtest/gtest.h>

#include "app/error_reporter.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "common/test_env.h"
#include "platform/prompts.h"

TEST(ValueHelpers, ColourTexts) {
  struct Case {
    const char* text;
    int32_t number;
  };
  const Case cases[] = {
      {"", 0},           {"FF0000", 255},   {"0000FF", 16711680}, {"ff8000", 33023}, {"FFFFFF00", 65535},
      {"FFF", 16715775}, {"000001", 65536},
  };
  for (const Case& c : cases) EXPECT_EQ(RGB2VB(c.text), c.number) << c.text;

  const struct {
    int32_t number;
    const char* text;
  } back[] = {{0, "000000"},        {255, "FF0000"}, {65280, "00FF00"},
              {16711680, "0000FF"}, {1, "010000"},   {16777215, "FFFFFF"}};
  for (const auto& c : back) EXPECT_EQ(VB2RGB(c.number), c.text) << c.number;
  for (const char* t : {"0a1b2c", "FFFFFF", "7f007F", "000000"})
    EXPECT_EQ(VB2RGB(RGB2VB(t)), QString(t).toUpper());
  EXPECT_EQ(ExtractR(0x123456), 0x56);
  EXPECT_EQ(ExtractG(0x123456), 0x34);
  EXPECT_EQ(ExtractB(0x123456), 0x12);
}

TEST(ValueHelpers, UnreadableColourGivesZeroAndOneReport) {
  testenv::UseSuppliedTexts();
  ResetTextTable();  // no web service: reports are boxes
  ReleaseErrorLog();
  InstallErrorReporter();
  vb::ScopedScriptedPrompts prompts;
  for (const char* bad : {"12", "#FF0000", "GG0000", "12", "#FF0000"}) EXPECT_EQ(RGB2VB(bad), 0) << bad;
  auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);  // one failure site, reported once per run
  EXPECT_TRUE(boxes[0].text.startsWith("Error 13 in modGlobal:RGB2VB on line 2\r\n"));
}

TEST(ValueHelpers, SmallValueFunctions) {
  EXPECT_EQ(Min(3, 3), 3);
  EXPECT_EQ(Min(5, -2), -2);
  EXPECT_EQ(Min(-2, 5), -2);
  EXPECT_EQ(Bool2Int(true), 1);
  EXPECT_EQ(Bool2Int(false), 0);
  EXPECT_FALSE(InArray({"a.jpg", "b.jpg"}, "a.jpg"));  // element 0 is never compared
  EXPECT_TRUE(InArray({"", "a.jpg", "b.jpg"}, "b.jpg"));
  EXPECT_FALSE(InArray({"", "a.jpg"}, "A.jpg"));
  EXPECT_FALSE(InArray({}, ""));
}

TEST(ValueHelpers, FontExistsForInstalledFacesAndTheirMetricTwins) {
  // fonts-liberation stands in for the classic faces; a name that only reaches the
  // fallback font is not there.
  const std::pair<const char*, bool> cases[] = {
      {"Liberation Serif", true},
      {"liberation SANS", true},
      {"Times New Roman", true},
      {"Arial", true},
      {"arial", true},
      {"Courier New", true},
      {"No Such Face 123", false},
      {"No Such Serif", false},
      {"", false},
  };
  for (const auto& [name, present] : cases) EXPECT_EQ(FontExists(name), present) << name;
}

TEST(ValueHelpers, ColumnSortRemembersTheColumnAcrossLists) {
  ResetColumnSort();
  struct Step {
    int header, order;  // clicked header, the list's order before the click
    int key, newOrder;
  };
  const Step steps[] = {
      {1, 0, 0, 1},                // the very first click on column 1 reverses
      {1, 1, 0, 0},                // again: back to the first order
      {3, 0, 2, 0},                // another column keeps the order
      {3, 0, 2, 1},                // the same column again (here on another list) reverses
      {2, 1, 1, 1}, {2, 7, 1, 1},  // anything but descending becomes descending
  };
  for (const Step& s : steps) {
    ColumnSortResult r = ColumnSort(s.header, s.order);
    EXPECT_EQ(r.sortKey, s.key) << s.header;
    EXPECT_EQ(r.sortOrder, s.newOrder) << s.header;
  }
}
