/*
 * Checks that drawing the grid restores the stacking order inside a page. A text box, a picture
 * frame and a holes frame are put in page 1, and the picture is brought to the front before
 * DrawGrid runs. StackIndex is a child's place in its parent's children list, where a later place
 * is nearer the front.
 */
#include <gtest/gtest.h>

#include "album/album_state.h"
#include "overview/page_model.h"
#include "pageview/grid.h"
#include "pageview/page_view.h"
#include "wiring.h"

namespace {

int StackIndex(QWidget* w) {
  return int(w->parentWidget()->children().indexOf(w));
}

}  // namespace

TEST(Stacking, DrawingTheGridPutsTextsAndHolesBackAbovePictures) {
  ResetProgramState();
  overview::DestroyModel();
  overview::PageModel& m = overview::Model();
  vb::PictureBox& page = m.frmPage.Load(1);
  page.Move(0, 0, 100, 60);
  vb::PictureBox& text = m.txtPage.Load(1);
  text.Container(&page);
  vb::Frame& picture = m.frmPicPage.Load(1);
  picture.Container(&page);
  vb::Frame& holes = m.frmHoles.Load(1);
  holes.Container(&page);
  picture.ZOrder(0);  // a picture box just moved to the front
  album::Album().CurPage = 1;
  pageview::DrawGrid(10);
  EXPECT_GT(StackIndex(&text), StackIndex(&picture));
  EXPECT_GT(StackIndex(&holes), StackIndex(&text));
  pageview::ResetPageView();
  overview::DestroyModel();
  ResetProgramState();
}
