/*
 * Tests album rules as tables of cases: name checks, plain file names, leaf changes, the version
 * rule, the look of a new album's pages, smallest albums and the offsets of a turned box. Each row
 * goes through one call, and its input is streamed into the failure message so a failing row names
 * itself.
 */
#include <gtest/gtest.h>

#include "album/album_rules.h"
#include "album/product_table.h"
#include "platform/vb_error.h"

using namespace album;

// Each name reports only the first problem found. The rows show the order: forbidden characters,
// then apostrophe, percent, opening and closing parenthesis. So "it's (mine)" is Apostrophe, and
// "a:b'c" is Forbidden.
TEST(AlbumRules, NameChecksInOrder) {
  struct Case {
    const char* name;
    NameCheck expected;
  } cases[] = {
      {"", NameCheck::Empty},
      {"Holiday 2024", NameCheck::Ok},
      {"a/b", NameCheck::Forbidden},
      {"say \"hi\"", NameCheck::Forbidden},
      {"x|y", NameCheck::Forbidden},
      {"it's (mine)", NameCheck::Apostrophe},
      {"100% (x)", NameCheck::Percent},
      {"a(b)", NameCheck::OpenParen},
      {"a)b", NameCheck::CloseParen},
      {"a:b'c", NameCheck::Forbidden},  // the forbidden characters come first
      // Names a folder cannot take as they are: the special names, hidden folders and
      // control characters.
      {".", NameCheck::Forbidden},
      {"..", NameCheck::Forbidden},
      {".hidden", NameCheck::Forbidden},
      {"tab\there", NameCheck::Forbidden},
      {"line\nbreak", NameCheck::Forbidden},
      // Blanks and dots elsewhere are kept as typed.
      {" lead", NameCheck::Ok},
      {"trail ", NameCheck::Ok},
      {"dots.", NameCheck::Ok},
      {" .", NameCheck::Ok},
      {"v1.2 final", NameCheck::Ok},
  };
  // The name is converted from UTF-8 so that the control characters in the rows reach the check as
  // typed.
  for (const auto& c : cases) EXPECT_EQ(CheckAlbumName(QString::fromUtf8(c.name)), c.expected) << c.name;
  // CheckSignChar gives the character a result stands for, here "%" for Percent.
  EXPECT_EQ(CheckSignChar(NameCheck::Percent), "%");
}

