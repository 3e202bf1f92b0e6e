/*
 * Handles presses, double-clicks and pointer moves on the elements of the page shown large. A
 * press stores its index in the current-element record (Cur()) and commits any element held in the
 * edit frame through placement::CommitHeld. A right press (button 2) then pops up the element's
 * menu at the cursor. A double-click takes the element into the edit frame, lays out the
 * coordinate panel and reads the width and height back. Most handlers run their steps as numbered
 * calls on a vb::Trap named after the handler. WireElementEvents gives these handlers to the page
 * model's arrays and ends by connecting the element menus.
 */
#include "events/element_events.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>

#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "app/control_helpers.h"
#include "events/picture_tips.h"
#include "mainform/main_form.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "picture/box_commands.h"
#include "picture/frm_picture_processor.h"
#include "placement/coord_panel.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "placement/new_boxes.h"
#include "placement/picture_order.h"
#include "platform/forms/control.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace events {

namespace {

using placement::Cur;

// Looks up the main form's menu by name and pops it up at the current cursor position.
void Popup(const char* menu) {
  vb::prompts().PopupMenu(mainform::Form().Menu(menu), QCursor::pos());
}

// Raises the subscript error for an index outside PicFiles, so the calling trapped step fails
// instead of reading past the list; otherwise an empty entry means an empty box.
bool Filled(int i) {
  const auto& files = album::Plan().PicFiles;
  if (i < 0 || size_t(i) >= files.size()) vb::Raise(vb::ErrSubscript);
  return !files[size_t(i)].isEmpty();
}

// Commits a held element before a picture box is acted on. The commit brings a held
// picture box to the front of its page, which moves that page's later boxes down one
// slot: the pressed box is followed there.
void CommitBeforePicture(int pressed) {
  // The tag is a two-letter kind followed by the held element's index, and an empty tag means
  // nothing was held, so there is nothing to follow.
  const QString tag = placement::CommitHeld();
  if (tag.isEmpty()) return;
  const QString kind = tag.left(2);
  const int held = tag.mid(2).toInt();
  const int n = album::PicSlots();
  // Example: with 4 slots per page, held PI2 and pressed 4 share page 1 ((2-1)/4 = (4-1)/4 = 0),
  // and 4 comes after 2, so the pressed box becomes 3. A box before the held one, on another page,
  // or whose index the commit already changed keeps its index. The n > 0 test keeps the page
  // division from dividing by zero.
  if ((kind == "PI" || kind == "RP") && n > 0 && held > 0 && (held - 1) / n == (pressed - 1) / n &&
      pressed > held && Cur().CurPicIndex == pressed)
    Cur().CurPicIndex = int16_t(pressed - 1);
}

// The edit and delete items are shown only for a filled box; if Filled fails, filled stays false
// and both are hidden.
void PictureMenu(int i, const char* proc) {
  vb::Trap t(proc);
  bool filled = false;
  t(3, [&] { filled = Filled(i); });
  mainform::MainForm& w = mainform::Form();
  w.mnu("mnuEdtFigure")->setVisible(filled);
  w.mnu("mnuDelFigure")->setVisible(filled);
  t(4, [] { Popup("mnuPopupFigure"); });
}

// The panel over a picture taken into the edit frame: the picture layout with its ratio row.
void ShowPicturePanel(vb::Trap& t) {
  // Steps 13 to 15 match the text double-click's, with the picture layout (false) and its ratio
  // row shown.
  t(13, [] { placement::LayOutCoordPanel(false); });
  t(14, [] {
    placement::SetRatioRowVisible(true);
    placement::ShowCoordPanel();
  });
  t(15, [] { placement::GetWidthHeight(); });
}

void PicturePress(int i, int button, const char* proc) {
  vb::Trap t(proc);
  // The index is stored before the commit so that CommitBeforePicture can compare it with the held
  // box.
  Cur().CurPicIndex = int16_t(i);
  t(2, [&] { CommitBeforePicture(i); });
  // Reads the index back instead of using i, so the menu acts on the box after the commit may have
  // moved it down one slot.
  if (button == 2) PictureMenu(Cur().CurPicIndex, proc);
}

// withText shows the delete-text item: false for a text frame, true for a text box. Text indices
// are not adjusted after the commit.
void TextPress(int i, int button, bool withText, const char* proc) {
  vb::Trap t(proc);
  Cur().CurTxtIndex = int16_t(i);
  t(2, [] { placement::CommitHeld(); });
  if (button != 2) return;
  t(3, [&] { mainform::Form().mnu("mnuDeleteText")->setVisible(withText); });
  t(4, [] { Popup("mnuPopupText"); });
}

}  // namespace

