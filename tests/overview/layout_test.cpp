// Overview arithmetic: miniature geometry, font sizes, captions, mirroring,
// navigation targets and the structural checks of an album document.
#include <gtest/gtest.h>

#include "overview/album_check.h"
#include "overview/overview_layout.h"

using namespace overview;

// The fourth value, 0.5 * 11 = 5.5, goes up to the even 6, so neither truncation nor rounding half
// up could give all four expected values.
TEST(OverviewLayout, ThumbRectRoundsEachValueHalfToEven) {
  // Exact products pass unchanged: 2000 * 0.2 = 400, 1000 * 0.2 = 200, 500 * 0.2 = 100.
  EXPECT_EQ(ThumbRect(2000, 1000, 2000, 500, 0.2f), (TwipRect{400, 200, 400, 100}));
  // 0.5 * 5 = 2.5 -> 2, 0.5 * 7 = 3.5 -> 4, 0.5 * 9 = 4.5 -> 4
  EXPECT_EQ(ThumbRect(5, 7, 9, 11, 0.5f), (TwipRect{2, 4, 4, 6}));
}

TEST(OverviewLayout, FontSizeAtScale) {
  auto s = FontSizeAt("12pt", 400, 2000, 214, 7886);  // A5 at ThumbScale 0.2
  ASSERT_TRUE(s);
  EXPECT_NEAR(*s, 1.56, 0.005);
  // A zero in any of the last three arguments gives no size at all rather than a number.
  EXPECT_FALSE(FontSizeAt("12pt", 400, 0, 214, 7886));
  EXPECT_FALSE(FontSizeAt("12pt", 400, 2000, 0, 7886));
  EXPECT_FALSE(FontSizeAt("12pt", 400, 2000, 214, 0));
}

TEST(OverviewLayout, TemplateHeightsFollowThePrintSize) {
  // With these arguments the frame is 96 * 214 / 301, about 68.25, and the slot is 28 taller than
  // the frame.
  auto s = TemplateHeights(96, 68, 301, 214, 15);
  EXPECT_FLOAT_EQ(s.frameHeight, 96.0f * 214 / 301);
  EXPECT_FLOAT_EQ(s.slotHeight, s.frameHeight + 28);
  EXPECT_FLOAT_EQ(TemplateHeights(96, 68, 0, 0, 15).frameHeight, 68);  // no print size: kept
}

