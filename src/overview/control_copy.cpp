/*
 * Copies one slot's controls onto another slot in the shared PageModel. Missing destination
 * controls are loaded on demand and put in the frame of the destination slot's page, or in the
 * source's container when that page has no frame. Only the outer frame is shifted by shiftX;
 * children keep the source's offsets inside it. Picture copies also write the album plan's
 * PicFiles entry, and a move unloads children before the frame that holds them.
 */
#include "overview/control_copy.h"

#include <QRect>

#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "overview/page_model.h"
#include "overview/rotated_picture.h"
#include "overview/rotated_text.h"
#include "platform/forms/region.h"
#include "platform/forms/units.h"
#include "platform/vb.h"

namespace overview {

namespace {

void Place(vb::Control& c, double l, double t, double w, double h) {
  // Each value goes through vb::CLng before MoveObject.
  MoveObject(c, vb::CLng(l), vb::CLng(t), vb::CLng(w), vb::CLng(h));
}

// The page frame of a slot's page, or the fallback container when that page has none.
vb::ContainerWidget* PageContainer(int slot, int blockSize, vb::ContainerWidget* fallback) {
  overview::PageModel& m = overview::Model();
  const int page = album::PageOfSlot(slot, blockSize);
  // The page comes from album::PageOfSlot with the slot block's size.
  return m.frmPage.IsLoaded(page) ? static_cast<vb::ContainerWidget*>(&m.frmPage[page]) : fallback;
}

template <class A>
void UnloadIf(A& array, int i) {
  // An index that is not loaded is skipped, so a move can unload parts that were never made.
  if (array.IsLoaded(i)) UnloadObject(array[i]);
}

album::PicFilesTable& PicFiles() {
  return album::Plan().PicFiles;
}

}  // namespace

void picPageCopy(int from, int to, int shiftX, bool move) {
  overview::PageModel& m = overview::Model();
  // Grows PicFiles so that index `to` exists before the Set and the later reads at `to`.
  if (size_t(to) >= PicFiles().size()) album::Plan().ReDimPicFiles(to);
  if (m.frmPicPage.IsLoaded(from)) {
    vb::Frame& src = m.frmPicPage[from];
    vb::Shape& srcShp = m.shpPicPage[from];
    // A frame made here gets its shape as child; an already loaded frame is reused as it stands.
    if (!m.frmPicPage.IsLoaded(to)) {
      vb::Frame& f = m.frmPicPage.Load(to);
      f.Container(PageContainer(to, album::PicSlots(), src.Container()));
      m.shpPicPage.Load(to).Container(&f);
    }
    vb::Frame& dst = m.frmPicPage[to];
    vb::Shape& shp = m.shpPicPage[to];
    Place(dst, src.Left() + shiftX, src.Top(), src.Width(), src.Height());
    Place(shp, srcShp.Left(), srcShp.Top(), srcShp.Width(), srcShp.Height());
    dst.Visible(src.Visible());
    dst.Enabled(src.Enabled());
    shp.BorderWidth(srcShp.BorderWidth());
    shp.BorderColor(srcShp.BorderColor());
    shp.Tag(srcShp.Tag());
    shp.Visible(srcShp.Visible());
    dst.ZOrder(0);
    // The entry is copied even when it is empty.
    PicFiles().Set(size_t(to), PicFiles()[size_t(from)]);
    const bool filled = !PicFiles()[size_t(from)].isEmpty();
    // The image is copied only for a non-empty entry with a loaded source image; the target image
    // is reused or loaded into the target frame.
    if (filled && m.picPage.IsLoaded(from)) {
      vb::Image& srcImg = m.picPage[from];
      vb::Image& img = m.picPage.IsLoaded(to) ? m.picPage[to] : m.picPage.Load(to);
      img.Container(&dst);
      Place(img, srcImg.Left(), srcImg.Top(), srcImg.Width(), srcImg.Height());
      img.Visible(srcImg.Visible());
      img.BorderStyle(srcImg.BorderStyle());
      img.Picture(srcImg.Picture());  // shared, not read again
    }
    if (move) {
      // The image and shape go before the frame that contains them.
      if (filled) UnloadIf(m.picPage, from);
      UnloadIf(m.shpPicPage, from);
      UnloadIf(m.frmPicPage, from);
    }
  }
  if (m.frmPicPageRot.IsLoaded(from)) {
    vb::Frame& s = m.frmPicPageRot[from];
    vb::PictureBox& p = m.picPageRot[from];
    // The turned view's frame, picture box and four border lines are set up only when the target's
    // picture box is missing. The target's plain frame is then hidden so that only the turned view
    // shows.
    if (!m.picPageRot.IsLoaded(to)) {
      vb::Frame& r = m.frmPicPageRot.IsLoaded(to) ? m.frmPicPageRot[to] : m.frmPicPageRot.Load(to);
      r.Container(PageContainer(to, album::PicSlots(), s.Container()));
      m.picPageRot.Load(to).Container(&r);
      for (auto* lines : {&m.linPicPageLeftBorder, &m.linPicPageTopBorder, &m.linPicPageRightBorder,
                          &m.linPicPageBottomBorder})
        (lines->IsLoaded(to) ? (*lines)[to] : lines->Load(to)).Container(&r);
      if (m.frmPicPage.IsLoaded(to)) m.frmPicPage[to].Visible(false);
    }
    vb::Frame& rot = m.frmPicPageRot[to];
    vb::PictureBox& pic = m.picPageRot[to];
    // The turned frame is inset by the picture box's offset on each side: a source frame at left
    // 1000, 2000 wide, with its box at left 60 gives left 1060 plus shiftX and a width of 1880.
    Place(rot, s.Left() + p.Left() + shiftX, s.Top() + p.Top(), s.Width() - 2 * p.Left(),
          s.Height() - 2 * p.Top());
    // The picture box takes the source frame's full size at the frame's origin.
    Place(pic, 0, 0, s.Width(), s.Height());
    pic.Tag(p.Tag());
    rot.Visible(true);
    rot.ZOrder(0);
    // Drawing needs the plain frame and shape at the target. The image goes along only when the
    // target has a file entry and a loaded image, else null, and the box's Tag is passed as a
    // whole number.
    if (m.frmPicPage.IsLoaded(to)) {
      vb::Image* image =
          !PicFiles()[size_t(to)].isEmpty() && m.picPage.IsLoaded(to) ? &m.picPage[to] : nullptr;
      DrawRotatedPicture(m.frmPicPage[to], m.shpPicPage[to], rot, pic, m.linPicPageLeftBorder[to],
                         m.linPicPageTopBorder[to], m.linPicPageRightBorder[to], m.linPicPageBottomBorder[to],
                         pic.Tag().toInt(), false, image);
    }
    if (move) {
      UnloadIf(m.picPageRot, from);
      UnloadIf(m.linPicPageLeftBorder, from);
      UnloadIf(m.linPicPageTopBorder, from);
      UnloadIf(m.linPicPageRightBorder, from);
      UnloadIf(m.linPicPageBottomBorder, from);
      UnloadIf(m.frmPicPageRot, from);
    }
  }
}

void frmTxtPageCopy(int from, int to, int shiftX, bool move) {
  overview::PageModel& m = overview::Model();
  // Nothing happens when the source frame is not loaded.
  if (!m.frmTxtPage.IsLoaded(from)) return;
  vb::Frame& src = m.frmTxtPage[from];
  auto lines = {&m.linTxtPageLeftBorder, &m.linTxtPageTopBorder, &m.linTxtPageRightBorder,
                &m.linTxtPageBottomBorder};
  // A new frame gets the four border lines as children, reusing any line already loaded at that
  // index.
  if (!m.frmTxtPage.IsLoaded(to)) {
    vb::Frame& f = m.frmTxtPage.Load(to);
    f.Container(PageContainer(to, album::TxtSlots(), src.Container()));
    for (auto* l : lines) (l->IsLoaded(to) ? (*l)[to] : l->Load(to)).Container(&f);
  }
  vb::Frame& dst = m.frmTxtPage[to];
  Place(dst, src.Left() + shiftX, src.Top(), src.Width(), src.Height());
  dst.Enabled(src.Enabled());
  dst.Tag(src.Tag());
  const double w = dst.Width(), h = dst.Height();
  const double px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
  // Each border runs inside the frame, one pixel in from the right and bottom edges: a frame 1500
  // twips wide at 15 twips per pixel puts the right line at x 1485.
  m.linTxtPageLeftBorder[to].SetEnds(0, h - py, 0, 0);
  m.linTxtPageTopBorder[to].SetEnds(0, 0, w - px, 0);
  m.linTxtPageRightBorder[to].SetEnds(w - px, 0, w - px, h - py);
  m.linTxtPageBottomBorder[to].SetEnds(w - px, h - py, 0, h - py);
  for (auto* l : lines) (*l)[to].Visible(true);
  dst.Visible(src.Visible());
  dst.ZOrder(0);
  if (move) {
    for (auto* l : lines) UnloadIf(*l, from);
    UnloadIf(m.frmTxtPage, from);
  }
}

void txtPageCopy(int from, int to, int shiftX, bool move) {
  overview::PageModel& m = overview::Model();
  if (!m.txtPage.IsLoaded(from)) return;
  vb::PictureBox& src = m.txtPage[from];
  if (!m.txtPage.IsLoaded(to))
    m.txtPage.Load(to).Container(PageContainer(to, album::TxtSlots(), src.Container()));
  vb::PictureBox& dst = m.txtPage[to];
  Place(dst, src.Left() + shiftX, src.Top(), src.Width(), src.Height());
  dst.BackColor(src.BackColor());
  dst.BorderStyle(src.BorderStyle());
  dst.Font() = src.Font();
  dst.ForeColor(src.ForeColor());
  dst.Enabled(src.Enabled());
  dst.Tag(src.Tag());
  // The clip region is the box's full size in pixels: 1500 by 300 twips at 15 twips per pixel
  // gives a 100 by 20 rectangle.
  vb::SetWindowRgn(&dst, vb::RegionBuilder()
                             .AddRect(QRect(0, 0, vb::CLng(dst.Width() / vb::TwipsPerPixelX),
                                            vb::CLng(dst.Height() / vb::TwipsPerPixelY)))
                             .Build());
  const album::TextTag tag = album::TextTag::Read(dst.Tag());
  // Only a tag with text redraws. Cls clears the old drawing first, then the tag's text is drawn
  // with its angle and alignment.
  if (!tag.text.isEmpty()) {
    dst.Cls();
    DrawRotatedText(dst, tag.text, tag.angle.toInt(), tag.align);
  }
  dst.Visible(src.Visible());
  dst.ZOrder(0);
  if (move) UnloadIf(m.txtPage, from);
}

}  // namespace overview
