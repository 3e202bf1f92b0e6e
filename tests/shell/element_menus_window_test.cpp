// Commands of the elements' pop-up menus and of the edit frame, run through real
// presses on the shown main window: the stacking order they leave, and a filled box
// sized after a typed position.
#include <gtest/gtest.h>

#include <QTest>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "mainform/album_answers.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "shell/shown_main_window.h"
#include "shell_fixture.h"

using namespace ovtest;

namespace {

class ElementMenus : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FreshOverview();
    shell::frmBrenvix& w = Start();
    w.resize(1100, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
  void TearDown() override {
    CloseShownMainWindow();
    ShellTest::TearDown();
  }
  // An A4 album whose page 1 holds a filled picture box with a text box over it, and an
  // empty box beside; page 1 is shown large.
  void ShowOverlap() {
    ShowPage1(
        "<PICTURE LEFT=\"1000\" TOP=\"1000\" WIDTH=\"3000\" HEIGHT=\"2000\" FILE=\"01.jpg\" "
        "SOURCE=\"/home/u/a.jpg\" BORDERWIDTH=\"0.0\"/><PICTURE LEFT=\"5000\" TOP=\"1000\" WIDTH=\"2000\" "
        "HEIGHT=\"1500\" FILE=\"\" SOURCE=\"\" BORDERWIDTH=\"0.0\"/><TEXT LEFT=\"1500\" TOP=\"1500\" "
        "WIDTH=\"2000\" HEIGHT=\"600\">Over</TEXT><TEXT LEFT=\"1500\" TOP=\"2400\" WIDTH=\"2000\" "
        "HEIGHT=\"400\"></TEXT>");
  }
  // An A4 album (7886 x 5620 page units) whose page 1 holds `elements` and whose folder
  // holds 01.jpg; page 1 is shown large.
  void ShowPage1(const char* elements) {
    if (W().SelectedTabKey() == "tab2")
      QTest::mouseClick(W().TabStrip1Tabs, Qt::LeftButton, {}, W().TabStrip1Tabs->tabRect(0).center());
    const QString dir = testenv::NewDir("overlap") + "/Overlap/";
    QDir().mkpath(dir);
    WriteJpeg(dir + "01.jpg", 1200, 800, QColor(200, 60, 40));
    testenv::WriteFile(dir + "Overlap.aml",
                       QByteArray("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4\" ORDER=\"\" "
                                  "VERSION=\"2.9a\" COVER=\"P\"><PAGE NR=\"1\">") +
                           elements + "</PAGE><PAGE NR=\"2\"/></ALBUM>");
    file_ = dir + "Overlap.aml";
    ShowPageLarge(file_);
    prompts_->ClearShown();
    Reported().clear();  // what the opening reported is the overview's
  }
  // Types `value` into a field of the edit frame's panel as the user does, then Enter.
  void Type(vb::TextBox* field, const char* value) {
    QWidget* editor = field->Editor();
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, value);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // The user's commit of the held element: a double-click on the edit frame.
  void Commit() {
    vb::PictureBox& f = *placement::Dyn().picDyn;
    QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {}, At(&f, QPoint(f.width() / 2, f.height() / 2)));
  }
  // The page's PICTURE element that holds `file`.
  vb::XmlNode PictureOf(const QString& file) {
    for (const vb::XmlNode& e : Page1().children("PICTURE"))
      if (e.attr("FILE") == file) return e;
    return {};
  }
  shell::frmBrenvix& W() { return shell::MainWindow(); }
  QPoint At(QWidget* w, QPoint p) { return w->mapTo(&W(), p); }
  // A right click on the widget at p, choosing `entry`, answering its question.
  void RightClick(QWidget* w, QPoint p, const QString& entry, const char* answer = nullptr) {
    prompts_->AnswerPopup(entry);
    if (answer) prompts_->AnswerText(answer);
    QTest::mouseClick(W().windowHandle(), Qt::RightButton, {}, At(w, p));
    QCoreApplication::processEvents();
    ASSERT_TRUE(prompts_->QueueEmpty()) << entry.toStdString();
  }
  // The page's picture and text widgets from the bottom up, as "P" and "T".
  QString Stack() {
    overview::PageModel& m = M();
    QString out;
    for (QObject* o : m.frmPage[1].children()) {
      for (int i = 1; i <= m.frmPicPage.UBound(); ++i) {
        if (m.frmPicPage.IsLoaded(i) && o == m.frmPicPage[i].Widget() && m.frmPicPage[i].Visible())
          out += "P";
        if (m.frmPicPageRot.IsLoaded(i) && o == m.frmPicPageRot[i].Widget() && m.frmPicPageRot[i].Visible())
          out += "P";
      }
      for (int i = 1; i <= m.txtPage.UBound(); ++i)
        if (m.txtPage.IsLoaded(i) && o == m.txtPage[i].Widget()) out += "T";
      for (int i = 1; i <= m.frmTxtPage.UBound(); ++i)
        if (m.frmTxtPage.IsLoaded(i) && o == m.frmTxtPage[i].Widget()) out += "T";
    }
    return out;
  }
  vb::XmlNode Page1() { return album::Album().oDOM.root().child(0); }
  QString file_;
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(ElementMenus, TextBoxesStayAbovePictureBoxesAfterEveryCommand) {
  ShowOverlap();
  ASSERT_EQ(Stack(), "PPTT");
  // The filled box is pressed where no text lies over it.
  struct Case {
    const char* entry;
    const char* answer;  // for the angle question
    const char* stack;
  } cases[] = {
      {"Bring to front", nullptr, "PPTT"},         {"Send to back", nullptr, "PPTT"},
      {"Duplicate picture box", nullptr, "PPPTT"}, {"Rotate...", "15", "PPPTT"},
      {"Bring to front", nullptr, "PPPTT"},
  };
  for (const Case& c : cases) {
    // The box of 01.jpg, wherever the command before put it.
    int slot = 0;
    for (int i = 1; i <= album::PicSlots(); ++i)
      if (album::Plan().PicFiles[size_t(i)].startsWith("01.jpg") && M().frmPicPage.IsLoaded(i)) slot = i;
    ASSERT_GT(slot, 0) << c.entry;
    QWidget* box =
        M().frmPicPage[slot].Visible() ? M().frmPicPage[slot].Widget() : M().frmPicPageRot[slot].Widget();
    RightClick(box, QPoint(4, 4), c.entry, c.answer);
    EXPECT_EQ(Stack(), c.stack) << c.entry;
  }
  EXPECT_EQ(Page1().children("PICTURE").size(), 3u);
  // As after opening the saved album again.
  ASSERT_TRUE(mainform::SaveAlbum(file_));
  ShowPageLarge(file_);
  EXPECT_EQ(Stack(), "PPPTT");
}

TEST_F(ElementMenus, FilledBoxSizedAfterATypedTopIsDrawnAndStoredAtItsNewSize) {
  ShowOverlap();
  overview::PageModel& m = M();
  vb::Frame& box = m.frmPicPage[1];
  QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {}, At(&box, QPoint(4, box.height() - 4)));
  ASSERT_EQ(placement::picDynTag(), "PI1");
  placement::EditFrame& d = placement::Dyn();
  // Top typed as the user types it, then Enter.
  QWidget* top = d.txtTop->Editor();
  QTest::mouseClick(top, Qt::LeftButton, {}, top->rect().center());
  QTest::keyClick(top, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(top, "20");
  QTest::keyClick(top, Qt::Key_Return);
  EXPECT_EQ(d.txtTop->Text(), "20");
  // The corner of the frame drawn 60 pixels in and 40 up: the box shrinks.
  vb::PictureBox& f = *d.picDyn;
  const QPoint corner = At(&f, QPoint(f.width() - 1, f.height() - 1));
  QTest::mousePress(W().windowHandle(), Qt::LeftButton, {}, corner);
  QTest::mouseMove(W().windowHandle(), corner + QPoint(-30, -20));
  QTest::mouseMove(W().windowHandle(), corner + QPoint(-60, -40));
  QTest::mouseRelease(W().windowHandle(), Qt::LeftButton, {}, corner + QPoint(-60, -40));
  const int heldW = f.width(), heldH = f.height();
  // The commit: a press on the other box.
  QTest::mouseClick(W().windowHandle(), Qt::LeftButton, {}, At(&m.frmPicPage[2], QPoint(10, 10)));
  ASSERT_EQ(placement::picDynTag(), "");
  // The committed box is the page's last picture box (slot 2) and shows at the size held.
  vb::Frame& committed = m.frmPicPage[2];
  EXPECT_EQ(committed.width(), heldW);
  EXPECT_EQ(committed.height(), heldH);
  ASSERT_TRUE(m.picPage.IsLoaded(2));
  EXPECT_EQ(m.picPage[2].PixelRect().size(), QSize(heldW, heldH));
  const vb::XmlNode e = Page1().children("PICTURE")[1];
  EXPECT_EQ(e.attr("FILE"), "01.jpg");
  // 20.2 mm from the top; 3000 x 2000 less 60 x 40 pixels at the page view's scale.
  EXPECT_EQ(e.attr("TOP"), "531");
  EXPECT_EQ(e.attr("WIDTH"), "2093");
  EXPECT_EQ(e.attr("HEIGHT"), "1395");
  // Its tip, built when the pointer enters it, names the new millimetres: 2093 x 1395
  // units print 80 x 53 mm (the 3000 x 2000 before printed 114 x 76 mm), and 1200 pixels
  // across 79.8 mm are 382 dpi.
  QTest::mouseMove(W().windowHandle(), At(W().picPages, QPoint(2, 2)));
  QTest::mouseMove(W().windowHandle(), At(&committed, QPoint(10, 10)));
  EXPECT_EQ(oToolTip().ToolText(committed).split("\r\n").value(1), "1200x800 pixels, 80x53 mm (382 dpi)");
}

// A position typed past an edge of the page puts the box at that edge and no further:
// the page ends where its page units end, not where its last whole pixel ends.
TEST_F(ElementMenus, APositionTypedPastThePageEdgeStopsTheBoxAtTheEdge) {
  struct Case {
    const char* field;
    const char* value;  // millimetres
    int left, top;
  } cases[] = {
      {"txtTop", "500", 1000, 3620},
      {"txtBottom", "0", 1000, 3620},
      {"txtLeft", "500", 4886, 1000},
      {"txtRight", "0", 4886, 1000},
  };
  for (const Case& c : cases) {
    ShowOverlap();
    overview::PageModel& m = M();
    vb::Frame& box = m.frmPicPage[1];
    QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {}, At(&box, QPoint(4, box.height() - 4)));
    ASSERT_EQ(placement::picDynTag(), "PI1") << c.field;
    Type(placement::Dyn().Field(c.field), c.value);
    // The commit: the overview's tab, as the frame may lie out of sight.
    QTest::mouseClick(W().TabStrip1Tabs, Qt::LeftButton, {}, W().TabStrip1Tabs->tabRect(0).center());
    ASSERT_EQ(placement::picDynTag(), "") << c.field;
    const vb::XmlNode e = PictureOf("01.jpg");
    ASSERT_TRUE(e) << c.field;
    // Within one unit: the twips of the page view round.
    EXPECT_NEAR(e.attr("LEFT").toInt(), c.left, 1) << c.field;
    EXPECT_NEAR(e.attr("TOP").toInt(), c.top, 1) << c.field;
    EXPECT_EQ(e.attr("WIDTH"), "3000") << c.field;
    EXPECT_EQ(e.attr("HEIGHT"), "2000") << c.field;
  }
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
}

