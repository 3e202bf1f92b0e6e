// The picture box commands on a fixture album shown large in the main window: the
// album document and the page's controls after emptying, removing, turning and
// duplicating a box and after emptying a fixed picture. The commands never save.
#include <gtest/gtest.h>

#include <QAction>
#include <QLocale>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <optional>

#include "album/album_file.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "events/element_events.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/box_commands.h"
#include "placement/current_element.h"
#include "platform/ini_file.h"
#include "shell/frm_brenvix.h"
#include "shell/shown_main_window.h"
#include "styles/style_library.h"

using namespace ovtest;

namespace {

class BoxCommands : public ShownMainWindow {
 protected:
  void SetUp() override {
    ShownMainWindow::SetUp();
    UseEnglishTexts();
  }
  // Opens the album and shows page 1 large.
  void Show(const QString& file) {
    file_ = file;
    ShowPageLarge(file_);
    ASSERT_GT(pageview::State().fResz, 0);
    bytes_ = testenv::ReadFile(file_);
    prompts_->ClearShown();
    Reported().clear();
  }
  void ShowFixture(const QString& name) { Show(FixtureAlbum(name)); }
  // An A4 album whose first page holds the given PICTURE markup.
  void ShowPage(const QString& pictures) {
    static int serial = 0;  // an album of its own each time: a saved one has its record
    const QString dir = testenv::NewDir("own" + QString::number(++serial)) + "/Own/";
    QDir().mkpath(dir);
    testenv::WriteFile(
        dir + "Own.aml",
        ("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4\" ORDER=\"\" VERSION=\"2.9a\" "
         "COVER=\"P\"><PAGE NR=\"1\">" +
         pictures + "</PAGE><PAGE NR=\"2\"/></ALBUM>")
            .toUtf8());
    Show(dir + "Own.aml");
  }
  // Presses box i as a right click would, then runs the command.
  void Run(int i, void (*command)()) {
    placement::Cur().CurPicIndex = int16_t(i);
    command();
  }
  // A right click on the shown box of slot i (its turned view when turned) choosing
  // the turn command of its menu, answered with `answer`.
  void TurnByMenu(int i, const QString& answer) {
    overview::PageModel& m = M();
    QWidget* shown = m.picPageRot.IsLoaded(i) ? m.picPageRot[i].Widget() : m.frmPicPage[i].Widget();
    QAction* rotate = shell::MainWindow().mnu("mnuRotFig");
    ASSERT_NE(rotate, nullptr);
    rotate->setText("mnuRotFig");  // the menu is answered by its entry's caption
    prompts_->AnswerPopup(rotate->text());
    prompts_->AnswerText(answer);
    const size_t asked = prompts_->Shown("InputBox").size();
    QWidget* win = shown->window();
    const QPoint at = shown->mapTo(win, shown->rect().center());
    QTest::mousePress(win->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(win->windowHandle(), Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts_->Shown("InputBox").size() > asked; }));
    ASSERT_TRUE(prompts_->QueueEmpty());
  }
  // The turn attributes of an element, "NAME=value" in this order.
  static QStringList TurnAttrs(const vb::XmlNode& e) {
    QStringList out;
    for (const char* a : {"LEFT", "TOP", "WIDTH", "HEIGHT", "ROTATION", "WIDTH2", "HEIGHT2", "TRANSLATION_X",
                          "TRANSLATION_Y"})
      out << QString::fromLatin1(a) + "=" + e.attr(a);
    return out;
  }
  vb::XmlNode Page(int p) { return album::Album().oDOM.root().child(p - 1); }
  vb::XmlNode Box(int k) { return Page(1).children("PICTURE")[size_t(k - 1)]; }
  // The page's PICTURE elements as "LEFT TOP FILE".
  QStringList Boxes() {
    QStringList out;
    for (const vb::XmlNode& e : Page(1).children("PICTURE"))
      out << e.attr("LEFT") + " " + e.attr("TOP") + " " + e.attr("FILE");
    return out;
  }
  QString PicFile(int i) { return album::Plan().PicFiles[size_t(i)]; }
  // Page units per 50 twips of the screen.
  double Offset50() { return 50.0 / (pageview::State().fResz * pageview::State().ZoomFactor); }
  void ExpectNotSaved() { EXPECT_EQ(testenv::ReadFile(file_), bytes_); }

