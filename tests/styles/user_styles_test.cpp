// The user's style library: reordering, mirroring and saving a page as a style, and the
// commands that save Styles2.xml.

#include <gtest/gtest.h>

#include "album/album_state.h"
#include "album/product_table.h"
#include "common/test_env.h"
#include "common/tiny_disk.h"
#include "library_docs.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "styles/user_styles.h"

using namespace styles;
using libtest::Doc;
using libtest::kA4;

namespace {

// The ID attributes of the root's children, in order.
QString Ids(const vb::XmlDoc& d) {
  QStringList out;
  for (const vb::XmlNode& c : d.root().children()) out << c.attr("ID");
  return out.join(",");
}

// ReorderedStyles(n, from, to) returns the old numbers in their new order: entry `from` moves to
// position `to` and the entries between shift by one. For example, (6, 2, 5) gives 1,3,4,5,2,6.
// When from equals to, the order is unchanged.
TEST(UserStyles, ReorderTable) {
  using V = std::vector<int>;
  EXPECT_EQ(ReorderedStyles(6, 2, 5), (V{1, 3, 4, 5, 2, 6}));
  EXPECT_EQ(ReorderedStyles(6, 5, 2), (V{1, 5, 2, 3, 4, 6}));
  EXPECT_EQ(ReorderedStyles(6, 1, 2), (V{2, 1, 3, 4, 5, 6}));
  EXPECT_EQ(ReorderedStyles(6, 3, 6), (V{1, 2, 4, 5, 6, 3}));
  EXPECT_EQ(ReorderedStyles(6, 4, 4), (V{1, 2, 3, 4, 5, 6}));
}

// Only the A4 entries count as styles, and the entry with ID h is not counted either, so style 3
// is ID 3. A5 and LUX entries keep their places.
TEST(UserStyles, MoveEntryKeepsOtherProductsInPlace) {
  // Six A4 styles with other products' entries and a hidden A4 entry between them.
  const QString xml =
      "<STYLES><STYLE TYPE='A4' ID='1'/><STYLE TYPE='A5' ID='x'/><STYLE TYPE='A4' ID='2'/>"
      "<STYLE TYPE='A4' ID='h'><PICTURE LEFT='-811'/></STYLE><STYLE TYPE='A4' ID='3'/><STYLE TYPE='A4' "
      "ID='4'/>"
      "<STYLE TYPE='A4' ID='5'/><STYLE TYPE='A4' ID='6'/><STYLE TYPE='LUX' ID='y'/></STYLES>";
  vb::XmlDoc d = Doc(xml);
  // Moving down places ID 2 directly after style 5. Moving up, in the next case, places ID 5
  // directly before ID 2, ahead of h.
  ASSERT_TRUE(MoveStyleEntry(d, 2, 5, kA4));
  EXPECT_EQ(Ids(d), "1,x,h,3,4,5,2,6,y");
  d = Doc(xml);
  ASSERT_TRUE(MoveStyleEntry(d, 5, 2, kA4));
  EXPECT_EQ(Ids(d), "1,x,5,2,h,3,4,6,y");
  d = Doc(xml);
  ASSERT_TRUE(MoveStyleEntry(d, 1, 6, kA4));  // onto the last: directly after it, before LUX
  EXPECT_EQ(Ids(d), "x,2,h,3,4,5,6,1,y");
  d = Doc(xml);
  // The call returns false when from equals to or when a number is past the six styles, and the
  // document stays as it was.
  EXPECT_FALSE(MoveStyleEntry(d, 3, 3, kA4));
  EXPECT_FALSE(MoveStyleEntry(d, 3, 7, kA4));
  EXPECT_EQ(Ids(d), "1,x,2,h,3,4,5,6,y");
}

// For a left-right mirror on a page 10000 wide, the new LEFT is 10000 − margin − WIDTH − LEFT. For
// example, 10000 − 400 − 3000 − 0 = 6600, and for LEFT −400 it is 7000. For an up-down mirror on a
// page 7000 high, the new TOP is 7000 − HEIGHT − TOP, so 7000 − 2000 − 1000 = 4000. The rows also
// fix each ROTATION result, and an empty ROTATION stays empty.
TEST(UserStyles, MirrorTable) {
  struct Case {
    const char* box;
    bool leftRight;
    int margin;
    const char* want;  // LEFT/TOP and ROTATION after the mirror
  } cases[] = {
      {"<PICTURE LEFT='0' TOP='0' WIDTH='3000' HEIGHT='100'/>", true, 400, "6600,0,"},
      {"<PICTURE LEFT='-400' TOP='0' WIDTH='3000' HEIGHT='100'/>", true, 400, "7000,0,"},
      {"<PICTURE LEFT='0' TOP='0' WIDTH='3000' HEIGHT='100'/>", true, 0, "7000,0,"},
      {"<PICTURE LEFT='0' TOP='0' WIDTH='3000' HEIGHT='100' ROTATION='30'/>", true, 400, "6600,0,330"},
      {"<PICTURE LEFT='0' TOP='0' WIDTH='3000' HEIGHT='100' ROTATION='-30'/>", true, 400, "6600,0,30"},
      {"<PICTURE LEFT='0' TOP='0' WIDTH='3000' HEIGHT='100' ROTATION='0'/>", true, 400, "6600,0,0"},
      {"<PICTURE LEFT='0' TOP='0' WIDTH='3000' HEIGHT='100' ROTATION=''/>", true, 400, "6600,0,"},
      {"<TEXT LEFT='100' TOP='0' WIDTH='900' HEIGHT='100' ROTATION='90'/>", true, 400, "8600,0,-90"},
      {"<TEXT LEFT='100' TOP='0' WIDTH='900' HEIGHT='100' ROTATION='-270'/>", true, 400, "8600,0,270"},
      {"<TEXT LEFT='100' TOP='0' WIDTH='900' HEIGHT='100' ROTATION='180'/>", true, 400, "8600,0,180"},
      {"<PICTURE LEFT='5' TOP='1000' WIDTH='10' HEIGHT='2000' ROTATION='45'/>", false, 400, "5,4000,315"},
      {"<TEXT LEFT='5' TOP='1000' WIDTH='10' HEIGHT='2000' ROTATION='180'/>", false, 400, "5,4000,0"},
      {"<TEXT LEFT='5' TOP='1000' WIDTH='10' HEIGHT='2000' ROTATION='90'/>", false, 400, "5,4000,90"},
  };
  for (const Case& c : cases) {
    // The FIXED_TEXT sibling is there to check that the mirror changes only the PICTURE and TEXT
    // boxes.
    vb::XmlDoc d = Doc(QStringLiteral("<STYLE TYPE='A4'>") + c.box + "<FIXED_TEXT LEFT='1'/></STYLE>");
    if (c.leftRight)
      MirrorStyleHor(d.root(), 10000, c.margin);
    else
      MirrorStyleVer(d.root(), 7000);
    const vb::XmlNode e = d.root().child(0);
    EXPECT_EQ(e.attr("LEFT") + "," + e.attr("TOP") + "," + e.attr("ROTATION"), QString::fromLatin1(c.want))
        << c.box;
    EXPECT_EQ(d.root().child(1).attr("LEFT"), "1");  // other children stay
  }
  // Only the album product keeps its binding margin when mirroring; the calendar and card products
  // get 0.
  EXPECT_EQ(MirrorMargin("A4", "20A4", 400), 400);
  EXPECT_EQ(MirrorMargin("A4", "KALP", 400), 0);
  EXPECT_EQ(MirrorMargin("CRD1", "CRD1", 400), 0);
}

TEST(UserStyles, SavedPageKeepsOnlyTheBoxes) {
  vb::XmlDoc page = Doc(
      "<PAGE NR='3' BACKGROUND='b.jpg'><PICTURE LEFT='500' TOP='1' WIDTH='2' HEIGHT='3' FILE='a.jpg' "
      "SOURCE='s' DPI='300' JPG='90' BORDERCOLOR='FF0000' BORDERWIDTH='1' ROTATION='30' WIDTH2='7'/>"
      "<FIXED_TEXT LEFT='9'>x</FIXED_TEXT><TEXT LEFT='262' TOP='4' WIDTH='5' HEIGHT='6' SIZE='12' FONT='f' "
      "COLOR='000000' EMPH='B' HALIGN='LEFT' UNDERLINE='1' ROTATION='90'>hello</TEXT></PAGE>");
  vb::XmlDoc lib = Doc("<STYLES><STYLE TYPE='A5' ID='old'/></STYLES>");
  // Odd page 3 keeps the 262 margin and even page 4 gets 0 unless the flag is set. The calendar
  // gets 0 on any page.
  EXPECT_EQ(SavingMargin("A4", "20A4", 3, false, 262), 262);
  EXPECT_EQ(SavingMargin("A4", "20A4", 4, false, 262), 0);
  EXPECT_EQ(SavingMargin("A4", "20A4", 4, true, 262), 262);
  EXPECT_EQ(SavingMargin("A4", "KAL", 3, false, 262), 0);
  // The new STYLE goes before the existing entry. It keeps only the PICTURE and TEXT boxes with
  // their geometry, ROTATION and WIDTH2, without the file, font or text content and without the
  // FIXED_TEXT. The margin is taken off LEFT: 500 − 262 = 238 and 262 − 262 = 0.
  InsertStyleFromPage(lib, page.root(), "A4", 262);
  EXPECT_EQ(
      QString::fromUtf8(lib.toBytes()),
      "<STYLES><STYLE TYPE=\"A4\"><PICTURE LEFT=\"238\" TOP=\"1\" WIDTH=\"2\" HEIGHT=\"3\" ROTATION=\"30\" "
      "WIDTH2=\"7\"/><TEXT LEFT=\"0\" TOP=\"4\" WIDTH=\"5\" HEIGHT=\"6\" ROTATION=\"90\"/></STYLE>"
      "<STYLE TYPE=\"A5\" ID=\"old\"/></STYLES>");
}

}  // namespace