void frmPicPage_MouseDown(int i, int button) {
  PicturePress(i, button, "frmBrenvix:frmPicPage_MouseDown");
}

void picPageRot_MouseDown(int i, int button) {
  PicturePress(i, button, "frmBrenvix:picPageRot_MouseDown");
}

// A fixed picture records its own index and commits nothing held; only the right button acts.
void fpicPage_MouseDown(int i, int button) {
  vb::Trap t("frmBrenvix:fpicPage_MouseDown");
  Cur().CurFixPicIndex = int16_t(i);
  if (button == 2) t(3, [] { Popup("mnuPopupFixedFigure"); });
}

void frmTxtPage_MouseDown(int i, int button) {
  TextPress(i, button, false, "frmBrenvix:frmTxtPage_MouseDown");
}

void txtPage_MouseDown(int i, int button) {
  TextPress(i, button, true, "frmBrenvix:txtPage_MouseDown");
}

void ftxtPage_MouseDown(int i, int button) {
  vb::Trap t("frmBrenvix:ftxtPage_MouseDown");
  Cur().CurFixTxtIndex = int16_t(i);
  if (button == 2) t(3, [] { Popup("mnuPopupfText"); });
}

// An index with no loaded control is ignored. The frame goes in as "TE" with the text layout, then
// is hidden together with the ratio row.
void frmTxtPage_DblClick(int i) {
  vb::Trap t("frmBrenvix:frmTxtPage_DblClick");
  overview::PageModel& m = overview::Model();
  if (!m.frmTxtPage.IsLoaded(i)) return;
  vb::Frame& e = m.frmTxtPage[i];
  t(1, [&] { placement::TakeIntoFrame(e, "TE", i); });
  t(13, [] { placement::LayOutCoordPanel(true); });
  t(14, [&] {
    e.Visible(false);
    placement::SetRatioRowVisible(false);
    placement::ShowCoordPanel();
  });
  t(15, [] { placement::GetWidthHeight(); });
}

void txtPage_DblClick(int i) {
  vb::Trap t("frmBrenvix:txtPage_DblClick");
  overview::PageModel& m = overview::Model();
  if (!m.txtPage.IsLoaded(i)) return;
  vb::PictureBox& e = m.txtPage[i];
  t(1, [&] { placement::TakeIntoFrame(e, "TE", i); });
  t(13, [] { placement::LayOutCoordPanel(true); });
  t(14, [&] {
    // A text box drawn in white (0xFFFFFF) gets a black background (0) on the edit frame's
    // picture.
    if (e.ForeColor() == 0xFFFFFF) placement::Dyn().picDyn->BackColor(0);
  });
  t(15, [] { placement::GetWidthHeight(); });
}

void frmPicPage_DblClick(int i) {
  vb::Trap t("frmBrenvix:frmPicPage_DblClick");
  overview::PageModel& m = overview::Model();
  if (!m.frmPicPage.IsLoaded(i)) return;
  vb::Frame& e = m.frmPicPage[i];
  t(1, [&] { placement::TakeIntoFrame(e, "PI", i); });
  // An entry that cannot be read is reported, and the box is fitted as a filled one.
  bool filled = true;
  t(7, [&] { filled = Filled(i); });
  t(7, [&] {
    // Inside the edit frame's border a narrow box may have less room than its own
    // borders take: its picture and border shape then get no size, not a negative one.
    if (filled && m.picPage.IsLoaded(i)) {
      vb::Image& img = m.picPage[i];
      // The image keeps its left and top inset on both sides: a 1200-twip frame with the image at
      // left 60 gives width 1080, and a 100-twip frame gives 0, not -20.
      img.Width(std::max(0.0, e.Width() - 2 * img.Left()));
      img.Height(std::max(0.0, e.Height() - 2 * img.Top()));
    }
    vb::Shape& shp = m.shpPicPage[i];
    // The border width is in pixels, so it is converted to twips: a 2-pixel border at 15 twips per
    // pixel takes 30 off a 1200-twip frame, leaving 1170.
    shp.Width(std::max(0.0, e.Width() - shp.BorderWidth() * vb::TwipsPerPixelX));
    shp.Height(std::max(0.0, e.Height() - shp.BorderWidth() * vb::TwipsPerPixelY));
  });
  ShowPicturePanel(t);
}

