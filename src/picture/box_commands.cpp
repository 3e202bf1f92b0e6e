#include "picture/box_commands.h"

#include "album/album_bounds.h"
#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "overview/control_copy.h"
#include "overview/page_model.h"
#include "overview/rotated_picture.h"
#include "pageview/display_scale.h"
#include "pageview/page_view.h"
#include "pageview/stacking.h"
#include "picture/rotation_answer.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "placement/picture_order.h"
#include "platform/forms/form.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "styles/style_library.h"

namespace picture {

namespace {

const QString kPicture = QStringLiteral("PICTURE");

vb::XmlNode PageNode(int page) {
  return album::Album().oDOM.root().child(page - 1);
}

// The k-th child of that name (from 1); null when there are fewer.
vb::XmlNode NthChild(const vb::XmlNode& parent, const QString& name, int k) {
  const std::vector<vb::XmlNode> kids = parent.children(name);
  return k >= 1 && k <= int(kids.size()) ? kids[size_t(k - 1)] : vb::XmlNode();
}

// The PICTURE element of picture box i.
vb::XmlNode BoxElement(int i) {
  return album::SlotElement(kPicture, i, album::PicSlots());
}

// Entry i of the picture-box table emptied (the table grown to it when shorter).
void ClearPicFilesEntry(int i) {
  album::PagePlan& plan = album::Plan();
  if (size_t(i) >= plan.PicFiles.size()) plan.ReDimPicFiles(i);
  plan.PicFiles.Set(size_t(i), {});
}

// Geometry is written only while the page of box i has a scale.
bool HasScale(int i) {
  return album::TwipsPerUnit(album::PageOfSlot(i, album::PicSlots())) > 0;
}

// Twips of a control of box i as page units, in decimal text.
QString Units(int i, double twips) {
  return QString::number(album::TwipsToPageUnits(twips, album::PageOfSlot(i, album::PicSlots())));
}

// The picture area of a box: its frame less the border on every side (the whole
// frame when the shape's Tag says there is no border), in twips.
struct Area {
  double left, top, width, height;
};
Area PictureArea(const vb::Frame& f, const vb::Shape& shp) {
  if (shp.Tag() == QLatin1String("0.0")) return {f.Left(), f.Top(), f.Width(), f.Height()};
  const int bx = int(int16_t(shp.BorderWidth() * vb::TwipsPerPixelX));
  const int by = int(int16_t(shp.BorderWidth() * vb::TwipsPerPixelY));
  return {f.Left() + bx, f.Top() + by, f.Width() - 2 * bx, f.Height() - 2 * by};
}

// Loads the turned view of box i into the frame of `page`.
void LoadTurnedView(overview::PageModel& m, int i, int page) {
  vb::Frame& rot = m.frmPicPageRot.Load(i);
  rot.Container(&m.frmPage[page]);
  m.picPageRot.Load(i).Container(&rot);
  for (auto* lines :
       {&m.linPicPageLeftBorder, &m.linPicPageTopBorder, &m.linPicPageRightBorder, &m.linPicPageBottomBorder})
    lines->Load(i).Container(&rot);
}

void DrawTurned(overview::PageModel& m, int i, int angle, vb::Image* source) {
  overview::DrawRotatedPicture(m.frmPicPage[i], m.shpPicPage[i], m.frmPicPageRot[i], m.picPageRot[i],
                               m.linPicPageLeftBorder[i], m.linPicPageTopBorder[i],
                               m.linPicPageRightBorder[i], m.linPicPageBottomBorder[i], angle, false, source);
}

// LEFT, TOP, WIDTH and HEIGHT of a turned box: its drawn turned picture box; WIDTH2 and
// HEIGHT2: the unturned picture area.
void WriteTurnedGeometry(overview::PageModel& m, int i, vb::XmlNode e) {
  const vb::Frame& rot = m.frmPicPageRot[i];
  const vb::PictureBox& pic = m.picPageRot[i];
  const Area a = PictureArea(m.frmPicPage[i], m.shpPicPage[i]);
  e.setAttr(QStringLiteral("LEFT"), Units(i, rot.Left() + pic.Left()));
  e.setAttr(QStringLiteral("TOP"), Units(i, rot.Top() + pic.Top()));
  e.setAttr(QStringLiteral("WIDTH"), Units(i, pic.Width()));
  e.setAttr(QStringLiteral("HEIGHT"), Units(i, pic.Height()));
  e.setAttr(QStringLiteral("WIDTH2"), Units(i, a.width));
  e.setAttr(QStringLiteral("HEIGHT2"), Units(i, a.height));
}

// Whether box i turned by `angle` stays within what an album file may hold.
bool TurnFits(overview::PageModel& m, int i, int angle) {
  const Area a = PictureArea(m.frmPicPage[i], m.shpPicPage[i]);
  const int page = album::PageOfSlot(i, album::PicSlots());
  const album::ProductSpecs& pr = album::Product();
  return album::TurnedBoxFits(album::TwipsToPageUnits(a.width, page), album::TwipsToPageUnits(a.height, page),
                              angle, pr.PageWidthUnits, pr.PageHeightUnits);
}

// Boxes b + 1 ... b + n of a page to the front in document order, then the page's
// texts, holes and guide lines above them.
void RestackPage(overview::PageModel& m, int page) {
  const int b = (page - 1) * album::PicSlots();
  const int n = int(PageNode(page).children(kPicture).size());
  for (int k = 1; k <= n; ++k) {
    if (m.frmPicPage.IsLoaded(b + k)) m.frmPicPage[b + k].ZOrder(0);
    if (m.frmPicPageRot.IsLoaded(b + k)) m.frmPicPageRot[b + k].ZOrder(0);
  }
  pageview::ReOrderPage(page);
}

}  // namespace

void mnuDelFigure_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuDelFigure_Click"));
  overview::PageModel& m = overview::Model();
  const int i = placement::Cur().CurPicIndex;
  t(1, [&] {
    vb::XmlNode e = BoxElement(i);
    if (!e) return;
    for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) e.setAttr(QString::fromLatin1(a), QString());
    const auto color = e.getAttr(QStringLiteral("BORDERCOLOR"));
    if (color && color->isEmpty()) m.shpPicPage[i].BorderColor(0);
  });
  t(2, [&] {
    if (m.picPage.IsLoaded(i)) UnloadObject(m.picPage[i]);
  });
  t(3, [&] { ClearPicFilesEntry(i); });
  t(4, [&] { m.shpPicPage[i].Visible(true); });
  t(5, [&] {
    if (IndexInArrayPicRot(int16_t(i))) DrawTurned(m, i, m.picPageRot[i].Tag().toInt(), nullptr);
  });
  t(6, [] { album::DOMChanged(); });
}