// ---- The commands on the user's Styles2.xml ----

namespace {

// Six A4 styles with an A5 entry after the first. Only ID 5 has a box, 3000 wide, which the mirror
// command moves.
const char kSix[] =
    "<STYLES><STYLE TYPE=\"A4\" ID=\"1\"/><STYLE TYPE=\"A5\" ID=\"x\"/><STYLE TYPE=\"A4\" ID=\"2\"/>"
    "<STYLE TYPE=\"A4\" ID=\"3\"/><STYLE TYPE=\"A4\" ID=\"4\"/><STYLE TYPE=\"A4\" ID=\"5\"><PICTURE "
    "LEFT=\"0\" "
    "TOP=\"0\" WIDTH=\"3000\" HEIGHT=\"10\"/></STYLE><STYLE TYPE=\"A4\" ID=\"6\"/></STYLES>";

class UserStyleCommands : public ::testing::Test {
 protected:
  // The old XDG_DATA_HOME is saved so TearDown can restore it. A width of 10000 and a margin of
  // 400 give the mirrored LEFT of 6600.
  void SetUp() override {
    oldData_ = qgetenv("XDG_DATA_HOME");
    album::Album().PageType = "20A4";
    album::Album().CoverType = "P";
    album::Product().AlbumFormat = "A4";
    album::Product().PageWidthUnits = 10000;
    album::Product().BindMarginUnits = 400;
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", oldData_); }
  // The user's data folder lies in `dir`; its library holds kSix.
  QString UseFolder(const QString& dir) {
    // The commands then work on the Styles2.xml under dir/album-studio, the path returned here.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir));
    testenv::WriteFile(dir + "/album-studio/Styles2.xml", kSix);
    return dir + "/album-studio/Styles2.xml";
  }
  QString Ids(const QString& path) {
    vb::XmlDoc d;
    EXPECT_TRUE(d.load(path));
    return UserStylesIds(d);
  }
  static QString UserStylesIds(const vb::XmlDoc& d) {
    QStringList out;
    for (const vb::XmlNode& c : d.root().children()) out << c.attr("ID");
    return out.join(",");
  }
  QByteArray oldData_;
  vb::ScopedScriptedPrompts prompts_;
};

TEST_F(UserStyleCommands, EachCommandSavesTheWholeFile) {
  const QString path = UseFolder(testenv::NewDir("user_styles"));
  // After each command the file is read back from disk, so each command is checked in the saved
  // file and not only in memory.
  StyleDragDrop(2, 5);
  EXPECT_EQ(Ids(path), "1,x,3,4,5,2,6");
  MirrorStyle(4, true);  // style 4 is now ID 5: LEFT 0 WIDTH 3000 -> 6600
  vb::XmlDoc d;
  ASSERT_TRUE(d.load(path));
  EXPECT_EQ(d.root().child(4).child(0).attr("LEFT"), "6600");
  // The scripted No to the confirmation keeps style 1; the Yes after it removes ID 1.
  prompts_->AnswerMsgBox(vb::vbNo);
  DeleteStyle(1);
  EXPECT_EQ(Ids(path), "1,x,3,4,5,2,6");
  prompts_->AnswerMsgBox(vb::vbYes);
  DeleteStyle(1);
  EXPECT_EQ(Ids(path), "x,3,4,5,2,6");
  const QByteArray before = testenv::ReadFile(path);
  MirrorStyle(9, false);  // no such style: nothing saved
  EXPECT_EQ(testenv::ReadFile(path), before);
}

TEST_F(UserStyleCommands, FailedSaveLeavesTheFileAsItWas) {
  // The test fills a small tmpfs so that the save fails. The file must still hold kSix byte for
  // byte, and exactly one error box must be shown. The test is skipped when no tmpfs can be
  // mounted.
  testenv::TinyDisk disk("user_styles_full");
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs";
  const QString path = UseFolder(disk.Dir());
  testenv::UseSuppliedTexts();
  disk.Fill();
  StyleDragDrop(2, 5);
  EXPECT_EQ(testenv::ReadFile(path), QByteArray(kSix));
  const auto boxes = prompts_->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("Error saving DOM to '"));
}

}  // namespace