void picPageRot_DblClick(int i) {
  vb::Trap t("frmBrenvix:picPageRot_DblClick");
  overview::PageModel& m = overview::Model();
  // The event comes from picPageRot, but the turned box's frame (frmPicPageRot) is what is checked
  // and taken in as "RP".
  if (!m.frmPicPageRot.IsLoaded(i)) return;
  t(1, [&] { placement::TakeIntoFrame(m.frmPicPageRot[i], "RP", i); });
  ShowPicturePanel(t);
}

// The page index is not used; only the right press shows the background menu.
void frmPage_MouseDown(int, int button) {
  vb::Trap t("frmBrenvix:frmPage_MouseDown");
  if (button == 2) t(1, [] { Popup("mnuPopupBackground"); });
}

// Leaving an element for the page surface drops the page's tool and clears the hover record, so
// the next element entered builds its tip again.
void frmPage_MouseMove(int index) {
  overview::PageModel& m = overview::Model();
  if (m.frmPage.IsLoaded(index) && oToolTip().HasToolTip(m.frmPage[index]))
    oToolTip().RemoveTool(m.frmPage[index]);
  Hover() = HoverIndexes();
}

void WireElementEvents() {
  overview::PageModel& m = overview::Model();
  // Adapts a two-argument press handler to the arrays' five-argument MouseDown, dropping the shift
  // state and coordinates.
  const auto press = [](void (*h)(int, int)) {
    return [h](int i, int button, int, float, float) { h(i, button); };
  };
  m.frmPicPage.Events().MouseDown = press(frmPicPage_MouseDown);
  m.picPageRot.Events().MouseDown = press(picPageRot_MouseDown);
  m.fpicPage.Events().MouseDown = press(fpicPage_MouseDown);
  m.frmTxtPage.Events().MouseDown = press(frmTxtPage_MouseDown);
  m.txtPage.Events().MouseDown = press(txtPage_MouseDown);
  m.ftxtPage.Events().MouseDown = press(ftxtPage_MouseDown);
  m.frmPage.Events().MouseDown = press(frmPage_MouseDown);
  m.frmTxtPage.Events().DblClick = [](int i) { frmTxtPage_DblClick(i); };
  m.txtPage.Events().DblClick = [](int i) { txtPage_DblClick(i); };
  m.frmPicPage.Events().DblClick = [](int i) { frmPicPage_DblClick(i); };
  m.picPageRot.Events().DblClick = [](int i) { picPageRot_DblClick(i); };
  // The pointer-move handlers for pictures are the tip builders in picture_tips.
  m.frmPicPage.Events().MouseMove = [](int i, int, int, float, float) { frmPicPage_MouseMove(i); };
  m.picPageRot.Events().MouseMove = [](int i, int, int, float, float) { picPageRot_MouseMove(i); };
  m.fpicPage.Events().MouseMove = [](int i, int, int, float, float) { fpicPage_MouseMove(i); };
  m.frmPage.Events().MouseMove = [](int i, int, int, float, float) { frmPage_MouseMove(i); };
  pageview::ViewControls& c = pageview::Controls();
  // The add buttons run their commands through the main form's RunCommand, not directly.
  c.cmdPicture->Events().Click = [](int) { mainform::Form().RunCommand(placement::cmdPicture_Click); };
  c.cmdText->Events().Click = [](int) { mainform::Form().RunCommand(placement::cmdText_Click); };
  ConnectElementMenus();
}

// The edit item's wrapper reads the current picture index when clicked, not when connected.
void ConnectElementMenus() {
  // The picture box and stacking commands; the text and decoration areas join theirs.
  const std::pair<const char*, void (*)()> commands[] = {
      {"mnuEdtFigure", [] { picture::mnuEdtFigure_Click(placement::Cur().CurPicIndex); }},
      {"mnuDelFigure", picture::mnuDelFigure_Click},
      {"mnuDelPicturebox", picture::mnuDelPicturebox_Click},
      {"mnuCopyPictureBox", picture::mnuCopyPictureBox_Click},
      {"mnuRotFig", picture::mnuRotFig_Click},
      {"mnuFig2Front", placement::mnuFig2Front_Click},
      {"mnuFig2Back", placement::mnuFig2Back_Click},
      {"mnuDelFixedFigure", picture::mnuDelFixedFigure_Click},
  };
  for (const auto& item : commands) mainform::ConnectElementCommand(item.first, item.second);
}

}  // namespace events
