// The text box commands called as the pop-up menu would after a press on a box:
// quarter turns, emptying, removing and duplicating.

#include <gtest/gtest.h>

#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/upcalls.h"
#include "pageview/page_view.h"
#include "placement/current_element.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "text/text_box.h"
#include "text/text_commands.h"
#include "text_fixture.h"

using namespace texttest;

namespace {

TEST(QuarterTurn, FourTurnsEachWayComeBack) {
  // Box at 6000, 3000, 3000 x 600 at angle 0.
  struct Step {
    bool clockwise;
    text::TurnedBox after;
  } steps[] = {
      {true, {-90, 5400, 3600, 600, 3000}},  {true, {-180, 2400, 3000, 3000, 600}},
      {true, {-270, 5400, 0, 600, 3000}},    {true, {0, 6000, 3000, 3000, 600}},
      {false, {90, 5400, 0, 600, 3000}},     {false, {180, 2400, 3000, 3000, 600}},
      {false, {270, 5400, 3600, 600, 3000}}, {false, {0, 6000, 3000, 3000, 600}},
      {true, {-90, 5400, 3600, 600, 3000}},  {false, {0, 6000, 3000, 3000, 600}},
  };
  text::TurnedBox box{0, 6000, 3000, 3000, 600};
  std::optional<int> angle;  // no ROTATION at first
  for (const Step& s : steps) {
    box = text::QuarterTurn(angle, s.clockwise, box.left, box.top, box.width, box.height);
    EXPECT_EQ(box, s.after) << s.after.angle;
    angle = box.angle;
  }
  // Turns keep the sign: -90 turned back gives 0, 90 clockwise gives 0, -270 + 90 = -180.
  EXPECT_EQ(text::QuarterTurn(90, true, 0, 0, 10, 20).angle, 0);
  EXPECT_EQ(text::QuarterTurn(-270, false, 0, 0, 10, 20).angle, -180);
  // An angle that is no quarter turn keeps its place; the size is still exchanged.
  EXPECT_EQ(text::QuarterTurn(45, true, 7, 8, 10, 20), (text::TurnedBox{-45, 7, 8, 20, 10}));
}

const QString kPage =
    "<PAGE NR=\"1\"><TEXT LEFT=\"1000\" TOP=\"1000\" WIDTH=\"3000\" HEIGHT=\"600\" HALIGN=\"RIGHT\" "
    "ROTATION=\"\">Hello</TEXT><TEXT LEFT=\"1000\" TOP=\"2500\" WIDTH=\"3000\" HEIGHT=\"600\" "
    "HALIGN=\"LEFT\" "
    "ROTATION=\"0\"></TEXT><TEXT LEFT=\"1000\" TOP=\"4000\" WIDTH=\"3000\" HEIGHT=\"600\" HALIGN=\"LEFT\" "
    "ROTATION=\"-90\">Third</TEXT></PAGE><PAGE NR=\"2\"/>";

class TextCommands : public TextBoxes {
 protected:
  void SetUp() override {
    OpenXml(kPage);
    album::Album().CurPage = 1;
    pageview::State().Page = 1;  // shown large
    pageview::State().fResz = 1;
    pageview::State().ZoomFactor = 1;
  }
  void Press(int page, int k) { placement::Cur().CurTxtIndex = Slot(page, k); }
};

TEST_F(TextCommands, QuarterTurnWritesAngleGeometryAndTag) {
  Press(1, 1);
  vb::PictureBox& b = M().txtPage[Slot(1, 1)];
  b.Move(6000, 3000, 3000, 600);
  // A page with room for the turned box and its trim lines at its edges: the page keeps
  // the box where the turn puts it.
  M().frmPage[1].Move(0, 0, 800, 600);      // in the pixels of the page panel: 12000 x 9000 twips
  album::Product().PageWidthUnits = 12000;  // as many page units at the scale of 1
  album::Product().PageHeightUnits = 9000;
  const pageview::ViewControls& c = pageview::Controls();
  c.linLine[1]->X1(0), c.linLine[2]->Y1(0), c.linLine[3]->X1(12000), c.linLine[4]->Y1(9000);
  text::mnuRotTextBox1_Click();
  const vb::XmlNode e = Text(1, 1);
  EXPECT_EQ(e.attr("ROTATION"), "-90");
  EXPECT_EQ(QStringList({e.attr("LEFT"), e.attr("TOP"), e.attr("WIDTH"), e.attr("HEIGHT")}),
            QStringList({"5400", "3600", "600", "3000"}));
  EXPECT_EQ(b.Tag(), "RIGHT|-90#Hello");
  EXPECT_FALSE(b.Shape().isNull());
  EXPECT_FALSE(album::Album().AlbumSaved);
  // The empty box stays a placeholder and gets its outline on its new edges.
  Press(1, 2);
  text::mnuRotTextBox2_Click();
  const vb::Frame& f = M().frmTxtPage[Slot(1, 2)];
  EXPECT_EQ(Text(1, 2).attr("ROTATION"), "90");
  EXPECT_EQ(M().linTxtPageRightBorder[Slot(1, 2)].X1(), f.Width() - vb::TwipsPerPixelX);
  EXPECT_EQ(M().linTxtPageBottomBorder[Slot(1, 2)].Y1(), f.Height() - vb::TwipsPerPixelY);
  // At fResz 0.75 and zoom 2 the twips are halved and scaled back.
  pageview::State().fResz = 0.75f;
  pageview::State().ZoomFactor = 2;
  Press(1, 3);
  vb::PictureBox& third = M().txtPage[Slot(1, 3)];
  third.Move(3000, 3000, 600, 1500);
  text::mnuRotTextBox2_Click();
  EXPECT_EQ(Text(1, 3).attr("ROTATION"), "0");
  EXPECT_EQ(Text(1, 3).attr("WIDTH"), "1000");
}

TEST_F(TextCommands, EmptyingKeepsSettingsAndPlace) {
  Press(1, 1);
  const int i = Slot(1, 1);
  const double left = M().txtPage[i].Left();
  const QString tag = M().txtPage[i].Tag();
  text::mnuDeleteText_Click();
  EXPECT_FALSE(M().txtPage.IsLoaded(i));
  ASSERT_TRUE(M().frmTxtPage.IsLoaded(i));
  EXPECT_EQ(M().frmTxtPage[i].Left(), left);
  EXPECT_EQ(M().frmTxtPage[i].Tag(), tag);
  EXPECT_EQ(Text(1, 1).text(), "");
  EXPECT_EQ(Text(1, 1).attr("HALIGN"), "RIGHT");
}

TEST_F(TextCommands, RemovingMovesTheLaterBoxesDown) {
  Press(1, 1);
  const double secondTop = M().frmTxtPage[Slot(1, 2)].Top(), thirdTop = M().txtPage[Slot(1, 3)].Top();
  text::mnuDeleteTextbox_Click();
  ASSERT_EQ(album::Album().oDOM.root().child(0).children("TEXT").size(), 2u);
  EXPECT_EQ(Text(1, 1).attr("TOP"), "2500");
  // The empty box alone at the first slot, the drawn one alone at the second, nothing after.
  EXPECT_TRUE(M().frmTxtPage.IsLoaded(Slot(1, 1)));
  EXPECT_FALSE(M().txtPage.IsLoaded(Slot(1, 1)));
  EXPECT_EQ(M().frmTxtPage[Slot(1, 1)].Top(), secondTop);
  EXPECT_TRUE(M().txtPage.IsLoaded(Slot(1, 2)));
  EXPECT_FALSE(M().frmTxtPage.IsLoaded(Slot(1, 2)));
  EXPECT_EQ(M().txtPage[Slot(1, 2)].Top(), thirdTop);
  EXPECT_FALSE(M().txtPage.IsLoaded(Slot(1, 3)) || M().frmTxtPage.IsLoaded(Slot(1, 3)));
  // The page's last box goes alone.
  Press(1, 2);
  text::mnuDeleteTextbox_Click();
  EXPECT_EQ(album::Album().oDOM.root().child(0).children("TEXT").size(), 1u);
  EXPECT_TRUE(M().frmTxtPage.IsLoaded(Slot(1, 1)));
  EXPECT_FALSE(M().txtPage.IsLoaded(Slot(1, 2)));
}

TEST_F(TextCommands, DuplicateIsAnEmptyBoxBesideWithDefaults) {
  vb::SaveSetting(Texts().AppName, "Settings", "FontSize", "20pt");
  Press(1, 3);
  const vb::PictureBox& src = M().txtPage[Slot(1, 3)];
  text::mnuCopyTextBox_Click();
  const int fresh = Slot(1, 4);
  ASSERT_TRUE(M().frmTxtPage.IsLoaded(fresh));
  EXPECT_EQ(M().frmTxtPage[fresh].Left(), src.Left() + 50);
  EXPECT_EQ(M().frmTxtPage[fresh].Width(), src.Width());
  EXPECT_EQ(M().frmTxtPage[fresh].Tag(), "LEFT|-90#");
  const vb::XmlNode e = Text(1, 4);
  EXPECT_EQ(e.attrNames(), QStringList({"LEFT", "TOP", "WIDTH", "HEIGHT", "SIZE", "FONT", "COLOR", "EMPH",
                                        "HALIGN", "UNDERLINE", "ROTATION"}));
  EXPECT_EQ(e.attr("SIZE"), "20pt");
  EXPECT_EQ(e.attr("FONT"), "Times New Roman");
  EXPECT_EQ(e.attr("HALIGN"), "CENTER");
  EXPECT_EQ(e.attr("ROTATION"), "-90");
  EXPECT_EQ(e.text(), "");
  EXPECT_EQ(placement::Cur().CurTxtIndex, Slot(1, 3));
}

TEST_F(TextCommands, DuplicateOnAFullPageSaysSo) {
  for (int k = 4; k <= album::TxtSlots(); ++k) {
    Press(1, 1);
    text::mnuCopyTextBox_Click();
  }
  prompts_->ClearShown();
  const size_t before = album::Album().oDOM.root().child(0).children("TEXT").size();
  text::mnuCopyTextBox_Click();
  EXPECT_EQ(album::Album().oDOM.root().child(0).children("TEXT").size(), before);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_TRUE(prompts_->Shown("MsgBox")[0].text.contains(QString::number(album::TxtSlots())));
}

}  // namespace