// A box with a border, typed narrower than its borders and the edit frame's border
// take, is taken into the frame again without an error.
TEST_F(ElementMenus, ABoxTypedNarrowerThanItsBordersIsTakenUpAgain) {
  ShowPage1(
      "<PICTURE LEFT=\"1000\" TOP=\"1000\" WIDTH=\"2000\" HEIGHT=\"1500\" FILE=\"\" SOURCE=\"\" "
      "BORDERWIDTH=\"2.0\" BORDERCOLOR=\"0000FF\"/><PICTURE LEFT=\"5000\" TOP=\"1000\" WIDTH=\"2000\" "
      "HEIGHT=\"1500\" FILE=\"\" SOURCE=\"\" BORDERWIDTH=\"0.0\"/>");
  overview::PageModel& m = M();
  QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {}, At(&m.frmPicPage[1], QPoint(20, 20)));
  ASSERT_EQ(placement::picDynTag(), "PI1");
  Type(placement::Dyn().txtWidth, "1");
  Commit();
  ASSERT_EQ(placement::picDynTag(), "");
  // The narrow box is now slot 2, the page's last.
  vb::Frame& narrow = m.frmPicPage[2];
  QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {}, At(&narrow, QPoint(narrow.width() / 2, 20)));
  EXPECT_EQ(placement::picDynTag(), "PI2");
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
  // Committed again, it keeps its stored size: the units of its width inside its borders.
  Commit();
  ASSERT_EQ(placement::picDynTag(), "");
  const vb::XmlNode e = Page1().children("PICTURE")[1];
  EXPECT_EQ(e.attr("BORDERWIDTH"), "2.0");
  EXPECT_EQ(e.attr("WIDTH"), "47");
  EXPECT_EQ(e.attr("HEIGHT"), "1500");
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
}

