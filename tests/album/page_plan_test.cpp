// The page plan: slot arithmetic, per-page maxima and holes, the picture-box table.
#include <gtest/gtest.h>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/upcalls.h"
#include "platform/vb_error.h"

using namespace album;

TEST(PageSlots, ForwardAndReverse) {
  struct Case {
    int page, ordinal, n, slot;
  } cases[] = {
      {2, 3, 8, 11},   // third picture of page 2, A5
      {2, 3, 24, 27},  // the same in a LUX album
      {3, 1, 45, 91},  // first fixed text of KALP page 3
      {2, 1, 37, 38}, {2, 37, 37, 74},     {2, 45, 45, 90},
      {7, 1, 2, 13},  {7, 2, 2, 14},  // A4 holes of page 7
      {3, 1, 18, 37},                 // top hole of page 3, A5 with cover H
      {1, 1, 16, 1},  {100, 16, 16, 1600},
  };
  for (auto c : cases) {
    EXPECT_EQ(SlotOf(c.page, c.ordinal, c.n), c.slot) << c.page << "/" << c.ordinal;
    EXPECT_EQ(PageOfSlot(c.slot, c.n), c.page) << c.slot;
    EXPECT_EQ(OrdinalOfSlot(c.slot, c.n), c.ordinal) << c.slot;
  }
  EXPECT_THROW(SlotOf(2000, 1, 64), vb::VbError);  // beyond a 16-bit index
}

TEST(PageSlots, MaximaAndHolesPerProduct) {
  struct Case {
    const char* type;
    const char* format;
    const char* cover;
    int pic, txt, holes;
  } cases[] = {
      {"POSTER", "POSTER", "", 64, 64, 0}, {"POSTERP", "POSTERP", "", 64, 64, 0},
      {"20LUX", "LUX", "", 24, 24, 36},    {"20LUXR", "LUX", "", 24, 24, 36},
      {"KALP", "A4P", "", 45, 93, 21},     {"20A4", "A4", "H", 16, 16, 2},
      {"20A4P", "A4P", "", 16, 16, 36},    {"KAL", "A5", "", 8, 93, 25},
      {"20A5", "A5", "P", 8, 8, 2},        {"20A5", "A5", "H", 8, 8, 18},
      {"20A5R", "A5", "", 8, 8, 2},        {"SAMPLE", "A5", "", 8, 8, 2},
      {"CRD1", "CRD1", "", 8, 8, 0},       {"K2", "K2", "", 8, 8, 0},
  };
  for (auto c : cases) {
    const SlotMaxima m = SlotsFor(c.type, c.format);
    EXPECT_EQ(m.pic, c.pic) << c.type;
    EXPECT_EQ(m.txt, c.txt) << c.type;
    EXPECT_EQ(HolesPerPage({c.type, c.format, c.cover}), c.holes) << c.type << c.cover;
  }
}

TEST(PageSlots, PicFilesEntryNeedsFileAndSource) {
  EXPECT_EQ(PicFilesEntry("01.jpg", "/home/a/b.jpg"), "01.jpg|/home/a/b.jpg");
  EXPECT_EQ(PicFilesEntry("01.jpg", ""), "");
  EXPECT_EQ(PicFilesEntry("", "/home/a/b.jpg"), "");
}

TEST(PageSlots, PicFilesPairSplitsAtTheFirstBarAndJoinsBack) {
  // The file is everything before the first "|", the source everything after it; an
  // entry without "|" is no pair and keeps itself as the file.
  struct Case {
    const char* entry;
    const char* file;
    const char* source;
    bool paired;
  } cases[] = {
      {"", "", "", false},
      {"_3.jpg", "_3.jpg", "", false},
      {"|", "", "", true},
      {"_3.jpg|", "_3.jpg", "", true},
      {"|/home/a/b.jpg", "", "/home/a/b.jpg", true},
      {"_3.jpg|/home/a/b.jpg", "_3.jpg", "/home/a/b.jpg", true},
      {"_3.jpg|/home/a|b/c|d.jpg", "_3.jpg", "/home/a|b/c|d.jpg", true},
      {"||", "", "|", true},
  };
  for (auto c : cases) {
    const PicFilesPair pair = PicFilesPair::Read(c.entry);
    EXPECT_EQ(pair.file, c.file) << c.entry;
    EXPECT_EQ(pair.source, c.source) << c.entry;
    EXPECT_EQ(pair.paired, c.paired) << c.entry;
    // Every entry that holds a "|" is written back as it was read.
    if (c.paired) {
      EXPECT_EQ(pair.Entry(), c.entry) << c.entry;
    }
  }
  // A "|" in the file part cannot be told from the separator: it moves into the source.
  const PicFilesPair barInFile = PicFilesPair::Read(PicFilesPair{"a|b.jpg", "/s.jpg"}.Entry());
  EXPECT_EQ(barInFile.file, "a");
  EXPECT_EQ(barInFile.source, "b.jpg|/s.jpg");
}

