// The pages dialog on open albums: which choice it offers, what OK does, and which
// products it is not shown for.
#include "album/album_create.h"
#include "shell/album_commands.h"
#include "wizard/frm_pages.h"
#include "wizard_fixture.h"

using namespace wizard;

class PagesTest : public WizardWindowTest {
 protected:
  void Open(const QString& code, const QString& cover) {
    static int serial = 0;
    const QString name = "P" + QString::number(++serial);
    album::Album().PageType = code;
    album::Album().CoverType = cover;
    ASSERT_TRUE(album::CreateAlbumFolder(name));
    LeaveStyleDialog();
    shell::MakeNewAlbum(name);
    ASSERT_EQ(album::Album().PageType, code);
    p->ClearShown();
  }
  // Opens the dialog from the Page menu; `ok` presses OK after the checks.
  void Dialog(bool addEnabled, bool removeEnabled, bool removeSelected, bool ok) {
    Then<frmPages>([=](frmPages& f) {
      EXPECT_EQ(f.optChangePages[0]->Enabled(), addEnabled);
      EXPECT_EQ(f.optChangePages[1]->Enabled(), removeEnabled);
      EXPECT_EQ(f.optChangePages[1]->Value(), removeSelected);
      Click(ok ? f.cmdOK : f.cmdCancel);
    });
    Main().mnuChangePages_Click();
    EXPECT_TRUE(p->QueueEmpty());
  }
};

TEST_F(PagesTest, TwoSided20A4Gets20PagesMore) {
  Open("20A4", "P");
  Dialog(true, true, false, true);
  EXPECT_EQ(album::Album().PageType, "30A4");
  EXPECT_EQ(album::Product().PageCount, 60);
  EXPECT_EQ(ShownPages(), 60);
  EXPECT_FALSE(album::Album().AlbumSaved);
}

TEST_F(PagesTest, FullAlbumsOfferOnlyRemovalAndRemovalKeepsTheCurrentPageInside) {
  Open("40A4", "H");
  album::Album().CurPage = 80;
  Dialog(false, true, true, true);
  EXPECT_EQ(album::Album().PageType, "30A4");
  EXPECT_EQ(ShownPages(), 60);
  EXPECT_EQ(album::Album().CurPage, 60);
  Open("50LUX", "H");
  Dialog(false, true, true, false);
  EXPECT_EQ(album::Album().PageType, "50LUX");
}

TEST_F(PagesTest, SmallestA5WithCoverPOffersOnlyAdding) {
  Open("20A5", "P");
  Dialog(true, false, false, false);
  Open("20A5", "H");
  Dialog(true, true, false, false);
  Open("20A5R", "P");
  Dialog(true, false, false, true);
  EXPECT_EQ(album::Album().PageType, "30A5R");
  EXPECT_EQ(ShownPages(), 30);
}

TEST_F(PagesTest, NoDialogForCalendarsCardsPostersAndSamples) {
  for (const char* code : {"KAL", "KALP", "CRD1", "POSTER", "SAMPLE"}) {
    Open(code, "");
    Main().mnuChangePages_Click();
    EXPECT_TRUE(p->Shown("Modal").empty()) << code;
  }
}