void mnuDelFixedFigure_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuDelFixedFigure_Click"));
  overview::PageModel& m = overview::Model();
  const int j = placement::Cur().CurFixPicIndex;
  const int k = album::OrdinalOfSlot(j, album::kFixedPictureSlots);
  const QString name = QStringLiteral("FIXED_PICTURE");
  vb::XmlNode style, e;
  t(1, [&] { style = styles::Styles().oStylesDOM.root().firstChild(QStringLiteral("FIXED_STYLE")); });
  t(2, [&] {
    e = album::SlotElement(name, j, album::kFixedPictureSlots);
    if (!e) vb::Raise(vb::ErrObjectNotSet);
    for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) e.setAttr(QString::fromLatin1(a), QString());
  });
  t(3, [&] {
    if (!style || !e) vb::Raise(vb::ErrObjectNotSet);
    const vb::XmlNode s = NthChild(style, name, k);
    if (!s) return;  // a grid with fewer cells: the rectangle stays
    for (const char* a : {"LEFT", "TOP", "WIDTH", "HEIGHT"})
      e.setAttr(QString::fromLatin1(a), s.attr(QString::fromLatin1(a)));
  });
  t(4, [&] {
    if (!e) vb::Raise(vb::ErrObjectNotSet);
    const double scale = album::TwipsPerUnit(album::PageOfSlot(j, album::kFixedPictureSlots));
    auto tw = [&](const char* a) { return vb::CLng(vb::Val(e.attr(QString::fromLatin1(a))) * scale); };
    MoveObject(m.fpicPage[j], tw("LEFT"), tw("TOP"), tw("WIDTH"), tw("HEIGHT"));
  });
  t(5, [&] {
    m.fpicPage[j].Picture(QImage());
    m.fpicPage[j].BorderStyle(1);
  });
  t(6, [] { album::DOMChanged(); });
}