  QString file_;
  QByteArray bytes_;
  vb::ScopedScriptedPrompts prompts_;
};

// Page 1 of TwoSidedA4: 1 filled (01.jpg), 2 empty, 3 empty with a 2 mm border,
// 4 filled and turned by 30; then two texts.
const QStringList kPage1 = {"800 400 01.jpg", "4200 400 ", "4200 2200 ", "800 3000 02.jpg"};

}  // namespace

TEST_F(BoxCommands, EmptyingKeepsTheBoxAndItsTurn) {
  ShowFixture("TwoSidedA4");
  overview::PageModel& m = M();
  Run(1, picture::mnuDelFigure_Click);
  Run(4, picture::mnuDelFigure_Click);
  for (int k : {1, 4}) {
    for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) {
      ASSERT_TRUE(Box(k).hasAttr(a)) << k << a;
      EXPECT_EQ(Box(k).attr(a), "") << k << a;
    }
    EXPECT_FALSE(m.picPage.IsLoaded(k)) << k;
    EXPECT_EQ(PicFile(k), "") << k;
    EXPECT_TRUE(m.shpPicPage[k].Visible()) << k;
  }
  EXPECT_EQ(Box(4).attr("ROTATION"), "30");
  EXPECT_EQ(Box(4).attr("WIDTH2"), "2000");
  EXPECT_TRUE(m.frmPicPageRot.IsLoaded(4));
  EXPECT_TRUE(m.frmPicPageRot[4].Visible());
  // BORDERCOLOR "" gives the outline black; a colour of its own stays.
  m.shpPicPage[3].BorderColor(0x123456);
  m.shpPicPage[2].BorderColor(0x123456);
  Run(3, picture::mnuDelFigure_Click);
  Run(2, picture::mnuDelFigure_Click);
  EXPECT_EQ(m.shpPicPage[3].BorderColor(), 0);
  EXPECT_EQ(m.shpPicPage[2].BorderColor(), 0x123456);
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_TRUE(prompts_->shown().empty());
  EXPECT_TRUE(QFile::exists(QFileInfo(file_).absolutePath() + "/01.jpg"));
  ExpectNotSaved();
}

TEST_F(BoxCommands, RemovingABoxMovesTheBoxesInFrontDownAndFreesTheLastSlot) {
  struct Case {
    int removed;
    QStringList left;
  } cases[] = {{1, kPage1.mid(1)}, {2, {kPage1[0], kPage1[2], kPage1[3]}}, {4, kPage1.mid(0, 3)}};
  for (const Case& c : cases) {
    ShowFixture("TwoSidedA4");
    overview::PageModel& m = M();
    ASSERT_EQ(Boxes(), kPage1);
    Run(c.removed, picture::mnuDelPicturebox_Click);
    EXPECT_EQ(Boxes(), c.left) << c.removed;
    // Each slot agrees with the element of its ordinal; slot 4 is free.
    for (int k = 1; k <= 3; ++k) {
      ASSERT_TRUE(m.frmPicPage.IsLoaded(k)) << c.removed << " " << k;
      const QString file = Box(k).attr("FILE");
      EXPECT_EQ(PicFile(k).section('|', 0, 0), file) << c.removed << " " << k;
      EXPECT_EQ(m.picPage.IsLoaded(k), !file.isEmpty()) << c.removed << " " << k;
      EXPECT_EQ(m.frmPicPageRot.IsLoaded(k), Box(k).attr("ROTATION") == "30") << c.removed << " " << k;
    }
    EXPECT_FALSE(m.frmPicPage.IsLoaded(4)) << c.removed;
    EXPECT_FALSE(m.frmPicPageRot.IsLoaded(4)) << c.removed;
    EXPECT_FALSE(m.picPage.IsLoaded(4)) << c.removed;
    EXPECT_EQ(PicFile(4), "") << c.removed;
    EXPECT_EQ(Page(1).children("TEXT").size(), 2u);
    // Stacking follows the document, with the page's text above the pictures.
    auto z = [](QWidget* w) { return w->parentWidget()->children().indexOf(w); };
    const int text = z(&m.txtPage[1]);
    for (int k = 1; k <= 3; ++k) {
      QWidget* shown =
          m.frmPicPageRot.IsLoaded(k) ? static_cast<QWidget*>(&m.frmPicPageRot[k]) : &m.frmPicPage[k];
      EXPECT_LT(z(shown), text) << c.removed << " " << k;
      if (k > 1) {
        EXPECT_LT(z(&m.frmPicPage[k - 1]), z(shown)) << c.removed << " " << k;
      }
    }
    EXPECT_FALSE(album::Album().AlbumSaved);
    EXPECT_TRUE(prompts_->shown().empty());
    ExpectNotSaved();
    shell::MainWindow().SelectTab(1);
  }
}

