// The coordinate panel of the edit frame on the shown page view, driven through the
// window: numbers typed into its fields, the panel whole in a small box, and numbers the
// page cannot hold.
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
#include "placement/edit_frame.h"
#include "platform/forms/forms.h"
#include "shell/edit_frame_fixture.h"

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

TEST_F(EditFrameWindow, TypedSizeAppliesOnEnterAndTheArrowsNudge) {
  DoubleClick(M().frmPicPage[2]);
  placement::EditFrame& d = placement::Dyn();
  const double w0 = d.picDyn->Width();
  d.txtWidth->Text("10");
  EXPECT_DOUBLE_EQ(d.picDyn->Width(), w0);  // not yet: the number is still being typed
  QWidget* editor = d.txtWidth->Editor();
  QApplication::setActiveWindow(&W());
  editor->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), editor);
  QTest::keyClick(editor, Qt::Key_Enter);
  // 10 of the page's 301 print millimetres, on the 10840 twips the page is shown across:
  // 10 x 10840 / 301 = 360.1 twips.
  EXPECT_NEAR(d.picDyn->Width(), 360.1, 0.1);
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
    QWidget* editor = field->Editor();
    QTest::mouseClick(win, Qt::LeftButton, {}, At(editor, editor->rect().center()));
    ASSERT_EQ(QApplication::focusWidget(), editor) << field->Name().toStdString();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "40");
    QTest::keyClick(editor, Qt::Key_Enter);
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
// page: nothing is reported, the stored element lies inside its page, and the element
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
  W().TabStrip1->show();  // as the start-up shows it
  const auto clickTab = [&](int i) {
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(win, Qt::LeftButton, {}, At(tabs, tabs->tabRect(i).center()));
    QCoreApplication::processEvents();
  };
  const auto open = [&] {
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    album::SetCurPage(1);
    clickTab(1);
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
  // Inside its page, at least a unit large.
  const auto inPage = [](const vb::XmlNode& x) -> ::testing::AssertionResult {
    const int l = x.attr("LEFT").toInt(), t = x.attr("TOP").toInt(), w = x.attr("WIDTH").toInt(),
              h = x.attr("HEIGHT").toInt();
    const album::ProductSpecs& pr = album::Product();
    if (l >= 0 && t >= 0 && w >= 1 && h >= 1 && l + w <= pr.PageWidthUnits && t + h <= pr.PageHeightUnits)
      return ::testing::AssertionSuccess();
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
  const auto sound = [&]() -> ::testing::AssertionResult {
    if (!Reported().isEmpty()) return ::testing::AssertionFailure() << Reported().join(", ").toStdString();
    for (const vb::ShownPrompt& b : prompts_->Shown("MsgBox"))
      return ::testing::AssertionFailure() << "box shown: " << b.text.toStdString();
    return ::testing::AssertionSuccess();
  };
  for (const char* fixture : {"TwoSidedA4", "Poster"}) {
    for (const Element& e : elements) {
      SCOPED_TRACE(std::string(fixture) + ", " + e.name);
      clickTab(0);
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
          QWidget* editor = placement::Dyn().Field(field)->Editor();
          QApplication::setActiveWindow(&W());
          QTest::mouseClick(win, Qt::LeftButton, {}, At(editor, editor->rect().center()));
          QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(editor, value);
          QTest::keyClick(editor, Qt::Key_Enter);
          // Held, it stays in sight on the page.
          ASSERT_TRUE(Dyn().geometry().intersects(M().frmPage[1].rect()));
          clickTab(0);
          ASSERT_EQ(placement::picDynTag(), "");
          ASSERT_TRUE(sound());
          ASSERT_TRUE(inPage(stored(e)));
          clickTab(1);
        }
      ASSERT_TRUE(mainform::SaveAlbum(file_));
      clickTab(0);
      ASSERT_NO_FATAL_FAILURE(open());
      EXPECT_TRUE(inPage(stored(e)));
      ASSERT_TRUE(take(e));
      clickTab(0);
      EXPECT_TRUE(sound());
    }
  }
}
