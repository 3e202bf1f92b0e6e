// The pages dialog on open albums: which choice it offers, what OK does, and which
// products it is not shown for.
#include <algorithm>
#include <vector>

#include "album/album_create.h"
#include "mainform/album_answers.h"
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
    std::shared_ptr<vb::HeldFolder> folder;
    ASSERT_TRUE(mainform::CreateAlbumFolder(name, &folder));
    LeaveStyleDialog();
    shell::MakeNewAlbum(name, folder);
    ASSERT_EQ(album::Album().PageType, code);
    p->ClearShown();
  }
  // Opens the dialog from the Page menu and checks what it offers (one choice always
  // selected); then clicks the choices `clicks` (0 add, 1 remove) and OK or Cancel.
  void Dialog(bool addEnabled, bool removeEnabled, bool addSelected, bool ok, std::vector<int> clicks = {}) {
    Then<frmPages>([=](frmPages& f) {
      EXPECT_EQ(f.optChangePages[0]->Enabled(), addEnabled);
      EXPECT_EQ(f.optChangePages[1]->Enabled(), removeEnabled);
      EXPECT_EQ(f.optChangePages[0]->Value(), addSelected);
      EXPECT_EQ(f.optChangePages[1]->Value(), !addSelected);
      for (int i : clicks) Click(f.optChangePages[size_t(i)]);
      Click(ok ? f.cmdOK : f.cmdCancel);
    });
    Main().mnuChangePages_Click();
    EXPECT_TRUE(p->QueueEmpty());
  }
};

// The darkest grey of a drawn caption: the control grabbed as the window shows it.
int DarkestDrawn(QWidget* w) {
  const QImage img = w->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
  return darkest;
}

TEST_F(PagesTest, TwoSided20A4Gets20PagesMore) {
  Open("20A4", "P");
  Dialog(true, true, true, true);
  EXPECT_EQ(album::Album().PageType, "30A4");
  EXPECT_EQ(album::Product().PageCount, 60);
  EXPECT_EQ(ShownPages(), 60);
  EXPECT_FALSE(album::Album().AlbumSaved);
}

// At the largest size the add choice is disabled, drawn greyed beside the enabled
// removal, which is selected: OK removes the last ten leaves with what is on them, and
// a press on the greyed choice changes nothing of that.
TEST_F(PagesTest, FullAlbumsPreselectRemovalAndRemovalKeepsTheCurrentPageInside) {
  Open("40A4", "H");
  album::Album().CurPage = 80;
  Then<frmPages>([](frmPages& f) {
    const int add = DarkestDrawn(f.optChangePages[0]), remove = DarkestDrawn(f.optChangePages[1]);
    EXPECT_LT(remove, 60);
    EXPECT_GT(add, remove + 60);
    Click(f.cmdCancel);
  });
  Main().mnuChangePages_Click();
  EXPECT_EQ(album::Album().PageType, "40A4");
  EXPECT_TRUE(album::Album().AlbumSaved);
  const vb::XmlNode page61 = album::Album().oDOM.root().child(60);
  ASSERT_TRUE(page61);
  ASSERT_GT(page61.childCount(), 0) << "the style put boxes on the page";
  Dialog(false, true, false, true);
  EXPECT_EQ(album::Album().PageType, "30A4");
  EXPECT_EQ(ShownPages(), 60);
  EXPECT_EQ(album::Album().oDOM.root().childCount(), 60);
  EXPECT_EQ(album::Album().CurPage, 60);
  EXPECT_FALSE(album::Album().AlbumSaved);
  Open("50LUX", "H");
  Dialog(false, true, false, true, {0});
  EXPECT_EQ(album::Album().PageType, "40LUX");
  EXPECT_EQ(ShownPages(), 80);
  Open("40A4PR", "H");
  Dialog(false, true, false, false);
  EXPECT_EQ(album::Album().PageType, "40A4PR");
}

TEST_F(PagesTest, SmallestA5WithCoverPOffersOnlyAdding) {
  Open("20A5", "P");
  Dialog(true, false, true, false);
  Open("20A5", "H");
  Dialog(true, true, true, false);
  Open("20A5R", "P");
  Dialog(true, false, true, true, {1});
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