TEST_F(BoxCommands, RotationAnswersTurnTheBoxToWholeDegrees) {
  struct Case {
    const char* answer;
    QString rotation;
  } cases[] = {{"-90", "270"}, {"450", "90"}, {"12", "12"}, {"14,0", "14"}};
  for (const Case& c : cases) {
    ShowFixture("TwoSidedA4");
    overview::PageModel& m = M();
    prompts_->AnswerText(c.answer);
    Run(2, picture::mnuRotFig_Click);
    const auto asked = prompts_->Shown("InputBox");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Angle of rotation in degrees (0 to 359):");
    // The turned box comes to the front: the page's last box, at its last slot.
    EXPECT_EQ(Boxes().mid(0, 3), QStringList({kPage1[0], kPage1[2], kPage1[3]})) << c.answer;
    const vb::XmlNode e = Box(4);
    EXPECT_EQ(e.attr("ROTATION"), c.rotation) << c.answer;
    EXPECT_EQ(m.picPageRot[4].Tag(), c.rotation) << c.answer;
    EXPECT_FALSE(m.frmPicPage[4].Visible());
    EXPECT_TRUE(m.frmPicPageRot[4].Visible());
    EXPECT_FALSE(m.frmPicPageRot.IsLoaded(2));
    EXPECT_EQ(placement::Cur().CurPicIndex, 2);
    EXPECT_NEAR(e.attr("WIDTH2").toDouble(), 2000, 1) << c.answer;
    EXPECT_NEAR(e.attr("HEIGHT2").toDouble(), 1500, 1) << c.answer;
    // The box is the turned area's bounding box, never smaller than the area.
    const double a = c.rotation.toDouble() * M_PI / 180;
    const double bw = std::max(2000.0, 2000 * std::abs(std::cos(a)) + 1500 * std::abs(std::sin(a)));
    EXPECT_NEAR(e.attr("WIDTH").toDouble(), bw, 4) << c.answer;
    EXPECT_FALSE(e.attr("TRANSLATION_Y").isEmpty());
    EXPECT_FALSE(album::Album().AlbumSaved);
    ExpectNotSaved();
    shell::MainWindow().SelectTab(1);
  }
}

