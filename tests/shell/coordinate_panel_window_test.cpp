// The coordinate panel of the edit frame on the shown page view, driven through the
// window: numbers typed into its fields apply as they are typed and are stored by
// whatever commits the held element, sizes and places beyond the page are kept on it by
// the commit as it keeps any element, and neither a typed size, a sizing drag nor the
// grid's snap takes the frame where the album saved would no longer open; the panel
// shows whole in a small box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "album/album_file.h"
#include "album/product_table.h"
#include "mainform/album_answers.h"
#include "overview/overview_test_util.h"
#include "picture/frm_picture_processor.h"
#include "placement/edit_frame.h"
#include "platform/forms/forms.h"
#include "shell/edit_frame_fixture.h"
#include "shell/picture_editor_fixture.h"

using namespace ovtest;

namespace {

// The part of a widget the window shows: its rectangle cut by every widget above it and
// by their shapes, in the widget's own pixels.
QRegion ShownPart(const QWidget* w) {
  QRegion shown(w->rect());
  QPoint at;  // w's origin in the coordinates of the widget looked at
  for (const QWidget* p = w; p->parentWidget(); p = p->parentWidget()) {
    at += p->pos();
    const QWidget* up = p->parentWidget();
    QRegion clip(up->rect());
    if (!testshape::ShownRegion(up).isEmpty()) clip &= testshape::ShownRegion(up);
    shown &= clip.translated(-at);
    if (!testshape::ShownRegion(p).isEmpty() && p == w) shown &= testshape::ShownRegion(p);
  }
  return shown;
}

// The room a one-line field gives its text: its contents less the style's frame and the
// editor's own margin of 2 pixels on each side.
int TextRoom(const QLineEdit* e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  const QMargins m = e->textMargins();
  return r.width() - m.left() - m.right() - 2 * 2;
}

}  // namespace

TEST_F(EditFrameWindow, AWidthWrittenIntoTheFieldAppliesAtOnceAndTheArrowsNudge) {
  DoubleClick(M().frmPicPage[2]);
  placement::EditFrame& d = placement::Dyn();
  // Written as the frame's menu writes its input box's answer: its change applies it.
  // 10 of the page's 301 print millimetres, on the 10840 twips the page is shown across:
  // 10 x 10840 / 301 = 360.1 twips.
  d.txtWidth->Text("10");
  EXPECT_NEAR(d.picDyn->Width(), 360.1, 0.1);
  QWidget* editor = d.txtWidth->Editor();
  QApplication::setActiveWindow(&W());
  editor->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), editor);
  // The arrow keys, pressed while the typed field has the focus, reach the window first
  // and nudge the held box by 15 twips (one pixel).
  struct Nudge {
    Qt::Key key;
    double dx, dy;
  };
  for (const Nudge& n : {Nudge{Qt::Key_Right, 15, 0}, Nudge{Qt::Key_Left, -15, 0}, Nudge{Qt::Key_Down, 0, 15},
                         Nudge{Qt::Key_Up, 0, -15}}) {
    const double left0 = d.picDyn->Left(), top0 = d.picDyn->Top();
    QTest::keyClick(editor, n.key);
    EXPECT_DOUBLE_EQ(d.picDyn->Left(), left0 + n.dx) << n.key;
    EXPECT_DOUBLE_EQ(d.picDyn->Top(), top0 + n.dy) << n.key;
  }
}

namespace {

// The PICTURE of page 1 whose BORDERCOLOR is `colour` (a commit moves a box to the end).
vb::XmlNode BoxOfColour(const QString& colour) {
  for (const vb::XmlNode& e : album::Album().oDOM.root().child(0).children("PICTURE"))
    if (e.attr("BORDERCOLOR") == colour) return e;
  return {};
}

std::string Geometry(const vb::XmlNode& e) {
  return QString("LEFT %1 TOP %2 WIDTH %3 HEIGHT %4")
      .arg(e.attr("LEFT"), e.attr("TOP"), e.attr("WIDTH"), e.attr("HEIGHT"))
      .toStdString();
}

// Stored as wide as an A4 album file may hold (four times the page's 7886 units: 31544),
// or a pixel (10.9 units) less.
::testing::AssertionResult AtTheBound(const vb::XmlNode& e) {
  const int w = e.attr("WIDTH").toInt();
  if (w <= 31544 && w >= 31544 - 11) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Geometry(e);
}

}  // namespace

