/*
 * Puts a paper colour in place of the background picture, on screen and in the album document.
 * ApplyToPages serves the three album-wide entry points. It colours the template when the album
 * default is set and each loaded page frame in scope. It borders every box when PaperBorder yields
 * a border, writes PAPERCOLOR over BACKGROUND on the root and the in-scope PAGE elements, and ends
 * with DOMChanged. SetPaperColor does the same for one page. An empty colour changes nothing.
 */
#include "decor/paper_colors.h"

#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/value_helpers.h"
#include "decor/borders.h"
#include "decor/decor_rules.h"
#include "overview/page_model.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace decor {

namespace {

void Colour(vb::PictureBox& frame, const QString& color) {
  // The picture is cleared first, or it would hide the new BackColor.
  frame.Picture(QImage());
  frame.BackColor(RGB2VB(color));
}

void ApplyToPages(const QString& color, Pages pages, bool albumDefault) {
  vb::Trap t(pages == Pages::All   ? "modGlobal:SetAllPaperColors"
             : pages == Pages::Odd ? "modGlobal:SetAllRectoPaperColors"
                                   : "modGlobal:SetAllVersoPaperColors");
  if (color.isEmpty()) return;
  overview::PageModel& m = overview::Model();
  t(2, [&] {
    // The template is coloured only when the call also sets the album's default.
    if (albumDefault) Colour(*m.frmPage.Template(), color);
  });
  for (int n = 1; n <= m.PageCount(); ++n)
    if (InScope(pages, n) && m.frmPage.IsLoaded(n)) t(2, [&] { Colour(m.frmPage(n), color); });
  // When PaperBorder yields a border, every box of the album gets it, whatever the page scope.
  if (const auto border = PaperBorder(color)) SetAllBorders(border->color, border->width);
  vb::XmlNode root = album::Album().oDOM.root();
  t(5, [&] {
    if (!albumDefault) return;
    root.setAttr(QStringLiteral("BACKGROUND"), QString());
    root.setAttr(QStringLiteral("PAPERCOLOR"), color);
  });
  t(6, [&] {
    for (vb::XmlNode p : root.children(QStringLiteral("PAGE")))
      if (InScope(pages, int(vb::Val(p.attr(QStringLiteral("NR")))))) {
        p.setAttr(QStringLiteral("BACKGROUND"), QString());
        p.setAttr(QStringLiteral("PAPERCOLOR"), color);
      }
  });
  album::DOMChanged();
}

}  // namespace

void SetAllPaperColors(const QString& color) {
  ApplyToPages(color, Pages::All, true);
}

void SetAllRectoPaperColors(const QString& color) {
  ApplyToPages(color, Pages::Odd, true);
}

void SetAllVersoPaperColors(const QString& color) {
  ApplyToPages(color, Pages::Even, false);
}

void SetPaperColor(const QString& color, int page) {
  vb::Trap t("modGlobal:SetPaperColor");
  if (color.isEmpty()) return;
  overview::PageModel& m = overview::Model();
  t(2, [&] { Colour(m.frmPage(page), color); });
  if (const auto border = PaperBorder(color)) {
    const int perPage = album::PicSlots();
    // The slots of the page only: with 4 boxes a page, page 2 borders slots 5 to 8 that
    // IndexInArrayFrmPic accepts.
    for (int s = (page - 1) * perPage + 1; s <= page * perPage; ++s)
      if (IndexInArrayFrmPic(int16_t(s))) SetBorder(border->color, border->width, s);
  }
  t(5, [&] {
    // A page without a PAGE node keeps its screen colour but gets no document change.
    if (vb::XmlNode n = album::PageNode(album::Album().oDOM.root(), page, "PAGE")) {
      n.setAttr(QStringLiteral("BACKGROUND"), QString());
      n.setAttr(QStringLiteral("PAPERCOLOR"), color);
    }
  });
  album::DOMChanged();
}

}  // namespace decor