TEST(OverviewLayout, SlotCaptions) {
  // Month names are appended January first, so their order is the calendar's.
  CaptionTexts t{"Page", "Front", "Back", {}};
  for (const char* m : {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                        "October", "November", "December"})
    t.monthNames << m;
  // A caption's number need not be the slot's: 20A5R slot 3 reads "Page 5". KALP starting at month
  // 5 of 2007 puts May in slot 1, December in slot 8 and wraps to January 2008 in slot 9. KAL
  // gives two slots per month, so slot 24 is "December 2", and CRD1 alternates Front and Back,
  // counting pairs.
  struct Case {
    CaptionProduct pr;
    int page;
    const char* caption;
  } cases[] = {
      {{"20A5R", true, false}, 3, "Page 5"},
      {{"POSTER", true, false}, 1, "Page 1"},
      {{"KALP", true, false, 5, 2007}, 8, "December 2007"},
      {{"KALP", true, false, 5, 2007}, 9, "January 2008"},
      {{"KAL", false, true}, 1, "January 1"},
      {{"KAL", false, true}, 2, "January 2"},
      {{"KAL", false, true}, 24, "December 2"},
      {{"CRD1", false, true}, 1, "Front 1"},
      {{"CRD1", false, true}, 2, "Back 1"},
      {{"CRD1", false, true}, 3, "Front 2"},
      {{"20A4", false, false}, 7, "Page 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(PageCaption(c.pr, t, c.page), c.caption) << c.caption;
}

// In these cases only page 2 of a two-sided product is mirrored, never page 3, a single-sided
// product or a numbered name such as 12.jpg, and with verso set the page's own background is not
// mirrored either.
TEST(OverviewLayout, BackgroundMirroring) {
  struct Case {
    const char* type;
    bool single;
    bool verso;
    int page;
    const char* bg;
    bool album, own;
  } cases[] = {
      {"20A4", false, false, 2, "Sea.jpg", true, true},   {"20A4", false, false, 3, "Sea.jpg", false, false},
      {"20A4", false, false, 2, "12.jpg", false, false},  // the user's own picture
      {"20A4R", true, false, 2, "Sea.jpg", false, false}, {"KAL", false, true, 2, "Sea.jpg", false, false},
      {"CRD1", false, true, 2, "Sea.jpg", true, false},  // album-wide test asks for "KAL" only
  };
  for (auto c : cases) {
    EXPECT_EQ(MirrorAlbumBackground(c.type, c.single, c.page, c.bg), c.album) << c.type << c.page;
    EXPECT_EQ(MirrorPageBackground(c.verso, c.single, c.page, c.bg), c.own) << c.type << c.page;
  }
  // An empty background is never mirrored.
  EXPECT_FALSE(MirrorAlbumBackground("20A4", false, 2, ""));
}

TEST(OverviewLayout, NavigationTargets) {
  // No target comes back when the move would land on the current page, such as First on page 1 or
  // Next on the last, or when there are no pages.
  struct Case {
    NavOp op;
    int cur, count;
    std::optional<int> target;
  } cases[] = {
      {NavOp::First, 1, 5, std::nullopt},
      {NavOp::Previous, 1, 5, std::nullopt},
      {NavOp::First, 3, 5, 1},
      {NavOp::Previous, 3, 5, 2},
      {NavOp::Next, 5, 5, std::nullopt},
      {NavOp::Last, 5, 5, std::nullopt},
      {NavOp::Next, 2, 5, 3},
      {NavOp::Last, 2, 5, 5},
      {NavOp::Next, 0, 0, std::nullopt},
      {NavOp::First, 0, 0, std::nullopt},
  };
  for (auto c : cases) EXPECT_EQ(NavTarget(c.op, c.cur, c.count, c.count + 1), c.target) << c.cur;
}

TEST(AlbumCheck, RefusesWhatTheModelCannotHold) {
  using album::AlbumFault;
  // The PageCounts fields run page number, pictures, texts, calendar pictures and calendar texts;
  // omitted counts are zero.
  auto pages = [](std::initializer_list<PageCounts> l) { return std::vector<PageCounts>(l); };
  // A refusal with no fault tests false; eight pictures and eight texts, exactly at the limits,
  // are accepted, and so is an album with no pages.
  EXPECT_FALSE(CheckAlbumShape({"ALBUM", pages({{"1", 8, 8}, {"2"}})}, 8, 8));
  EXPECT_FALSE(CheckAlbumShape({"ALBUM", {}}, 8, 8));
  // Page-number faults give the expected number and then the one found; count faults give the
  // page, the count and the limit. The first two limits are the arguments; calendar limits are 37
  // pictures and 45 texts, independent of the arguments.
  struct Case {
    AlbumShape shape;
    album::AlbumRefusal refusal;
  } cases[] = {
      {{"STYLES", pages({{"1"}})}, {AlbumFault::NotAnAlbum, {"STYLES"}}},
      {{"ALBUM", pages({{"1"}, {"3"}})}, {AlbumFault::PageNumber, {"2", "3"}}},
      {{"ALBUM", pages({{"2"}, {"1"}})}, {AlbumFault::PageNumber, {"1", "2"}}},
      {{"ALBUM", pages({{"1"}, {"2", 9}})}, {AlbumFault::TooManyPictures, {"2", "9", "8"}}},
      {{"ALBUM", pages({{"1", 0, 9}})}, {AlbumFault::TooManyTexts, {"1", "9", "8"}}},
      {{"ALBUM", pages({{"1", 0, 0, 38}})}, {AlbumFault::TooManyCalendarPictures, {"1", "38", "37"}}},
      {{"ALBUM", pages({{"1", 0, 0, 0, 46}})}, {AlbumFault::TooManyCalendarTexts, {"1", "46", "45"}}},
  };
  for (const auto& c : cases) {
    const album::AlbumRefusal r = CheckAlbumShape(c.shape, 8, 8);
    EXPECT_EQ(r.fault, c.refusal.fault) << c.refusal.values.join(' ').toStdString();
    EXPECT_EQ(r.values, c.refusal.values);
  }
  // Slot numbers stay 16-bit: 728 pages of 45 calendar texts are 32760 slots, 729 are 32805.
  for (int n : {728, 729}) {
    AlbumShape many{"ALBUM", {}};
    // These pages carry zero counts, so the refusal at 729 rests on the page count alone, as if
    // each page held the 45 calendar texts allowed.
    for (int p = 1; p <= n; ++p) many.pages.push_back({QString::number(p)});
    const album::AlbumRefusal r = CheckAlbumShape(many, 8, 8);
    EXPECT_EQ(r.fault, n == 728 ? AlbumFault::None : AlbumFault::TooManyPages) << n;
  }
}