void mnuDelPicturebox_Click() {
  if (mainform::RefuseWhileEditorOpen()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuDelPicturebox_Click"));
  overview::PageModel& m = overview::Model();
  const int i = placement::Cur().CurPicIndex;
  const int perPage = album::PicSlots();
  const int page = album::PageOfSlot(i, perPage);
  const int k = album::OrdinalOfSlot(i, perPage);
  int n = 0;
  t(1, [&] { n = int(PageNode(page).children(kPicture).size()); });
  t(2, [&] { m.UnloadPictureSlot(i); });
  t(4, [&] {
    const vb::XmlNode e = BoxElement(i);
    if (!e) vb::Raise(vb::ErrObjectNotSet);
    PageNode(page).removeChild(e);
  });
  if (k >= n) {
    t(5, [&] { ClearPicFilesEntry(i); });
  } else {
    // The boxes in front move down one slot; the page's former last slot is left free.
    for (int s = 1; s <= n - k; ++s) t(6, [&] { overview::picPageCopy(i + s, i + s - 1, 0, true); });
    t(9, [&] { ClearPicFilesEntry(i + n - k); });
    t(7, [&] { RestackPage(m, page); });
  }
  t(8, [] { album::DOMChanged(); });
}

void mnuRotFig_Click() {
  if (mainform::RefuseWhileEditorOpen()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuRotFig_Click"));
  overview::PageModel& m = overview::Model();
  const int i = placement::Cur().CurPicIndex;
  const int page = album::PageOfSlot(i, album::PicSlots());
  vb::XmlNode e;
  int c = 0;
  t(1, [&] { e = BoxElement(i); });
  t(2, [&] {
    const QString r = e.attr(QStringLiteral("ROTATION"));
    if (!r.isEmpty()) c = vb::CInt(vb::Val(r));
  });
  QString answer;
  t(3, [&] {
    answer = vb::InputBox(album::IniText(QStringLiteral("frmBrenvix"), QStringLiteral("NewRotationAngle")),
                          album::AppNameText(), QString::number(c));
  });
  const std::optional<double> number = RotationNumber(answer);
  if (!number) return;
  // An answer beyond 16 bits is reported as an overflow and leaves n at 0: a turned box
  // is turned back, an unturned one stays as it is.
  int n = 0;
  t(5, [&] { n = RotationAngle(*number); });
  if (n == c) return;
  // A turn whose box the album could not store (its open would refuse it) is not made.
  if (n != 0 && HasScale(i) && !TurnFits(m, i, n)) return;
  if (n == 0) {
    t(7, [&] { m.UnloadTurnedView(i); });
    t(14, [&] {
      m.frmPicPage[i].Visible(true);
      m.frmPicPage[i].Enabled(true);
    });
    t(15, [&] {
      e.setAttr(QStringLiteral("WIDTH"), e.attr(QStringLiteral("WIDTH2")));
      e.setAttr(QStringLiteral("HEIGHT"), e.attr(QStringLiteral("HEIGHT2")));
      for (const char* a : {"WIDTH2", "HEIGHT2", "TRANSLATION_X", "TRANSLATION_Y"})
        e.setAttr(QString::fromLatin1(a), QString());
      // LEFT and TOP keep the turned box's corner.
    });
  } else {
    if (c == 0) {
      t(8, [&] {
        vb::Frame& f = m.frmPicPage[i];
        f.Visible(false);
        LoadTurnedView(m, i, page);
        MoveObject(m.frmPicPageRot[i], vb::CLng(f.Left()), vb::CLng(f.Top()), vb::CLng(f.Width()),
                   vb::CLng(f.Height()));
        MoveObject(m.picPageRot[i], 0, 0, vb::CLng(f.Width()), vb::CLng(f.Height()));
        m.picPageRot[i].Visible(true);
      });
    }
    t(9, [&] {
      vb::Image* source = size_t(i) < album::Plan().PicFiles.size() &&
                                  !album::Plan().PicFiles[size_t(i)].isEmpty() && m.picPage.IsLoaded(i)
                              ? &m.picPage[i]
                              : nullptr;
      DrawTurned(m, i, n, source);
    });
    t(17, [&] { m.picPageRot[i].Tag(QString::number(n)); });
    t(18, [&] { placement::KeepInPage(m.frmPicPageRot[i]); });
    t(19, [&] {
      if (HasScale(i)) WriteTurnedGeometry(m, i, e);
    });
  }
  t(10, [&] { e.setAttr(QStringLiteral("ROTATION"), QString::number(n)); });
  t(11, [&] { album::SetTranslations(e); });
  t(12, [] { album::DOMChanged(); });
  // The box just turned lies in front of the page's other boxes.
  t(13, [&] { placement::Fig2Front(i); });
}

void mnuCopyPictureBox_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuCopyPictureBox_Click"));
  const int page = album::Album().CurPage;
  if (page == 0) return;
  overview::PageModel& m = overview::Model();
  const int s = placement::Cur().CurPicIndex;
  const int perPage = album::PicSlots();
  const int b = (page - 1) * perPage;
  int f = 0;
  for (int j = b + 1; j <= b + perPage && f == 0; ++j)
    if (!IndexInArrayFrmPic(int16_t(j))) f = j;
  if (f == 0) {
    const QString section = QStringLiteral("frmBrenvix");
    vb::MsgBox(album::IniText(section, QStringLiteral("MaxPic1")) + QString::number(perPage) +
                   album::IniText(section, QStringLiteral("MaxPic2")),
               vb::vbExclamation, album::AppNameText());
    return;
  }
  t(3, [&] {
    vb::Frame& src = m.frmPicPage[s];
    const vb::Shape& srcShp = m.shpPicPage[s];
    vb::Frame& frame = m.frmPicPage.Load(f);
    frame.Container(&m.frmPage[page]);
    vb::Shape& shp = m.shpPicPage.Load(f);
    shp.Container(&frame);
    MoveObject(frame, vb::CLng(src.Left() + 50), vb::CLng(src.Top() + 50), vb::CLng(src.Width()),
               vb::CLng(src.Height()));
    // A copy of a box at the page's edge stays on the page.
    placement::KeepInPage(frame);
    MoveObject(shp, vb::CLng(srcShp.Left()), vb::CLng(srcShp.Top()), vb::CLng(srcShp.Width()),
               vb::CLng(srcShp.Height()));
    shp.BorderColor(srcShp.BorderColor());
    shp.BorderWidth(srcShp.BorderWidth());
    shp.Tag(srcShp.Tag());
    shp.Visible(true);
    frame.Visible(true);
    frame.ZOrder(0);
    ClearPicFilesEntry(f);
  });
  QString borderColor, borderWidth;
  t(4, [&] {
    const vb::XmlNode src = BoxElement(s);
    if (!src) vb::Raise(vb::ErrObjectNotSet);
    borderColor = src.attr(QStringLiteral("BORDERCOLOR"));
    borderWidth = src.attr(QStringLiteral("BORDERWIDTH"));
  });
  vb::XmlNode e;
  t(5, [&] { e = PageNode(page).appendChild(kPicture); });
  t(6, [&] {
    if (!HasScale(f)) return;
    const Area a = PictureArea(m.frmPicPage[f], m.shpPicPage[f]);
    e.setAttr(QStringLiteral("LEFT"), Units(f, a.left));
    e.setAttr(QStringLiteral("TOP"), Units(f, a.top));
    e.setAttr(QStringLiteral("WIDTH"), Units(f, a.width));
    e.setAttr(QStringLiteral("HEIGHT"), Units(f, a.height));
  });
  t(7, [&] {
    for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) e.setAttr(QString::fromLatin1(a), QString());
    e.setAttr(QStringLiteral("BORDERCOLOR"), borderColor);
    e.setAttr(QStringLiteral("BORDERWIDTH"), borderWidth);
    for (const char* a : {"ROTATION", "WIDTH2", "HEIGHT2", "TRANSLATION_X", "TRANSLATION_Y"})
      e.setAttr(QString::fromLatin1(a), QString());
  });
  if (IndexInArrayPicRot(int16_t(s))) {
    t(8, [&] {
      vb::Frame& frame = m.frmPicPage[f];
      frame.Visible(false);
      LoadTurnedView(m, f, page);
      m.frmPicPageRot[f].Move(frame.Left(), frame.Top());
      m.picPageRot[f].Move(0, 0);
      const QString angle = m.picPageRot[s].Tag();
      DrawTurned(m, f, vb::CInt(vb::Val(angle)), nullptr);
      placement::KeepInPage(m.frmPicPageRot[f]);
      m.frmPicPageRot[f].ZOrder(0);
      m.picPageRot[f].Tag(angle);
      e.setAttr(QStringLiteral("ROTATION"), angle);
      if (HasScale(f)) WriteTurnedGeometry(m, f, e);
      album::SetTranslations(e);
    });
  }
  // The copy is the page's last box: in front of the other boxes, under the texts.
  t(9, [&] { RestackPage(m, page); });
  t(10, [] { album::DOMChanged(); });
}

}  // namespace picture