// The angle typed into the box's own menu is a decimal number in the user's locale,
// turned to whole degrees with halves to even, without a word: a French user types a
// decimal comma, an English one a point.
TEST_F(BoxCommands, ADecimalAngleTurnsByTheNearestWholeDegrees) {
  const QLocale before;
  const struct Case {
    const char* language;
    QLocale locale;
    const char* answer;
    const char* rotation;
  } cases[] = {
      {"fr", QLocale(QLocale::French, QLocale::France), "12,5", "12"},
      {"fr", QLocale(QLocale::French, QLocale::France), "13,5", "14"},
      {"fr", QLocale(QLocale::French, QLocale::France), "-12,5", "348"},
      {"en", QLocale(QLocale::English, QLocale::UnitedStates), "12.5", "12"},
      {"en", QLocale(QLocale::English, QLocale::UnitedStates), "13.5", "14"},
      {"en", QLocale(QLocale::English, QLocale::UnitedStates), "-12.5", "348"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.answer);
    UseTexts(c.language);
    QLocale::setDefault(c.locale);
    ShowFixture("TwoSidedA4");
    vb::Frame& box = M().frmPicPage[1];
    QAction* rotate = shell::MainWindow().mnu("mnuRotFig");
    ASSERT_NE(rotate, nullptr);
    rotate->setText("mnuRotFig");  // the menu is answered by its entry's caption
    prompts_->ClearShown();
    prompts_->AnswerPopup(rotate->text());
    prompts_->AnswerText(c.answer);
    QWidget* win = box.window();
    const QPoint at = box.mapTo(win, box.rect().center());
    QTest::mousePress(win->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(win->windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts_->Shown("InputBox").size(), 1u);
    EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
    EXPECT_TRUE(prompts_->QueueEmpty());
    EXPECT_EQ(Box(4).attr("ROTATION"), c.rotation);  // the turned box comes to the front
    EXPECT_EQ(Box(4).attr("FILE"), "01.jpg");
    EXPECT_FALSE(album::Album().AlbumSaved);
    shell::MainWindow().SelectTab(1);
  }
  QLocale::setDefault(before);
}

// A box so large that turned by 45 degrees its bounding box would go past what an album
// file may hold (four times the page's larger side) is left as it is, without a word; a
// turn it can take is made, and the album saved after it opens again.
TEST_F(BoxCommands, ATurnTheAlbumCouldNotStoreLeavesTheBoxAsItIs) {
  struct Case {
    const char* answer;
    const char* rotation;  // "" when the box stays as it is
  } cases[] = {{"45", ""}, {"10", "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ShowPage(
        "<PICTURE LEFT=\"-10000\" TOP=\"-10000\" WIDTH=\"23000\" HEIGHT=\"23000\" FILE=\"\" SOURCE=\"\"/>");
    ASSERT_NO_FATAL_FAILURE(TurnByMenu(1, c.answer));
    EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
    EXPECT_EQ(Box(1).attr("ROTATION"), c.rotation);
    EXPECT_EQ(M().frmPicPageRot.IsLoaded(1), *c.rotation != 0);
    EXPECT_EQ(album::Album().AlbumSaved, *c.rotation == 0);
    shell::MainWindow().mnuSave_Click();
    EXPECT_TRUE(album::Album().AlbumSaved);
    EXPECT_TRUE(album::LoadAlbum(file_).loaded());
    shell::MainWindow().SelectTab(1);
  }
}

TEST_F(BoxCommands, AnAngleThatChangesNothingLeavesNoChangeMark) {
  ShowFixture("TwoSidedA4");
  const QByteArray doc = album::Album().oDOM.toBytes();
  for (const char* answer : {"360", "0", "", "abc", "1E30"}) {
    prompts_->AnswerText(answer);
    Run(2, picture::mnuRotFig_Click);
  }
  prompts_->AnswerText("30");  // the turned box's own angle
  Run(4, picture::mnuRotFig_Click);
  EXPECT_EQ(album::Album().oDOM.toBytes(), doc);
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_FALSE(M().frmPicPageRot.IsLoaded(2));
  EXPECT_TRUE(M().frmPicPage[2].Visible());
}

// Turning back through the box's menu: WIDTH and HEIGHT take WIDTH2 and HEIGHT2, LEFT
// and TOP keep the turned box's corner, WIDTH2 and HEIGHT2 become "", the translations
// and ROTATION "0". Box 4 of the fixture is stored turned by 30 at 800, 3000 with an
// unturned area of 2000 x 1200; any answer that comes to 0 turns it back.
TEST_F(BoxCommands, TurningBackKeepsTheTurnedBoxsCorner) {
  const QStringList back = {"LEFT=800", "TOP=3000", "WIDTH=2000",      "HEIGHT=1200",    "ROTATION=0",
                            "WIDTH2=",  "HEIGHT2=", "TRANSLATION_X=0", "TRANSLATION_Y=0"};
  for (const char* answer : {"0", "360", "-720", "0,4"}) {
    SCOPED_TRACE(answer);
    ShowFixture("TwoSidedA4");
    ASSERT_EQ(TurnAttrs(Box(4)),
              QStringList({"LEFT=800", "TOP=3000", "WIDTH=2400", "HEIGHT=1800", "ROTATION=30", "WIDTH2=2000",
                           "HEIGHT2=1200", "TRANSLATION_X=", "TRANSLATION_Y="}));
    TurnByMenu(4, answer);
    EXPECT_EQ(TurnAttrs(Box(4)), back);
    EXPECT_EQ(Box(4).attr("FILE"), "02.jpg");  // still the page's last box
    EXPECT_FALSE(M().frmPicPageRot.IsLoaded(4));
    EXPECT_TRUE(M().frmPicPage[4].Visible());
    EXPECT_TRUE(M().picPage.IsLoaded(4));
    EXPECT_FALSE(album::Album().AlbumSaved);
    EXPECT_EQ(Reported(), QStringList());
    ExpectNotSaved();
    shell::MainWindow().SelectTab(1);
  }
}

// A box turned and turned back by the command keeps the corner its turn wrote: for a box
// with a border the turned box starts at the frame's corner, outside the picture area;
// for a box that the turn pushed back inside the page, where it was pushed. Each further
// round turns from the restored frame and gives the same corner again.
TEST_F(BoxCommands, TurningBackAfterATurnKeepsTheCornerTheTurnWrote) {
  struct Case {
    const char* picture;
    const char* angle;
    double left, top;  // the turned corner, worked out by hand (to a pixel of the page view)
  } cases[] = {
      // 2000 x 1500 with a border of 2 mm (53 units of the 7886 for 297 mm) at 4200, 2200:
      // the frame's corner, 4147, 2147.
      {"LEFT=\"4200\" TOP=\"2200\" WIDTH=\"2000\" HEIGHT=\"1500\" BORDERWIDTH=\"2.0\"", "30", 4147, 2147},
      // 1000 x 1000 ending 100 units before the right edge (7886) turned by 45: 1414
      // wide, pushed left to 7886 - 1414 = 6472.
      {"LEFT=\"6786\" TOP=\"1000\" WIDTH=\"1000\" HEIGHT=\"1000\" BORDERWIDTH=\"0.0\"", "45", 6472, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    ShowPage(QString("<PICTURE %1 FILE=\"\" SOURCE=\"\"/>").arg(c.picture));
    const double pixel = 15 / pageview::State().fResz;
    QString turnedLeft, turnedTop;
    for (int round = 0; round < 3; ++round) {
      TurnByMenu(1, c.angle);
      ASSERT_EQ(Box(1).attr("ROTATION"), c.angle);
      if (round == 0) {
        turnedLeft = Box(1).attr("LEFT");
        turnedTop = Box(1).attr("TOP");
        EXPECT_NEAR(turnedLeft.toDouble(), c.left, pixel);
        EXPECT_NEAR(turnedTop.toDouble(), c.top, pixel);
      }
      TurnByMenu(1, "0");
      const vb::XmlNode e = Box(1);
      EXPECT_EQ(e.attr("ROTATION"), "0") << round;
      EXPECT_EQ(e.attr("LEFT"), turnedLeft) << round;
      EXPECT_EQ(e.attr("TOP"), turnedTop) << round;
      EXPECT_EQ(e.attr("WIDTH2"), "") << round;
      EXPECT_EQ(e.attr("TRANSLATION_X"), "0") << round;
      EXPECT_TRUE(M().frmPicPage[1].Visible()) << round;
      EXPECT_FALSE(M().frmPicPageRot.IsLoaded(1)) << round;
    }
    EXPECT_EQ(Reported(), QStringList());
    shell::MainWindow().SelectTab(1);
  }
}

// An answer beyond a 16-bit integer (-32768 to 32767 after rounding halves to even) is
// an overflow: reported through the error reporter under the command's name and step 5,
// and the command goes on with the angle 0, which leaves an unturned box as it is and
// turns a turned box back.
TEST_F(BoxCommands, AnAngleBeyondSixteenBitsIsReportedAndTurnsToZero) {
  const QStringList overflow = {"frmBrenvix:mnuRotFig_Click:5 6"};
  const struct Case {
    int slot;
    const char* answer;
    QStringList reported;
    const char* rotation;  // of the box afterwards; nullptr: the album is unchanged
  } cases[] = {
      {2, "40000", overflow, nullptr}, {2, "-40000", overflow, nullptr},
      {2, "32768", overflow, nullptr}, {2, "32767.5", overflow, nullptr},
      {2, "1E30", overflow, nullptr},  {4, "40000", overflow, "0"},
      {2, "32767", {}, "7"},           {2, "-32768", {}, "352"},
      {2, "-32768.5", {}, "352"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " " + c.answer);
    ShowFixture("TwoSidedA4");
    const QByteArray doc = album::Album().oDOM.toBytes();
    TurnByMenu(c.slot, c.answer);
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
    if (!c.rotation) {
      EXPECT_EQ(album::Album().oDOM.toBytes(), doc);
      EXPECT_TRUE(album::Album().AlbumSaved);
      EXPECT_FALSE(M().frmPicPageRot.IsLoaded(c.slot));
    } else {
      // The box turned (or turned back) comes to the front: the page's last box.
      EXPECT_EQ(Box(4).attr("ROTATION"), c.rotation);
      EXPECT_EQ(M().frmPicPageRot.IsLoaded(4), QString(c.rotation) != "0");
      EXPECT_FALSE(album::Album().AlbumSaved);
    }
    if (c.slot == 4) {
      EXPECT_EQ(TurnAttrs(Box(4)).mid(0, 4),
                QStringList({"LEFT=800", "TOP=3000", "WIDTH=2000", "HEIGHT=1200"}));
    }
    ExpectNotSaved();
    shell::MainWindow().SelectTab(1);
  }
}

TEST_F(BoxCommands, ATurnedBoxThatSticksOutIsMovedBackInsideThePage) {
  // An A4 page is 7886 units wide; the box ends 100 units before its right edge.
  ShowPage(
      "<PICTURE LEFT=\"5786\" TOP=\"100\" WIDTH=\"2000\" HEIGHT=\"1500\" FILE=\"\" SOURCE=\"\" "
      "BORDERWIDTH=\"0.0\"/>");
  ASSERT_EQ(album::Product().PageWidthUnits, 7886);
  prompts_->AnswerText("45");
  Run(1, picture::mnuRotFig_Click);
  const vb::XmlNode e = Box(1);
  ASSERT_EQ(e.attr("ROTATION"), "45");
  EXPECT_GT(e.attr("WIDTH").toInt(), 2400);
  const double pixel = 15 / pageview::State().fResz;  // the page view places boxes on whole pixels
  EXPECT_LE(e.attr("LEFT").toInt() + e.attr("WIDTH").toInt(), 7886 + pixel);
}

TEST_F(BoxCommands, ATurnedBoxIsTurnedAgainInPlace) {
  ShowFixture("TwoSidedA4");
  overview::PageModel& m = M();
  const vb::PictureBox* view = &m.picPageRot[4];
  prompts_->AnswerText("200");
  Run(4, picture::mnuRotFig_Click);
  const vb::XmlNode e = Box(4);
  EXPECT_EQ(&m.picPageRot[4], view);
  EXPECT_EQ(m.picPageRot[4].Tag(), "200");
  EXPECT_EQ(e.attr("ROTATION"), "200");
  EXPECT_EQ(e.attr("TRANSLATION_X"), e.attr("WIDTH"));
  EXPECT_EQ(e.attr("TRANSLATION_Y"),
            QString::number(std::nearbyint(e.attr("HEIGHT2").toDouble() * std::cos(20 * M_PI / 180))));
  EXPECT_TRUE(m.picPage.IsLoaded(4));  // the placed picture stays the source of the drawing
  EXPECT_FALSE(album::Album().AlbumSaved);
}

TEST_F(BoxCommands, DuplicateIsAnEmptyBoxOfTheSameShapeAtTheEndOfThePage) {
  ShowFixture("TwoSidedA4");
  overview::PageModel& m = M();
  Run(3, picture::mnuCopyPictureBox_Click);  // empty, 2 mm border
  Run(4, picture::mnuCopyPictureBox_Click);  // filled, turned by 30
  Run(1, picture::mnuCopyPictureBox_Click);  // filled, no border
  const std::vector<vb::XmlNode> kids = Page(1).children();
  ASSERT_EQ(kids.size(), 9u);
  EXPECT_EQ(kids[4].name(), "TEXT");
  EXPECT_EQ(kids[5].name(), "TEXT");
  const QStringList order = {"LEFT",     "TOP",    "WIDTH",   "HEIGHT",        "FILE",
                             "SOURCE",   "DPI",    "JPG",     "BORDERCOLOR",   "BORDERWIDTH",
                             "ROTATION", "WIDTH2", "HEIGHT2", "TRANSLATION_X", "TRANSLATION_Y"};
  for (int k = 5; k <= 7; ++k) {
    const vb::XmlNode e = Box(k);
    EXPECT_EQ(e.attrNames(), order) << k;
    for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) EXPECT_EQ(e.attr(a), "") << k << a;
    EXPECT_TRUE(m.frmPicPage.IsLoaded(k)) << k;
    EXPECT_FALSE(m.picPage.IsLoaded(k)) << k;
    EXPECT_EQ(PicFile(k), "") << k;
  }
  // The bordered copy: the source's picture area moved by 50 twips of the screen (the
  // page view places boxes on whole pixels).
  const vb::XmlNode bordered = Box(5);
  const double pixel = 15 / pageview::State().fResz;
  EXPECT_NEAR(bordered.attr("LEFT").toDouble(), 4200 + Offset50(), pixel);
  EXPECT_NEAR(bordered.attr("TOP").toDouble(), 2200 + Offset50(), pixel);
  EXPECT_NEAR(bordered.attr("WIDTH").toDouble(), 2000, 1);
  EXPECT_EQ(bordered.attr("BORDERWIDTH"), "2.0");
  EXPECT_EQ(bordered.attr("BORDERCOLOR"), "");
  EXPECT_EQ(bordered.attr("ROTATION"), "");
  EXPECT_EQ(m.shpPicPage[5].Tag(), "2.0");
  EXPECT_EQ(m.shpPicPage[5].BorderWidth(), m.shpPicPage[3].BorderWidth());
  // The turned copy is turned as well and drawn empty.
  const vb::XmlNode turned = Box(6);
  EXPECT_EQ(turned.attr("ROTATION"), "30");
  EXPECT_EQ(m.picPageRot[6].Tag(), "30");
  EXPECT_TRUE(m.frmPicPageRot.IsLoaded(6));
  EXPECT_FALSE(m.frmPicPage[6].Visible());
  EXPECT_NEAR(turned.attr("WIDTH2").toDouble(), 2000, 1);
  EXPECT_NEAR(turned.attr("HEIGHT2").toDouble(), 1200, 1);
  EXPECT_EQ(turned.attr("TRANSLATION_X"), "0");
  EXPECT_NEAR(turned.attr("TRANSLATION_Y").toDouble(), turned.attr("WIDTH2").toDouble() / 2, 1);
  EXPECT_EQ(Box(7).attr("BORDERWIDTH"), Box(1).attr("BORDERWIDTH"));
  // The sources are unchanged.
  EXPECT_EQ(Boxes().mid(0, 4), kPage1);
  EXPECT_EQ(PicFile(1), "01.jpg|/home/u/a.jpg");
  EXPECT_FALSE(album::Album().AlbumSaved);
  ExpectNotSaved();
}

TEST_F(BoxCommands, DuplicateOnAFullPageOnlyShowsTheMessage) {
  QString boxes;
  for (int k = 0; k < 16; ++k)
    boxes += QString(
                 "<PICTURE LEFT=\"%1\" TOP=\"100\" WIDTH=\"300\" HEIGHT=\"300\" FILE=\"\" SOURCE=\"\" "
                 "BORDERWIDTH=\"0.0\"/>")
                 .arg(100 + 400 * k);
  ShowPage(boxes);
  const QByteArray doc = album::Album().oDOM.toBytes();
  Run(1, picture::mnuCopyPictureBox_Click);
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "A page can hold at most 16 picture boxes.");
  EXPECT_EQ(shown[0].style & vb::vbExclamation, vb::vbExclamation);
  EXPECT_EQ(album::Album().oDOM.toBytes(), doc);
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_FALSE(M().frmPicPage.IsLoaded(17));
}

