// Pages added and removed at the album's end keep the page model's blocks.
#include <gtest/gtest.h>

#include "album/album_pages.h"
#include "album/page_plan.h"
#include "overview_test_util.h"
#include "shell/album_commands.h"

using namespace ovtest;

// Each fixture album gets pages added at its end and then the same number removed. The page
// model's control arrays keep an unused element 0, so hole shapes must number 1 + holes × pages
// and page frames pages + 1.
TEST(OverviewPages, AddingAndRemovingKeepsSlotsHolesAndTable) {
  FreshOverview();
  vb::ScopedScriptedPrompts prompts;
  // holes is the hole count on one page; firstNewCaption is the expected caption of the first
  // added page's option.
  struct Case {
    const char* album;
    int add;
    int holes;
    const char* firstNewCaption;
  } cases[] = {
      {"TwoSidedA4", 20, 2, "Page 21"},
      {"OneSidedA5H", 10, 18, "Page 21"},  // page 11 of a one-sided album is sheet side 21
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album);
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum(c.album)));
    auto& m = M();
    const int before = m.PageCount();
    // n picture slots per page; PicFiles also keeps an unused entry 0, hence the size() - 1
    // comparisons.
    const int n = album::PicSlots();
    shell::ShowPagesAdded(album::AddPages(c.add));
    const int after = before + c.add;
    EXPECT_EQ(m.PageCount(), after);
    EXPECT_EQ(album::Product().PageCount, after);
    EXPECT_EQ(m.optPage[before + 1].Caption(), c.firstNewCaption);
    EXPECT_TRUE(m.optPage[after].Visible());
    EXPECT_TRUE(m.frmPage[after].Visible());
    // Example: two holes per page on 40 pages gives 81 hole shapes.
    EXPECT_EQ(m.shpHole.Count(), 1 + c.holes * after);
    // The highest hole index belongs to the last page and carries that page's number as its Tag.
    EXPECT_EQ(m.shpHole[c.holes * after].Tag(), QString::number(after));
    EXPECT_EQ(album::Plan().PicFiles.size() - 1, size_t(after * n));
    // Any box a style gave a new page lies in that page's block.
    for (vb::Frame& f : m.frmPicPage)
      if (f.Index() > before * n) {
        // Slot i lies in the block of page (i - 1) / n + 1; with n = 4, slot 9 belongs to page 3.
        EXPECT_EQ(&*f.Container(), static_cast<vb::ContainerWidget*>(&m.frmPage[(f.Index() - 1) / n + 1]));
      }

    // Deleting as many pages as were added must bring every count back to its value before the
    // add.
    shell::ShowPagesRemoved(album::DeletePages(c.add));
    EXPECT_EQ(m.PageCount(), before);
    EXPECT_EQ(m.frmPage.Count(), before + 1);
    EXPECT_EQ(m.frmHoles.Count(), before + 1);
    EXPECT_EQ(m.shpHole.Count(), 1 + c.holes * before);
    EXPECT_EQ(album::Plan().PicFiles.size() - 1, size_t(before * n));
    EXPECT_LE(m.frmPicPage.UBound(), before * n);
    // Frames and text boxes each fill at most TxtSlots per remaining page, hence the factor 2.
    EXPECT_LE(m.frmTxtPage.UBound() + m.txtPage.UBound(), 2 * before * album::TxtSlots());
    // Passes only if nothing reported mentions AddPages or DeletePages; on failure every report is
    // printed.
    EXPECT_TRUE(Reported().filter("AddPages").isEmpty() && Reported().filter("DeletePages").isEmpty())
        << Reported().join("; ").toStdString();
  }
}

TEST(OverviewPages, NewAlbumsAreBuiltWithTheirBlocks) {
  FreshOverview();
  vb::ScopedScriptedPrompts prompts;
  struct Case {
    const char* code;
    const char* cover;
    int pages;
    int holes;
    int grid;
  } cases[] = {{"10A4", "P", 20, 2, 0}, {"KALP", "", 12, 21, 12}, {"CRD1", "", 40, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(CreateNewAlbum(c.code, c.cover));
    auto& m = M();
    EXPECT_EQ(m.PageCount(), c.pages);
    EXPECT_EQ(m.shpHole.Count(), 1 + c.holes * c.pages);
    EXPECT_EQ(album::Plan().PicFiles.size() - 1, size_t(c.pages * album::PicSlots()));
    // A calendar page holds 37 fixed images and 45 fixed labels; KALP with 12 grid pages gives 445
    // and 541.
    EXPECT_EQ(m.fpicPage.Count(), 1 + 37 * c.grid);
    EXPECT_EQ(m.ftxtPage.Count(), 1 + 45 * c.grid);
    // A calendar's grid elements fill exactly their blocks, page by page.
    for (vb::Image& f : m.fpicPage)
      if (f.Index() > 0) {
        // Fixed image k sits on page (k - 1) / 37 + 1, so image 38 opens page 2's block.
        EXPECT_EQ(&*f.Container(), static_cast<vb::ContainerWidget*>(&m.frmPage[(f.Index() - 1) / 37 + 1]));
      }
    for (vb::Label& l : m.ftxtPage)
      if (l.Index() > 0) {
        EXPECT_EQ(&*l.Container(), static_cast<vb::ContainerWidget*>(&m.frmPage[(l.Index() - 1) / 45 + 1]));
      }
  }
  // M() now holds the last album built, CRD1.
  EXPECT_EQ(M().optPage[2].Caption(), "Back 1");
}