// A number typed into a field applies with each key, Enter or not, so whatever commits
// the held box next stores it; a field the focus only passes through applies nothing.
// Box 2 of page 1 (green, empty) is stored at 4200, 400, 2000 x 1500; the page's 301 mm
// across are shown 10840 twips wide, 1.37458789 twips a unit. A width of 50 mm is
// 50 x 10840 / 301 = 1800.66 twips, 1800.66 / 1.37458789 = 1310 units; a left of 100 mm
// 3601.33 twips, 2620 units. The sides not typed keep what was stored.
TEST_F(EditFrameWindow, ATypedNumberIsStoredByWhateverCommitsNextAndAPassedFieldAppliesNothing) {
  QWindow* win = W().windowHandle();
  placement::EditFrame& d = placement::Dyn();
  struct Road {
    const char* name;
    vb::TextBox* field;
    const char* typed;
    std::function<void()> then;
    int page;  // the page shown afterwards
    const char* stored;
  } roads[] = {
      {"width, then the overview tab", d.txtWidth, "50", [&] { ClickTabInWindow(0); }, 1,
       "LEFT 4200 TOP 400 WIDTH 1310 HEIGHT 1500"},
      {"width, then Page Down", d.txtWidth, "50",
       [&] {
         QTest::keyClick(win, Qt::Key_PageDown);
         QCoreApplication::processEvents();
       },
       2, "LEFT 4200 TOP 400 WIDTH 1310 HEIGHT 1500"},
      {"width, then a press on another box", d.txtWidth, "50",
       [&] { Press(M().frmPicPage[1], Qt::LeftButton); }, 1, "LEFT 4200 TOP 400 WIDTH 1310 HEIGHT 1500"},
      // Tab goes on to the right distance, which still shows the place the box was taken
      // at; a click into the width leaves it unapplied.
      {"left, Tab, a click into the width, then the overview tab", d.txtLeft, "100",
       [&] {
         QTest::keyClick(d.txtLeft->Editor(), Qt::Key_Tab);
         EXPECT_EQ(QApplication::focusWidget(), d.txtRight->Editor());
         QWidget* width = d.txtWidth->Editor();
         QTest::mouseClick(win, Qt::LeftButton, {}, At(width, width->rect().center()));
         EXPECT_EQ(QApplication::focusWidget(), width);
         ClickTabInWindow(0);
       },
       1, "LEFT 2620 TOP 400 WIDTH 2000 HEIGHT 1500"},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
    DoubleClick(M().frmPicPage[2]);
    ASSERT_EQ(placement::picDynTag(), "PI2");
    TypeInto(r.field, r.typed);
    r.then();
    EXPECT_EQ(placement::picDynTag(), "");
    EXPECT_EQ(album::Album().CurPage, r.page);
    EXPECT_EQ(Geometry(BoxOfColour("00FF00")), r.stored);
    EXPECT_TRUE(Sound());
  }
}