TEST(PageSlots, TextTagSplitsAtTheFirstBarAndHashAndJoinsBack) {
  struct Case {
    const char* tag;
    const char* align;
    const char* angle;
    const char* text;
  } cases[] = {
      {"", "", "", ""},
      {"LEFT|90#Hello", "LEFT", "90", "Hello"},
      {"CENTER|#", "CENTER", "", ""},
      {"|270#a|b#c", "", "270", "a|b#c"},
      {"RIGHT|90", "RIGHT", "90", ""},
      {"LEFT", "LEFT", "", ""},
      {"LEFT#Hi", "LEFT#Hi", "", "Hi"},
      {"A#B|90#C", "A#B", "90#C", "B|90#C"},
  };
  for (auto c : cases) {
    const TextTag tag = TextTag::Read(c.tag);
    EXPECT_EQ(tag.align, c.align) << c.tag;
    EXPECT_EQ(tag.angle, c.angle) << c.tag;
    EXPECT_EQ(tag.text, c.text) << c.tag;
  }
  // What the page build and the import write reads back field by field.
  for (const TextTag& written :
       {TextTag{"LEFT", "90", "a|b#c\r\nd"}, TextTag{"", "", ""}, TextTag{"RIGHT", "0", ""}}) {
    const TextTag back = TextTag::Read(written.Written());
    EXPECT_EQ(back.align, written.align);
    EXPECT_EQ(back.angle, written.angle);
    EXPECT_EQ(back.text, written.text);
  }
  EXPECT_EQ((TextTag{"CENTER", "180", "x"}.Written()), "CENTER|180#x");
}

TEST(PageSlots, OpenAlbumMaximaAndPicFilesBounds) {
  // The open album's maxima follow its page type and the product's format.
  struct Case {
    const char* type;
    const char* format;
    int pic, txt;
  } cases[] = {{"KALP", "A4P", 45, 93}, {"20LUX", "LUX", 24, 24}, {"KAL", "A5", 8, 93}};
  for (auto c : cases) {
    Album().PageType = c.type;
    Product().AlbumFormat = c.format;
    EXPECT_EQ(PicSlots(), c.pic) << c.type;
    EXPECT_EQ(TxtSlots(), c.txt) << c.type;
  }
  Album() = AlbumState();
  Product() = ProductSpecs();

  // Growing keeps the entries, shrinking drops the ones above the bound, 0 keeps entry 0.
  PagePlan plan;
  plan.ReDimPicFiles(16);
  plan.PicFiles.Set(3, "03.jpg|/a/b.jpg");
  plan.ReDimPicFiles(32);
  EXPECT_EQ(plan.PicFiles.size(), 33u);
  EXPECT_EQ(plan.PicFiles[3], "03.jpg|/a/b.jpg");
  plan.ReDimPicFiles(2);
  EXPECT_EQ(plan.PicFiles.size(), 3u);
  plan.ReDimPicFiles(-1);
  EXPECT_EQ(plan.PicFiles.size(), 1u);
}

TEST(PicFilesTable, UsedPictureMatchesTheSourceExactly) {
  const PicFilesTable table{"x|/p/zero.jpg",   "_1.jpg|/p/a.jpg",   "",
                            "_2.jpg|/P/B.jpg", "_3.jpg|/p/c|d.jpg", "/p/e.jpg"};
  struct Case {
    const char* path;
    bool used;
  } cases[] = {{"/p/a.jpg", true}, {"/p/A.jpg", false},    {"/p/b.jpg", false},
               {"/P/B.jpg", true}, {"/p/zero.jpg", false}, {"/p/c|d.jpg", true},
               {"_1.jpg", false},  {"/p/e.jpg", false},    {"", false}};
  for (auto c : cases) EXPECT_EQ(table.Uses(c.path), c.used) << c.path;
}

