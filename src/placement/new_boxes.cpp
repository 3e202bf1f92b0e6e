/*
 * Adds an empty picture box or text box to the page shown. It takes the first free slot of the
 * page's block of slots, loads that slot's controls into the page control, centres them and gives
 * them an outline. It then appends a PICTURE or TEXT element, with the box's page units from
 * CommitUnits, to the page's element and marks the album changed. Each step runs under the trap
 * with its own number. A picture box also gets an empty entry in the picture table, and the page
 * is restacked afterwards.
 */
#include "placement/new_boxes.h"

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "pageview/stacking.h"
#include "placement/geometry.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "styles/thumb_geometry.h"

namespace placement {

namespace {

// Shows the page-full warning: the two texts for the given keys, with the slot count between them.
void FullPage(const char* key1, int maximum, const char* key2) {
  vb::prompts().MsgBox(
      GetFromINI("frmBrenvix", key1) + QString::number(maximum) + GetFromINI("frmBrenvix", key2),
      vb::vbExclamation | vb::vbOKOnly, Texts().AppName);
}

// The first slot of the page's block of `perPage` slots that `taken` leaves free; 0 when
// the page is full.
template <class Taken>
int FreeSlot(int page, int perPage, Taken taken) {
  // Slots are counted from 1 in blocks of perPage: with perPage 4, page 3 checks slots 9 to 12.
  for (int k = (page - 1) * perPage + 1; k <= page * perPage; ++k)
    if (!taken(int16_t(k))) return k;
  return 0;
}

}  // namespace

void cmdPicture_Click() {
  vb::Trap t("frmBrenvix:cmdPicture_Click");
  album::AlbumState& a = album::Album();
  const int page = a.CurPage;
  // Page 0 means no page is shown, so nothing is added.
  if (page == 0) return;
  const int n = album::PicSlots();
  const int s = FreeSlot(page, n, IndexInArrayFrmPic);
  if (s == 0) {
    FullPage("MaxPic1", n, "MaxPic2");
    return;
  }
  overview::PageModel& m = overview::Model();
  vb::PictureBox& pageCtl = m.frmPage[page];
  const double Wpx = pageCtl.Width(), Hpx = pageCtl.Height();
  // The page control's size is converted to twips, because the box is placed in twips.
  const double Wt = Wpx * vb::TwipsPerPixelX, Ht = Hpx * vb::TwipsPerPixelY;
  const vb::XmlNode root = a.oDOM.root();
  const QString borderColor = root.attr("BORDERCOLOR"), borderWidth = root.attr("BORDERWIDTH");
  vb::Frame* box = nullptr;
  vb::Shape* shp = nullptr;
  t(3, [&] {
    box = &m.frmPicPage.Load(s);
    box->Container(&pageCtl);
    shp = &m.shpPicPage.Load(s);
    shp->Container(box);
    shp->Visible(true);
  });
  // When step 3 did not load both controls, nothing more is done.
  if (!box || !shp) return;
  t(4, [&] {
    // The box is half the page each way and starts a quarter in: on a page of 12000 x 8000 twips
    // it is 6000 x 4000 at (3000, 2000).
    const float h = float(Ht / 2), w = float(Wt / 2);
    box->Move(float(Wt / 2 - w / 2), float(Ht / 2 - h / 2), w, h);
  });
  // An empty BORDERCOLOR gives colour 0.
  t(5, [&] { shp->BorderColor(borderColor.isEmpty() ? 0 : RGB2VB(borderColor)); });
  t(6, [&] {
    // The shape draws its border inside its rectangle: it covers the whole frame, on the
    // frame's own pixels, as the page draws a box it builds (an outline laid half a
    // border in lost its right and bottom lines past the frame's edge).
    shp->Move(0, 0, box->Width(), box->Height());
    // Without an album border width the outline is one pixel, and the tag "0.0" makes the commit
    // store the whole frame.
    if (borderWidth.isEmpty()) {
      shp->BorderWidth(1);
      shp->Tag("0.0");
      return;
    }
    shp->Tag(borderWidth);
    const int pw = album::Product().PrintWidthMM;
    // A width that is no number is reported; the box still gets a one-pixel outline.
    const bool unreadable = borderWidth != "0.5" && !borderWidth.at(0).isDigit();
    const double mm = borderWidth == "0.5" ? 0.5 : unreadable ? 0 : borderWidth.at(0).digitValue();
    // The width in millimetres becomes pixels through the page's pixels per printed millimetre: 1
    // mm on a page 1000 pixels wide that prints 200 mm gives 5 pixels.
    int b = pw != 0 ? vb::ToInt(mm * Wpx / pw) : 0;
    // A width that rounds to 0 still draws one pixel.
    if (b == 0) b = 1;
    shp->BorderWidth(b);
    if (unreadable) vb::Raise(vb::ErrTypeMismatch);
  });
  t(7, [&] {
    box->Visible(true);
    box->ZOrder(0);
  });
  t(8, [&] {
    album::PagePlan& plan = album::Plan();
    // The picture table grows so that slot s has an entry. Its empty value marks the box as
    // unfilled, which Filled reads during a resize.
    if (size_t(s) >= plan.PicFiles.size()) plan.ReDimPicFiles(s);
    plan.PicFiles.Set(size_t(s), {});
  });
  t(9, [&] {
    const pageview::ViewState& vs = pageview::State();
    // A tag of "0.0" gives border 0, so the full frame is stored. Otherwise the border's pixels
    // are taken off.
    const int bw = shp->Tag() == "0.0" ? 0 : shp->BorderWidth();
    const auto g = CommitUnits(box->Left(), box->Top(), box->Width(), box->Height(), vs.fResz, vs.ZoomFactor,
                               bw, vb::TwipsPerPixelX, vb::TwipsPerPixelY);
    // (s - 1) / n is the page's index counted from 0: slot 9 with n 4 gives child 2, the third
    // page.
    vb::XmlNode e = root.child((s - 1) / n).appendChild("PICTURE");
    // When CommitUnits gives none (fResz or zoom is 0), the element gets no position attributes.
    if (g) {
      e.setAttr("LEFT", g->left);
      e.setAttr("TOP", g->top);
      e.setAttr("WIDTH", g->width);
      e.setAttr("HEIGHT", g->height);
    }
    // Attributes without a value yet are written empty, so the element carries the full set.
    for (const char* k : {"FILE", "SOURCE", "DPI", "JPG"}) e.setAttr(k, "");
    e.setAttr("BORDERCOLOR", borderColor);
    e.setAttr("BORDERWIDTH", borderWidth);
    for (const char* k : {"ROTATION", "WIDTH2", "HEIGHT2", "TRANSLATION_X", "TRANSLATION_Y"})
      e.setAttr(k, "");
  });
  t(11, [] { album::DOMChanged(); });
  t(12, [&] { pageview::ReOrderPage(page); });
}

void cmdText_Click() {
  vb::Trap t("frmBrenvix:cmdText_Click");
  album::AlbumState& a = album::Album();
  const int page = a.CurPage;
  if (page == 0) return;
  const int n = album::TxtSlots();
  // A text slot is taken when either a text picture or a text frame holds it.
  const int s = FreeSlot(page, n, [](int16_t k) { return IndexInArrayTxt(k) || IndexInArrayFrmTxt(k); });
  if (s == 0) {
    FullPage("MaxTxt1", n, "MaxTxt2");
    return;
  }
  overview::PageModel& m = overview::Model();
  vb::PictureBox& pageCtl = m.frmPage[page];
  const double Wt = pageCtl.Width() * vb::TwipsPerPixelX, Ht = pageCtl.Height() * vb::TwipsPerPixelY;
  vb::Frame* box = nullptr;
  t(3, [&] {
    box = &m.frmTxtPage.Load(s);
    box->Container(&pageCtl);
    for (auto* lines : {&m.linTxtPageLeftBorder, &m.linTxtPageTopBorder, &m.linTxtPageRightBorder,
                        &m.linTxtPageBottomBorder})
      lines->Load(s).Container(box);
  });
  if (!box) return;
  t(4, [&] {
    // Half the page wide and a tenth of it high, centred on the page.
    const double w = Wt / 2, h = Ht / 10;
    box->Move(Wt / 2 - w / 2, Ht / 2 - h / 2, w, h);
  });
  box->Tag("CENTER|0#");
  t(6, [&] {
    // The outline on the frame's last pixel column and row: a frame centred on a half
    // pixel is drawn a whole number of pixels wide, and its lines lie on those pixels.
    const QRect px = box->PixelRect();
    const int p = vb::TwipsPerPixelX, q = vb::TwipsPerPixelY;
    // The outline's ends come from the frame's whole-pixel size, in twips.
    const auto ends = styles::RectOutline(px.width() * p, px.height() * q, p, q);
    vb::Line* lines[] = {&m.linTxtPageLeftBorder[s], &m.linTxtPageTopBorder[s], &m.linTxtPageRightBorder[s],
                         &m.linTxtPageBottomBorder[s]};
    for (int k = 0; k < 4; ++k) lines[k]->SetEnds(ends[k].x1(), ends[k].y1(), ends[k].x2(), ends[k].y2());
    for (vb::Line* line : lines) line->Visible(true);
  });
  t(7, [&] {
    box->Visible(true);
    box->ZOrder(0);
  });
  t(8, [&] {
    const pageview::ViewState& vs = pageview::State();
    vb::XmlNode e = a.oDOM.root().child((s - 1) / n).appendChild("TEXT");
    if (const auto g =
            CommitUnits(box->Left(), box->Top(), box->Width(), box->Height(), vs.fResz, vs.ZoomFactor)) {
      e.setAttr("LEFT", g->left);
      e.setAttr("TOP", g->top);
      e.setAttr("WIDTH", g->width);
      e.setAttr("HEIGHT", g->height);
    }
    // Font and size come from the settings. The text starts centred and unturned.
    const settings::SettingsContext ctx = settings::Settings();
    e.setAttr("SIZE", settings::ReadText(ctx, "FontSize"));
    e.setAttr("FONT", settings::ReadText(ctx, "Font"));
    e.setAttr("COLOR", "");
    e.setAttr("EMPH", "");
    e.setAttr("HALIGN", "CENTER");
    e.setAttr("UNDERLINE", "");
    e.setAttr("ROTATION", "0");
  });
  t(10, [] { album::DOMChanged(); });
}

}  // namespace placement