// A typed size larger than the page is taken as typed, and the commit keeps the element
// on the page as it keeps any; a typed place off the page is taken too, and the commit
// brings the element back. An A4 page is 7886 x 5620 units for 301 x 214 mm, shown
// 10840 twips wide (10840.0001 from its units), 1.37458789 twips a unit, its trim lines
// 2 mm inside at 72.06 and 10772.94 twips (of the 10845 twips the page frame spans).
// - The empty text (3500, 5000, 3000 x 400) 296 mm wide: 296 x 10840 / 301 = 10660.07
//   twips. Kept in the page: 10840.0001 - 10660.07 = 179.93, then its right edge at twice
//   the trim distance inside the page's, 179.93 - 2 x 67.06 = 45.81; put back at whole
//   twips, 46 and 10660: LEFT 46 / 1.37458789 = 33, WIDTH 10660 / 1.37458789 = 7755.
// - Box 2 (4200, 400, 2000 x 1500) 311 mm wide: 11200.13 twips, 8148 units. Wider than
//   the page, it ends with its right edge on the page's: 10840.0001 - 11200.13 = -360.13
//   twips, LEFT -262.
// - Box 2 typed 1240 mm wide (32487 units) or high (32564): more than four times the
//   page's larger side, which an album file may not hold, so the frame does not take it;
//   the 124 mm typed before it stay, 3249 units across, 3256 down.
// - Box 2 typed 1300 or 2000 mm from the left (34059 or 52399 units), as 1000 mm: the
//   commit puts it on the page's right edge, LEFT 7886 - 2000 = 5886.
// - Box 2 typed 1204 mm wide, 43360.3 twips, 31544 units, as wide as the album may hold,
//   with a grid of 3 pixels (45 twips) and committed by a double-click on the frame,
//   which snaps its size: 963.56 steps round to 964, 43380 twips, 31559 units, more than
//   the album holds; the size goes a step down, 43335 twips, 31526 units, and the box
//   ends on the page's right edge, LEFT 7886 - 31526 = -23640. Its top snaps from 549.8
//   to 540 twips, 393 units; its height stays on its pixel and keeps its 1500 units.
// Each is saved and opens again as stored.
TEST_F(EditFrameWindow, ATypedNumberBeyondThePageIsKeptOnThePageByTheCommit) {
  struct Row {
    const char* name;
    bool text;
    const char* field;
    const char* typed;
    const char* stored;
    int gridPx = 0;  // committed by a double-click on the frame with a grid of that pitch
  } rows[] = {
      {"text 296 mm wide", true, "txtWidth", "296", "LEFT 33 TOP 5000 WIDTH 7755 HEIGHT 400"},
      {"picture 311 mm wide", false, "txtWidth", "311", "LEFT -262 TOP 400 WIDTH 8148 HEIGHT 1500"},
      {"picture 1240 mm wide", false, "txtWidth", "1240", "LEFT 4200 TOP 400 WIDTH 3249 HEIGHT 1500"},
      {"picture 1240 mm high", false, "txtHeight", "1240", "LEFT 4200 TOP 400 WIDTH 2000 HEIGHT 3256"},
      {"picture 1000 mm from the left", false, "txtLeft", "1000", "LEFT 5886 TOP 400 WIDTH 2000 HEIGHT 1500"},
      {"picture 1300 mm from the left", false, "txtLeft", "1300", "LEFT 5886 TOP 400 WIDTH 2000 HEIGHT 1500"},
      {"picture 2000 mm from the left", false, "txtLeft", "2000", "LEFT 5886 TOP 400 WIDTH 2000 HEIGHT 1500"},
      {"picture 1204 mm wide, grid", false, "txtWidth", "1204", "LEFT -23640 TOP 393 WIDTH 31526 HEIGHT 1500",
       3},
  };
  const auto stored = [&](bool text) {
    return Geometry(text ? Page1().children("TEXT")[1] : BoxOfColour("00FF00"));
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    file_ = FixtureAlbum("TwoSidedA4");  // each row saves its own
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
    if (r.text)
      DoubleClick(M().frmTxtPage[2]);
    else
      DoubleClick(M().frmPicPage[2]);
    ASSERT_EQ(placement::picDynTag(), r.text ? "TE2" : "PI2");
    TypeInto(placement::Dyn().Field(r.field), r.typed);
    if (r.gridPx != 0) {
      settings::Run().GridOn = true;
      settings::Run().GridSizePx = int16_t(r.gridPx);
      DoubleClick(Dyn(), QPoint(260, Dyn().height() / 2));  // right of the panel
      settings::Run().GridOn = false;
      settings::Run().GridSizePx = 10;
    } else {
      ClickTabInWindow(0);
    }
    ASSERT_EQ(placement::picDynTag(), "");
    EXPECT_EQ(stored(r.text), r.stored);
    EXPECT_TRUE(Sound());
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain());
    EXPECT_EQ(stored(r.text), r.stored);
  }
}

