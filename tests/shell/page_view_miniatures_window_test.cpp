// The overview after the page view: the commands that change a box's picture while a
// page is shown large (emptying, removing and duplicating boxes from their menus, a
// picture dropped on a box and stored with the editor's OK) leave every box of the page
// showing, back in the overview, the miniature of its picture as the album holds it now.
#include <gtest/gtest.h>

#include <QTabBar>

#include <functional>
#include <optional>
#include <vector>

#include "album/album_doc.h"
#include "album/page_plan.h"
#include "mainform/main_form.h"
#include "overview/overview_elements.h"
#include "picture/frm_picture_processor.h"
#include "shell/picture_editor_fixture.h"

using namespace ovtest;

namespace {

class OverviewAfterPageView : public PictureEditorWindow {
 public:
  // A right press on box i choosing `item` of its menu.
  void Choose(int i, const char* item) {
    QWidget* box = M().frmPicPage(i).Widget();
    ASSERT_TRUE(box);
    mainform::Form().mnu(item)->setText(item);
    prompts_->AnswerPopup(item);
    QWidget* top = box->window();
    const QPoint at = box->mapTo(top, box->rect().center());
    QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(prompts_->QueueEmpty()) << item;
  }
  // The thumbnail `index` dropped on box i, then OK in the editor until it has stored it.
  void Drop(int index, int i) {
    DragOntoBox(index, i);
    for (int k = 0; k < 3 && picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible();
         ++k)
      Click(picture::PictureProcessor().cmdOK);
    ASSERT_FALSE(picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible());
  }
  void ClickTab(int index) {
    QTabBar* tabs = shell::MainWindow().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
};

// The colour a box's picture shows on its lighter right half.
std::optional<QColor> Colour(int slot) {
  if (!M().picPage.IsLoaded(slot) || M().picPage(slot).Picture().isNull()) return std::nullopt;
  const QImage p = M().picPage(slot).Picture();
  return p.pixelColor(p.width() * 3 / 4, p.height() / 2);
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

}  // namespace

// Page 1 of TwoSidedA4: box 1 shows 01.jpg, boxes 2 and 3 are empty, box 4 shows 02.jpg
// turned by 30 degrees. The browser lists a.jpg (blue) and b.jpg (magenta).
TEST_F(OverviewAfterPageView, EveryBoxShowsTheMiniatureOfItsPictureAsItIsNow) {
  const QColor first(200, 60, 40), turned(60, 160, 60), blue(30, 60, 220), magenta(200, 40, 200);
  struct Expect {
    int slot;
    std::optional<QColor> colour;  // none: the box shows no picture
  };
  struct Case {
    const char* what;
    std::function<void(OverviewAfterPageView&)> commands;
    std::vector<Expect> expected;
  } cases[] = {
      {"emptied, then a picture dropped on it",
       [](OverviewAfterPageView& f) {
         f.Choose(1, "mnuDelFigure");
         f.Drop(1, 1);
       },
       {{1, blue}, {4, turned}}},
      {"emptied", [](OverviewAfterPageView& f) { f.Choose(1, "mnuDelFigure"); }, {{1, {}}, {4, turned}}},
      {"a picture dropped on its duplicate",
       [](OverviewAfterPageView& f) {
         f.Choose(1, "mnuCopyPictureBox");  // the empty copy takes slot 5
         f.Drop(2, 5);
       },
       {{1, first}, {4, turned}, {5, magenta}}},
      // The boxes in front of box 2 move down a slot each: box 4's picture is slot 3's.
      {"an empty box removed",
       [](OverviewAfterPageView& f) { f.Choose(2, "mnuDelPicturebox"); },
       {{1, first}, {3, turned}, {4, {}}}},
      {"a picture dropped on an empty box, the page shown twice",
       [](OverviewAfterPageView& f) {
         f.Drop(1, 2);
         f.ClickTab(0);
         f.ClickTab(1);
         f.Choose(2, "mnuDelFigure");
         f.Drop(2, 2);
       },
       {{1, first}, {2, magenta}, {4, turned}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPageOne();
    WriteJpeg(pics_ + "/a.jpg", 900, 600, blue);
    WriteJpeg(pics_ + "/b.jpg", 900, 600, magenta);
    c.commands(*this);
    ASSERT_EQ(album::PageShownLarge(), 1);
    ClickTab(0);
    ASSERT_EQ(album::PageShownLarge(), 0);
    for (const Expect& e : c.expected) {
      SCOPED_TRACE(e.slot);
      const std::optional<QColor> shown = Colour(e.slot);
      ASSERT_EQ(shown.has_value(), e.colour.has_value());
      if (!shown) continue;
      EXPECT_TRUE(Near(*shown, *e.colour)) << shown->name().toStdString();
      // The overview's miniature, not the page view's larger picture.
      const QSize box = overview::ElementMiniatureSize(
          Box(1, album::OrdinalOfSlot(e.slot, album::PicSlots())), album::Plan().ThumbScale);
      const QSize size = M().picPage(e.slot).Picture().size();
      EXPECT_LE(size.width(), box.width());
      EXPECT_LE(size.height(), box.height());
    }
  }
}
