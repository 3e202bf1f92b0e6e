/*
 * Sets picture-box borders in two places: the PICTURE elements of the album document and the
 * frame, shape and picture controls of the page model. SetBorder and SetAllBorders write the
 * attributes first. Then, for each loaded box, they call TakeOff or Put, redraw the rotated copy
 * and mark the document changed. A shape's Tag holds the stored width, and "0.0" means no border.
 * LayOutForBorder and TakeOff read that Tag to undo the growth the old border gave the frame.
 * Slots count from 1 across all pages, PicSlots() boxes per page.
 */
#include "decor/borders.h"

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "decor/decor_rules.h"
#include "mainform/main_form.h"
#include "overview/page_model.h"
#include "overview/rotated_picture.h"
#include "pageview/display_scale.h"
#include "pageview/stacking.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace decor {

namespace {

// Rounds half to even, so 2.5 gives 2 and 3.5 gives 4, before the value becomes a twip position.
int32_t R(double v) {
  return int32_t(vb::RoundHalfEven(v));
}

// True when the slot's box lies on the page shown large.
bool ShownLarge(int slot) {
  const int page = album::PageShownLarge();
  // Slot to page: with 4 slots per page, slot 5 gives (5-1)/4+1 = 2.
  return page >= 1 && (slot - 1) / album::PicSlots() + 1 == page;
}

bool HasPicture(int slot) {
  const auto& files = album::Plan().PicFiles;
  // PicFiles is indexed by the slot itself; an empty name means the box holds no picture, only its
  // shape.
  return slot >= 0 && size_t(slot) < files.size() && !files[size_t(slot)].isEmpty();
}

// Pixels of a border of the stored width on the page shown.
int BorderPx(const QString& stored) {
  overview::PageModel& m = overview::Model();
  const int page = album::Album().CurPage;
  // The width is 0 when the current page has no loaded frame.
  const int widthPx = page >= 1 && m.frmPage.IsLoaded(page) ? int(m.frmPage(page).Width()) : 0;
  return pageview::BorderPixels(stored, widthPx, album::Product().PrintWidthMM);
}

// The frame of a box shown large grown to hold a border of b pixels (it held one of the
// shape's width, or none), the shape inside it and the picture b pixels in.
void LayOutForBorder(int slot, int b) {
  overview::PageModel& m = overview::Model();
  vb::Frame& f = m.frmPicPage(slot);
  vb::Shape& s = m.shpPicPage(slot);
  const int tx = vb::TwipsPerPixelX, ty = vb::TwipsPerPixelY;
  // o is the border the frame already holds: 0 for a bare box (Tag "0.0"), otherwise the shape's
  // current width in pixels.
  const int o = s.Tag() == QLatin1String("0.0") ? 0 : s.BorderWidth();
  // Grows the frame by b - o pixels on every side. For example, o = 1 and b = 4 at 15 twips per
  // pixel move left and top out by 45 twips and add 90 to the width and the height.
  MoveObject(f, R(f.Left() + o * tx - b * tx), R(f.Top() + o * ty - b * ty),
             R(f.Width() - 2 * o * tx + 2 * b * tx), R(f.Height() - 2 * o * ty + 2 * b * ty));
  // Sized from the frame's new size set above, with the shape half a border in, so its line fills
  // the grown margin.
  MoveObject(s, R(b * tx / 2.0), R(b * ty / 2.0), R(f.Width() - (b - 1) * tx), R(f.Height() - (b - 1) * ty));
  // The picture moves b pixels in, so the border surrounds it instead of covering it.
  if (HasPicture(slot) && m.picPage.IsLoaded(slot)) m.picPage(slot).Move(b * tx, b * ty);
}

// A one-pixel outline of the colour over the whole frame.
void Outline(int slot, int32_t color) {
  overview::PageModel& m = overview::Model();
  vb::Frame& f = m.frmPicPage(slot);
  vb::Shape& s = m.shpPicPage(slot);
  s.BorderColor(color);
  s.BorderWidth(1);
  // The outline covers the whole frame, so the one-pixel line lies on the frame's edge without
  // moving the frame.
  MoveObject(s, 0, 0, R(f.Width()), R(f.Height()));
}

void TakeOff(int slot) {
  overview::PageModel& m = overview::Model();
  vb::Shape& s = m.shpPicPage(slot);
  // A bare box has no growth to undo.
  if (s.Tag() == QLatin1String("0.0")) {
    s.Tag(QStringLiteral("0.0"));
    return;
  }
  vb::Frame& f = m.frmPicPage(slot);
  // Only a frame of the page shown large was grown by its border, so only that frame shrinks back
  // by o pixels on each side.
  if (ShownLarge(slot)) {
    const int o = s.BorderWidth(), tx = vb::TwipsPerPixelX, ty = vb::TwipsPerPixelY;
    MoveObject(f, R(f.Left() + o * tx), R(f.Top() + o * ty), R(f.Width() - 2 * o * tx),
               R(f.Height() - 2 * o * ty));
  }
  const bool filled = HasPicture(slot);
  if (filled && m.picPage.IsLoaded(slot)) m.picPage(slot).Move(0, 0);
  // With no border, a black outline shows only on an empty box; a filled box hides its shape.
  Outline(slot, 0);
  s.Visible(!filled);
  if (!filled) s.ZOrder(0);
  // Marks the box as bare for the next LayOutForBorder or TakeOff.
  s.Tag(QStringLiteral("0.0"));
}

// A border of the stored width and colour on the slot's controls.
void Put(int slot, int32_t color, const QString& stored) {
  overview::PageModel& m = overview::Model();
  vb::Shape& s = m.shpPicPage(slot);
  // Boxes not on the page shown large keep their frame and get only a one-pixel outline; the Tag
  // written below lays them out later.
  if (ShownLarge(slot)) {
    const int b = BorderPx(stored);
    LayOutForBorder(slot, b);
    s.BorderColor(color);
    s.BorderWidth(b);
  } else {
    Outline(slot, color);
  }
  // The Tag keeps the stored width, not pixels, so pixels can be worked out again for the page
  // width shown later.
  s.Tag(stored);
  s.Visible(true);
  // ZOrder(0) puts the shape in front of the picture, so the border stays visible.
  s.ZOrder(0);
}

void RedrawRotated(int slot) {
  overview::PageModel& m = overview::Model();
  // A box without its rotated copy or its border lines has nothing rotated to redraw.
  if (!m.picPageRot.IsLoaded(slot) || !m.linPicPageLeftBorder.IsLoaded(slot)) return;
  vb::Image* source = HasPicture(slot) && m.picPage.IsLoaded(slot) ? &m.picPage(slot) : nullptr;
  // The rotated picture's Tag holds its angle as text, read through Val. A box with no picture
  // passes a null source.
  overview::DrawRotatedPicture(m.frmPicPage(slot), m.shpPicPage(slot), m.frmPicPageRot(slot),
                               m.picPageRot(slot), m.linPicPageLeftBorder(slot), m.linPicPageTopBorder(slot),
                               m.linPicPageRightBorder(slot), m.linPicPageBottomBorder(slot),
                               vb::CInt(vb::Val(m.picPageRot(slot).Tag())), true, source);
}

bool BoxLoaded(int slot) {
  overview::PageModel& m = overview::Model();
  // Slot 0 is never a box, and both frame and shape must be loaded before any layout touches them.
  return slot > 0 && m.frmPicPage.IsLoaded(slot) && m.shpPicPage.IsLoaded(slot);
}

}  // namespace