TEST(AlbumRules, PlainFileNames) {
  // Blanks inside a name are accepted. Empty names, "." and "..", any slash or backslash, and
  // control characters are refused.
  for (const char* ok : {"_1.jpg", "01.jpg", "White.jpg", "a b.jpg"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../_1.jpg", "/etc/passwd", "a\\b.jpg", "x\ty.jpg"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(AlbumRules, LeavesCount) {
  // Only the leading leaf count changes; the rest of the code, a trailing R included, is kept.
  EXPECT_EQ(ChangeLeaves("20A4", 10), "30A4");
  EXPECT_EQ(ChangeLeaves("30LUXR", -10), "20LUXR");
  EXPECT_EQ(ChangeLeaves("10A5", -0), "10A5");
  // No upper limit applies here: 40A4P plus ten gives 50A4P.
  EXPECT_EQ(ChangeLeaves("40A4P", 10), "50A4P");
  // A code without a leading count, such as "KAL", raises VbError.
  EXPECT_THROW(ChangeLeaves("KAL", 10), vb::VbError);
}

// The two checks can differ: "v2" is refused on load but not marked for rewriting on save, while
// empty and " 2" are both.
TEST(AlbumRules, VersionRule) {
  struct Case {
    std::optional<QString> version;
    bool refusedOnLoad;
    bool rewrittenOnSave;
  } cases[] = {
      {std::nullopt, false, false}, {QString("2.9a"), false, false}, {QString("3.0"), false, false},
      {QString("9"), false, false}, {QString("1.5"), true, true},    {QString("0.9"), true, true},
      {QString(""), true, true},    {QString("v2"), true, false},    {QString(" 2"), true, true},
  };
  for (const auto& c : cases) {
    // An absent optional cannot be streamed, so it is shown as "<absent>". VersionNeedsUpdate
    // takes a string, so only present versions reach it.
    const QString shown = c.version ? *c.version : QString("<absent>");
    EXPECT_EQ(VersionRefused(c.version), c.refusedOnLoad) << shown.toStdString();
    if (c.version) {
      EXPECT_EQ(VersionNeedsUpdate(*c.version), c.rewrittenOnSave) << shown.toStdString();
    }
  }
}

TEST(AlbumRules, PagesOfANewAlbum) {
  struct Case {
    const char* code;
    int nr;
    const char* bg;
    const char* paper;
  } cases[] = {
      {"20A4", 2, "", "FFFFFF"},     {"KALP", 5, "White.jpg", ""},    {"KAL", 1, "", "FFFFFF"},
      {"KAL", 2, "January.jpg", ""}, {"KAL", 24, "December.jpg", ""}, {"K1", 2, "Back1.jpg", ""},
      {"CRD1", 4, "Back1.jpg", ""},  {"K2", 3, "", "FFFFFF"},         {"CRD2", 2, "", "FFFFFF"},
      {"CM1", 2, "", "FFFFFF"},      {"POSTER", 1, "", "FFFFFF"},     {"SAMPLE", 2, "", "FFFFFF"},
  };
  for (const auto& c : cases) {
    ProductSpecs s;
    // The specs are decoded with cover "P" before NewPageLook picks the page's look by code, specs
    // and page number.
    DecodeProduct(c.code, "P", s);
    const PageLook look = NewPageLook(c.code, s, c.nr);
    // Each row expects either a background picture or a paper colour, never both. For KAL, page 1
    // is plain white, while pages 2 and 24 get month pictures.
    EXPECT_EQ(look.background, c.bg) << c.code << " " << c.nr;
    EXPECT_EQ(look.paperColor, c.paper) << c.code << " " << c.nr;
  }
}

TEST(AlbumRules, SmallestAlbums) {
  struct Case {
    const char* code;
    const char* cover;
    bool smallest;
  } cases[] = {{"10A4", "P", true}, {"10A4PR", "H", true}, {"10A5", "H", true},  {"10LUXR", "", true},
               {"20A5", "P", true}, {"20A5", "H", false},  {"20A4", "P", false}, {"30LUX", "P", false}};
  // The cover matters: 20A5 is smallest with cover P but not with H.
  for (const auto& c : cases) EXPECT_EQ(IsSmallestAlbum(c.code, c.cover), c.smallest) << c.code << c.cover;
}

TEST(AlbumRules, OffsetsOfATurnedBox) {
  struct Case {
    double r;
    const char* x;
    const char* y;
  } cases[] = {{0, "0", "0"},     {30, "0", "500"},  {90, "0", "H"},   {135, "707", "H"},
               {180, "W", "500"}, {270, "500", "0"}, {300, "433", "0"}};
  for (const auto& c : cases) {
    // Offsets come back as text. At 90 degrees y is the height expression "H" itself, and at 180
    // degrees x is "W".
    const auto t = ComputeTranslations(c.r, "W", "H", 1000, 500);
    ASSERT_TRUE(t.has_value()) << c.r;
    EXPECT_EQ(t->x, c.x) << c.r;
    EXPECT_EQ(t->y, c.y) << c.r;
  }
  // Halves go to the even neighbour: 12.5 x cos(0) = 12.5.
  EXPECT_EQ(ComputeTranslations(180, "W", "H", 0, 12.5)->y, "12");
  // Only angles from 0 up to below 360 give a result; 360 and -10 give none.
  EXPECT_FALSE(ComputeTranslations(360, "W", "H", 1000, 500));
  EXPECT_FALSE(ComputeTranslations(-10, "W", "H", 1000, 500));
}