TEST_F(BoxCommands, EmptyingAFixedPictureRestoresItsCalendarCell) {
  ShowFixture("Kalp");
  const std::vector<vb::XmlNode> cells =
      styles::Styles().oStylesDOM.root().firstChild("FIXED_STYLE").children("FIXED_PICTURE");
  const std::vector<vb::XmlNode> fixed = Page(1).children("FIXED_PICTURE");
  ASSERT_GE(cells.size(), 2u);
  ASSERT_GE(fixed.size(), 2u);
  const vb::XmlNode cell = cells[1];
  vb::XmlNode e = fixed[1];
  e.setAttr("FILE", "x.jpg");
  e.setAttr("SOURCE", "/home/u/x.jpg");
  e.setAttr("LEFT", "7");
  placement::Cur().CurFixPicIndex = 2;
  picture::mnuDelFixedFigure_Click();
  for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) EXPECT_EQ(e.attr(a), "") << a;
  for (const char* a : {"LEFT", "TOP", "WIDTH", "HEIGHT"}) EXPECT_EQ(e.attr(a), cell.attr(a)) << a;
  const double scale = pageview::State().fResz * pageview::State().ZoomFactor;
  EXPECT_NEAR(M().fpicPage[2].Left(), cell.attr("LEFT").toDouble() * scale, 1);
  EXPECT_NEAR(M().fpicPage[2].Width(), cell.attr("WIDTH").toDouble() * scale, 1);
  EXPECT_EQ(M().fpicPage[2].BorderStyle(), 1);
  EXPECT_TRUE(M().fpicPage[2].Picture().isNull());
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join(", ").toStdString();
  ExpectNotSaved();
}