void SetBorder(int32_t color, const QString& widthText, int slot) {
  vb::Trap t("modGlobal:SetBorder");
  // Only the exact localized none text takes the border off; any other text is stored by its first
  // three characters.
  const bool none = widthText == Texts().modGlobal_sNone;
  const QString stored = StoredWidth(widthText, Texts().modGlobal_sNone);
  t(1, [&] {
    const int perPage = album::PicSlots();
    // The root's children are taken as pages in order. The box is then counted among that page's
    // PICTURE elements from 1, so slot 6 with 4 per page is the second PICTURE of the second page.
    const vb::XmlNode page = album::Album().oDOM.root().child((slot - 1) / perPage);
    if (!page) return;
    int n = 0;
    for (vb::XmlNode e : page.children(QStringLiteral("PICTURE")))
      if (++n == (slot - 1) % perPage + 1) {
        // Taking a border off clears the colour but stores BORDERWIDTH "0.0" on the element.
        e.setAttr(QStringLiteral("BORDERCOLOR"), none ? QString() : VB2RGB(color));
        e.setAttr(QStringLiteral("BORDERWIDTH"), stored);
        break;
      }
  });
  t(2, [&] {
    // A box whose controls are not loaded is raised as a subscript error instead of being laid
    // out.
    if (!BoxLoaded(slot)) vb::Raise(vb::ErrSubscript);
    if (none)
      TakeOff(slot);
    else
      Put(slot, color, stored);
  });
  // Rotated copies draw from the box's controls, so they are redrawn after the new border is laid
  // out.
  t(4, [&] { RedrawRotated(slot); });
  album::DOMChanged();
}