// A sizing border dragged 3000 pixels past the window's edge stops where an album file
// may hold the element (four times the page's larger side), a pixel (10.9 units) short
// of it at most. The commit by the overview tab stores the element without a report or a
// box, and the album saved opens again: the drawn text "Summer 2007" and the empty box 2.
TEST_F(EditFrameWindow, ASizingDragFarPastTheWindowStopsWhereTheAlbumCanStoreTheElement) {
  for (const bool text : {true, false}) {
    SCOPED_TRACE(text ? "drawn text" : "empty box");
    file_ = FixtureAlbum("TwoSidedA4");  // each saves its own
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
    if (text)
      DoubleClick(M().txtPage[1]);
    else
      DoubleClick(M().frmPicPage[2]);
    ASSERT_EQ(placement::picDynTag(), text ? "TE1" : "PI2");
    vb::PictureBox& f = Dyn();
    Drag(At(&f, QPoint(f.width() - 2, f.height() / 2)), QPoint(3000, 0));
    ClickTabInWindow(0);
    ASSERT_EQ(placement::picDynTag(), "");
    EXPECT_TRUE(Sound());
    const auto stored = [&] { return text ? Page1().children("TEXT")[0] : BoxOfColour("00FF00"); };
    EXPECT_TRUE(AtTheBound(stored()));
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain());
    EXPECT_TRUE(AtTheBound(stored()));
  }
}

// The same drag on the drawn text and on the empty box 2, held while the picture editor
// is open with a picture dropped on box 3: the editor's OK commits the element before it
// places the picture, and stores it without a report or a box; the album saved opens
// again.
TEST_F(PictureEditorWindow, ASizingDragFarPastTheWindowIsStoredByTheEditorsOk) {
  placement::StartKeepRatio();  // as the main window's start-up does
  for (const bool text : {true, false}) {
    SCOPED_TRACE(text ? "drawn text" : "empty box");
    OpenPageOne();
    WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::yellow);
    DragOntoBox(1, 3);
    auto& ed = picture::PictureProcessor();
    ASSERT_TRUE(ed.isVisible());
    if (text)
      edittest::DoubleClick(M().txtPage(1));
    else
      edittest::DoubleClick(M().frmPicPage(2));
    ASSERT_EQ(placement::picDynTag(), text ? "TE1" : "PI2");
    vb::PictureBox& f = *placement::Dyn().picDyn;
    edittest::Drag(f.mapTo(&shell::MainWindow(), QPoint(f.width() - 2, f.height() / 2)), QPoint(3000, 0));
    Reported().clear();
    prompts_->ClearShown();
    Click(ed.cmdOK);
    ASSERT_EQ(placement::picDynTag(), "");
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join(", ").toStdString();
    const auto stored = [&] {
      return text ? album::Album().oDOM.root().child(0).children("TEXT")[0] : BoxOfColour("00FF00");
    };
    EXPECT_TRUE(AtTheBound(stored()));
    ASSERT_NO_FATAL_FAILURE(CtrlS());
    ASSERT_TRUE(album::Album().AlbumSaved);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));  // not refused
    EXPECT_TRUE(AtTheBound(stored()));
  }
}