// A duplicated box lies a little below and to the right of its source, and never
// beyond the page: a copy of a box at the page's corner stays at that corner.
TEST_F(ElementMenus, ADuplicatedBoxStaysOnItsPage) {
  struct Case {
    const char* what;
    const char* box;
    int left, top, width, height;  // of the copy
  } cases[] = {
      {"inside", "LEFT=\"1000\" TOP=\"1000\" WIDTH=\"3000\" HEIGHT=\"2000\"", 1052, 1052, 3000, 2000},
      {"at the corner", "LEFT=\"4886\" TOP=\"3620\" WIDTH=\"3000\" HEIGHT=\"2000\"", 4886, 3620, 3000, 2000},
      {"turned at the corner",
       "LEFT=\"5554\" TOP=\"3581\" WIDTH=\"2332\" HEIGHT=\"2039\" ROTATION=\"30\" WIDTH2=\"2000\" "
       "HEIGHT2=\"1200\"",
       5554, 3581, 2332, 2039},
  };
  for (const Case& c : cases) {
    const QByteArray box = QByteArray("<PICTURE ") + c.box + " FILE=\"\" SOURCE=\"\" BORDERWIDTH=\"0.0\"/>";
    ShowPage1(box.constData());
    overview::PageModel& m = M();
    QWidget* w = m.frmPicPageRot.IsLoaded(1) && m.frmPicPageRot[1].Visible() ? m.frmPicPageRot[1].Widget()
                                                                             : m.frmPicPage[1].Widget();
    RightClick(w, QPoint(w->width() / 2, w->height() / 2), "Duplicate picture box");
    const auto pictures = Page1().children("PICTURE");
    ASSERT_EQ(pictures.size(), 2u) << c.what;
    const vb::XmlNode e = pictures[1];
    EXPECT_NEAR(e.attr("LEFT").toInt(), c.left, 1) << c.what;
    EXPECT_NEAR(e.attr("TOP").toInt(), c.top, 1) << c.what;
    EXPECT_NEAR(e.attr("WIDTH").toInt(), c.width, 1) << c.what;
    EXPECT_NEAR(e.attr("HEIGHT").toInt(), c.height, 1) << c.what;
  }
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
}