void SetAllBorders(int32_t color, const QString& widthText) {
  vb::Trap t("modGlobal:SetAllBorders");
  const bool none = widthText == Texts().modGlobal_sNone;
  const QString stored = StoredWidth(widthText, Texts().modGlobal_sNone);
  const QString rgb = none ? QString() : VB2RGB(color);
  vb::XmlNode root = album::Album().oDOM.root();
  t(1, [&] {
    root.setAttr(QStringLiteral("BORDERCOLOR"), rgb);
    // The album default gets an empty width for none, while every PICTURE gets "0.0".
    root.setAttr(QStringLiteral("BORDERWIDTH"), none ? QString() : stored);
    for (vb::XmlNode page : root.children(QStringLiteral("PAGE")))
      for (vb::XmlNode e : page.children(QStringLiteral("PICTURE"))) {
        e.setAttr(QStringLiteral("BORDERCOLOR"), rgb);
        e.setAttr(QStringLiteral("BORDERWIDTH"), stored);
      }
  });
  overview::PageModel& m = overview::Model();
  // Visits every slot up to the shape array's upper bound, across all pages, and skips boxes that
  // are not loaded.
  const int last = m.shpPicPage.UBound();
  for (int i = 1; i <= last; ++i) {
    if (!BoxLoaded(i)) continue;
    t(2, [&] {
      if (none)
        TakeOff(i);
      else
        Put(i, color, stored);
    });
  }
  // With a border on, each frame is brought to the front in page and picture order, so a frame
  // grown by its border is not hidden under its neighbours' frames.
  if (!none) {
    const int perPage = album::PicSlots();
    t(5, [&] {
      for (const vb::XmlNode& page : root.children(QStringLiteral("PAGE"))) {
        // Slots come from the page's NR attribute, not its position: page NR 3 with 4 per page
        // gives slots 9 to 12.
        const int base = (int(vb::Val(page.attr(QStringLiteral("NR")))) - 1) * perPage;
        int n = 0;
        for (const vb::XmlNode& e : page.children(QStringLiteral("PICTURE"))) {
          (void)e;
          if (m.frmPicPage.IsLoaded(base + ++n)) m.frmPicPage(base + n).ZOrder(0);
        }
      }
    });
  }
  for (int i = 1; i <= m.picPageRot.UBound(); ++i)
    if (m.picPageRot.IsLoaded(i) && BoxLoaded(i)) t(6, [&] { RedrawRotated(i); });
  // Runs after every ZOrder call above.
  t(7, [&] { pageview::ReOrderAll(); });
  album::DOMChanged();
}

}  // namespace decor