// In a box of 40 x 40 mm, smaller than the coordinate panel, every label and field of
// the panel shows whole, and each field has the room its value needs.
TEST_F(EditFrameWindow, CoordinatePanelStaysWholeInANarrowBox) {
  QWindow* win = W().windowHandle();
  vb::Frame& box = M().frmPicPage[2];
  QTest::mouseDClick(win, Qt::LeftButton, {}, At(&box, QPoint(box.width() - 10, box.height() - 10)));
  ASSERT_EQ(placement::picDynTag(), "PI2");
  placement::EditFrame& d = placement::Dyn();
  QApplication::setActiveWindow(&W());
  for (vb::TextBox* field : {d.txtWidth, d.txtHeight}) {
    TypeInto(field, "40");
    ASSERT_EQ(QApplication::focusWidget(), field->Editor()) << field->Name().toStdString();
  }
  // A nudge there and back fills every field again.
  QTest::keyClick(win, Qt::Key_Right);
  QTest::keyClick(win, Qt::Key_Left);
  EXPECT_EQ(d.txtWidth->Text(), "40.0");
  EXPECT_EQ(d.txtHeight->Text(), "40.0");
  ASSERT_LT(d.picDyn->width(), 160);  // the panel's two columns need more than 200 pixels
  ASSERT_TRUE(d.frmCoord->isVisible());
  for (const vb::Label* l : d.Labels()) {
    const QRect r = l->PixelRect();
    EXPECT_EQ(ShownPart(d.frmCoord).intersected(r), QRegion(r)) << l->Name().toStdString();
  }
  for (vb::TextBox* field : d.Fields()) {
    auto* editor = qobject_cast<QLineEdit*>(field->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ShownPart(field), QRegion(field->rect())) << field->Name().toStdString();
    const QString shown = editor->text();
    EXPECT_FALSE(shown.isEmpty()) << field->Name().toStdString();
    EXPECT_LE(editor->fontMetrics().horizontalAdvance(shown), TextRoom(editor))
        << field->Name().toStdString() << " " << shown.toStdString();
    // Three digits and a decimal, as a page's width gives.
    EXPECT_LE(editor->fontMetrics().horizontalAdvance(QLocale().toString(123.4, 'f', 1)), TextRoom(editor))
        << field->Name().toStdString();
  }
}