// The sources in use follow every change of the table: one source in two boxes stays in
// use until both are emptied; the sources that came or went are told once a batch.
TEST(PicFilesTable, UsedSourcesFollowEveryChange) {
  int told = 0;
  Up().UsedPicturesChanged = [&] { ++told; };
  PicFilesTable& t = Plan().PicFiles;
  t.ReDim(0);
  (void)t.TakeChangedSources();
  t.ReDim(4);
  t.Set(1, "_1.jpg|/p/a.jpg");
  t.Set(2, "_2.jpg|/p/a.jpg");
  t.Set(3, "_3.jpg|/p/b.jpg");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(t.TakeChangedSources(), QSet<QString>({"/p/a.jpg", "/p/b.jpg"}));
  t.Set(1, "");
  EXPECT_TRUE(t.Uses("/p/a.jpg"));  // still in box 2
  EXPECT_TRUE(t.TakeChangedSources().isEmpty());
  t.Set(3, "_3.jpg|/p/c.jpg");
  EXPECT_EQ(told, 2);
  t.ReDim(1);  // boxes 2 to 4 gone
  EXPECT_FALSE(t.Uses("/p/a.jpg"));
  EXPECT_FALSE(t.Uses("/p/c.jpg"));
  EXPECT_EQ(t.TakeChangedSources(), QSet<QString>({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
  t.Set(1, "_4.jpg|/p/d.jpg");
  t = PicFilesTable{"", "", "_9.jpg|/p/e.jpg"};
  EXPECT_FALSE(t.Uses("/p/d.jpg"));
  EXPECT_TRUE(t.Uses("/p/e.jpg"));
  EXPECT_EQ(t.TakeChangedSources(), QSet<QString>({"/p/d.jpg", "/p/e.jpg"}));
  EXPECT_THROW(t.Set(3, "x"), vb::VbError);
  Plan() = PagePlan();
  EXPECT_FALSE(t.Uses("/p/e.jpg"));
  EXPECT_EQ(t.TakeChangedSources(), QSet<QString>({"/p/e.jpg"}));
  EXPECT_EQ(told, 4);
  ResetUpCalls();
}

// Twips of a control to page units: the page view's scale only for the page shown
// large, the overview's thumbnail scale for every other page.
TEST(PageUnits, ScaleOfThePageShownLarge) {
  Plan().ThumbScale = 0.1f;
  View() = PageView{};
  EXPECT_EQ(PageShownLarge(), 0);
  EXPECT_EQ(TwipsToPageUnits(420, 1), 4200);  // overview
  View().Page = 1;
  View().fResz = 1.5f;
  View().ZoomFactor = 2;
  EXPECT_EQ(PageShownLarge(), 1);
  EXPECT_EQ(TwipsToPageUnits(3000, 1), 1000);  // shown large, zoomed in
  EXPECT_EQ(TwipsToPageUnits(420, 2), 4200);   // another page: still the thumbnail
  EXPECT_EQ(TwipsToUnitsAt(11829, 1.5), 7886);
  EXPECT_EQ(TwipsToUnitsAt(2.5, 1), 2);  // halves to even
  EXPECT_EQ(TwipsToUnitsAt(100, 0), 0);
  View() = PageView{};
}

// A value read back within the screen's precision of the stored one keeps it; a move
// beyond it is taken.
TEST(PageUnits, UnmovedValuesKeepWhatWasStored) {
  Plan().ThumbScale = 0.1f;
  View() = PageView{1, 1.5f, 0, 0, 1};
  struct Case {
    int units;
    const char* stored;
    int page;
    int want;
  } cases[] = {
      {1002, "1000", 1, 1000}, {1990, "2000", 1, 2000},  // drift of the round trip
      {1011, "1000", 1, 1011},                           // beyond a twip of the overview: moved
      {1000, "", 1, 1000},     {1000, "x", 1, 1000},     // nothing stored
      {4212, "4200", 2, 4200}, {4230, "4200", 2, 4230},  // a page in the overview
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeepUnmoved(c.units, c.stored, c.page), c.want) << c.units << c.stored;
  EXPECT_EQ(KeepUnmoved(1015, "1000", 1, 5), 1000);  // within a fitted picture's pixel
  View() = PageView{};
}