TEST_F(BoxCommands, RemovingAndTurningWaitForTheOpenPictureEditor) {
  ShowFixture("TwoSidedA4");
  const QByteArray doc = album::Album().oDOM.toBytes();
  Texts().frmBrenvix_CloseEditorFirst = "Close the open editor first.";
  vb::Form editor("frmPictureProcessor");
  editor.Load();
  editor.Show();
  auto open = std::make_optional<album::OpenEditor>(album::Editor::Picture, vb::XmlNode(), &editor);
  Run(1, picture::mnuDelPicturebox_Click);
  prompts_->AnswerText("90");
  Run(2, picture::mnuRotFig_Click);
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Close the open editor first.");
  EXPECT_EQ(shown[1].text, "Close the open editor first.");
  EXPECT_TRUE(prompts_->Shown("InputBox").empty());
  EXPECT_EQ(album::Album().oDOM.toBytes(), doc);
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_TRUE(M().frmPicPage.IsLoaded(4));
  // Closed, the editor holds nothing.
  open.reset();
  editor.Hide();
  Run(1, picture::mnuDelPicturebox_Click);
  EXPECT_EQ(Boxes(), kPage1.mid(1));
  editor.Unload();
}

TEST_F(BoxCommands, TheBoxMenuRunsTheCommandsOnThePressedBox) {
  ShowFixture("TwoSidedA4");
  overview::PageModel& m = M();
  // A right press on a box choosing a menu item (captioned with its name here).
  auto choose = [&](void (*press)(int, int), int index, const char* item, const QString& answer = {}) {
    mainform::Form().mnu(item)->setText(item);
    prompts_->AnswerPopup(item);
    if (!answer.isEmpty()) prompts_->AnswerText(answer);
    press(index, 2);
  };
  choose(events::frmPicPage_MouseDown, 2, "mnuCopyPictureBox");
  ASSERT_EQ(Page(1).children("PICTURE").size(), 5u);
  EXPECT_EQ(Box(5).attr("BORDERCOLOR"), "00FF00");
  choose(events::frmPicPage_MouseDown, 1, "mnuDelFigure");
  EXPECT_EQ(Box(1).attr("FILE"), "");
  choose(events::frmPicPage_MouseDown, 1, "mnuDelPicturebox");
  EXPECT_EQ(Boxes().mid(0, 3), kPage1.mid(1));
  choose(events::picPageRot_MouseDown, 3, "mnuRotFig", "90");  // the box turned in the file
  EXPECT_EQ(Box(4).attr("ROTATION"), "90");
  EXPECT_TRUE(m.frmPicPageRot.IsLoaded(4));
  EXPECT_EQ(prompts_->Shown("Popup").size(), 4u);
  EXPECT_FALSE(album::Album().AlbumSaved);
  ExpectNotSaved();
}