// Any number typed into a field of the coordinate panel, however large, small or
// negative, and committed by a click on the overview tab, leaves the element on its
// page: nothing is reported, the stored element lies on its page, and the element
// shows and is taken again by a double-click, also once the album is saved and opened
// again. The elements: an empty box, one with a border of 2 mm, a filled one and an
// empty text, of an A4 album and of a poster.
TEST_F(EditFrameWindow, AnyNumberTypedIntoThePanelLeavesTheElementOnItsPage) {
  struct Element {
    const char* name;
    const char* kind;
    const char* attr;  // a box is known by this attribute's value
    const char* value;
  } elements[] = {{"empty box", "PI", "BORDERCOLOR", "00FF00"},
                  {"bordered box", "PI", "BORDERWIDTH", "2.0"},
                  {"filled box", "PI", "FILE", "01.jpg"},
                  {"empty text", "TE", "", ""}};
  // The places first, while the element has its own size.
  const char* fields[] = {"txtLeft", "txtRight", "txtTop", "txtBottom", "txtWidth", "txtHeight"};
  const char* values[] = {"100000", "-100000", "0", "0.3", "1e9"};
  QWindow* win = W().windowHandle();
  const auto open = [&] {
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    album::SetCurPage(1);
    ClickTabInWindow(1);
  };
  // The slot on page 1: a box's place among the page's pictures, which a commit changes;
  // the empty text is the page's second.
  const auto slot = [&](const Element& e) {
    if (QString(e.kind) == "TE") return 2;
    const std::vector<vb::XmlNode> pictures = Page1().children("PICTURE");
    for (size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i].attr(e.attr) == e.value) return int(i) + 1;
    return 0;
  };
  const auto stored = [&](const Element& e) {
    return Page1().children(QString(e.kind) == "TE" ? "TEXT" : "PICTURE")[size_t(slot(e) - 1)];
  };
  // On its page, at least a unit large: inside it, or, larger than the page, with its far
  // edge on or inside the page's (where the commit keeps an element larger than its page).
  const auto inPage = [](const vb::XmlNode& x) -> ::testing::AssertionResult {
    const int l = x.attr("LEFT").toInt(), t = x.attr("TOP").toInt(), w = x.attr("WIDTH").toInt(),
              h = x.attr("HEIGHT").toInt();
    const album::ProductSpecs& pr = album::Product();
    const auto on = [](int start, int size, int page) {
      return size >= 1 && start + size <= page && (size > page || start >= 0);
    };
    if (on(l, w, pr.PageWidthUnits) && on(t, h, pr.PageHeightUnits)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "stored at " << l << ", " << t << ", " << w << " x " << h;
  };
  // A double-click through the window on a pixel where the window shows the element.
  const auto take = [&](const Element& e) -> ::testing::AssertionResult {
    const int at = slot(e);
    overview::PageModel& m = M();
    QWidget* c = QString(e.kind) == "TE" ? static_cast<QWidget*>(&m.frmTxtPage[at]) : &m.frmPicPage[at];
    const QRect r = QRect(c->mapTo(&W(), QPoint()), c->size()).intersected(W().rect());
    const int step = std::max(1, std::max(r.width(), r.height()) / 40);
    for (int y = r.top(); y <= r.bottom(); y += step)
      for (int x = r.left(); x <= r.right(); x += step) {
        QWidget* hit = W().childAt(x, y);
        if (hit != c && !c->isAncestorOf(hit)) continue;
        QTest::mouseDClick(win, Qt::LeftButton, {}, QPoint(x, y));
        QCoreApplication::processEvents();
        if (placement::picDynTag() == e.kind + QString::number(at)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not taken: " << placement::picDynTag().toStdString();
      }
    return ::testing::AssertionFailure() << "not shown";
  };
  for (const char* fixture : {"TwoSidedA4", "Poster"}) {
    for (const Element& e : elements) {
      SCOPED_TRACE(std::string(fixture) + ", " + e.name);
      ClickTabInWindow(0);
      file_ = FixtureAlbum(fixture);
      // Texts with a colour and no damaged picture: an opening reports nothing of its
      // own. The poster gets an empty box, a bordered one and an empty text as well.
      QByteArray text = testenv::ReadFile(file_)
                            .replace("<TEXT ", "<TEXT COLOR=\"000000\" ")
                            .replace("FILE=\"bad.jpg\"", "FILE=\"03.jpg\"");
      if (QString(fixture) == "Poster")
        text.replace("<TEXT ",
                     "<PICTURE LEFT=\"800\" TOP=\"800\" WIDTH=\"2000\" HEIGHT=\"1500\" FILE=\"\" SOURCE=\"\" "
                     "BORDERWIDTH=\"0.0\" BORDERCOLOR=\"00FF00\"/><PICTURE LEFT=\"3500\" TOP=\"800\" "
                     "WIDTH=\"2000\" HEIGHT=\"1500\" FILE=\"\" SOURCE=\"\" BORDERWIDTH=\"2.0\" "
                     "BORDERCOLOR=\"0000FF\"/><TEXT ")
            .replace("</PAGE>",
                     "<TEXT COLOR=\"000000\" LEFT=\"3500\" TOP=\"3000\" WIDTH=\"3000\" "
                     "HEIGHT=\"400\"></TEXT></PAGE>");
      testenv::WriteFile(file_, text);
      ASSERT_NO_FATAL_FAILURE(open());
      ASSERT_GE(M().shpPicPage[slot(elements[1])].BorderWidth(), 3);
      Reported().clear();
      prompts_->ClearShown();
      for (const char* field : fields)
        for (const char* value : values) {
          SCOPED_TRACE(std::string(field) + " typed " + value);
          ASSERT_TRUE(take(e));
          TypeInto(placement::Dyn().Field(field), value);
          ClickTabInWindow(0);
          ASSERT_EQ(placement::picDynTag(), "");
          ASSERT_TRUE(Sound());
          ASSERT_TRUE(inPage(stored(e)));
          ClickTabInWindow(1);
        }
      ASSERT_TRUE(mainform::SaveAlbum(file_));
      ClickTabInWindow(0);
      ASSERT_NO_FATAL_FAILURE(open());
      EXPECT_TRUE(inPage(stored(e)));
      ASSERT_TRUE(take(e));
      ClickTabInWindow(0);
      EXPECT_TRUE(Sound());
    }
  }
}
