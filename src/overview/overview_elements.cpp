/*
 * Builds the overview controls of single page elements inside the page frame cx.page, each at a
 * control-array slot. Every build runs its steps through a vb::Trap labelled kProc and a step
 * number, and some steps run through Trap::Quiet instead. Positions come from the element's
 * LEFT/TOP/WIDTH/HEIGHT scaled by cx.scale. Picture boxes record their FILE and SOURCE in the
 * shared album::Plan().PicFiles, and ClosePicFiles clears the rest of the page's block afterwards.
 * Decoded pictures come from cx.pictures when it is set, and are decoded directly otherwise.
 */
#include "overview/overview_elements.h"

#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/failure_texts.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "overview/miniatures.h"
#include "overview/overview_layout.h"
#include "overview/rotated_picture.h"
#include "overview/rotated_text.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "styles/thumb_geometry.h"

namespace overview {
namespace {

const QString kProc = QStringLiteral("frmBrenvix:CreatePageThumbs");

QString A(const vb::XmlNode& e, const char* name) {
  return e.attr(QString::fromLatin1(name));
}

// Raises a type mismatch for a non-numeric value rather than reading it through vb::Val the way
// ElementMiniatureSize does.
double Num(const vb::XmlNode& e, const char* name) {
  const QString v = A(e, name);
  if (!vb::IsNumeric(v)) vb::Raise(vb::ErrTypeMismatch);
  return vb::Val(v);
}

TwipRect RectOf(const ElementContext& cx, const vb::XmlNode& e) {
  return ThumbRect(Num(e, "LEFT"), Num(e, "TOP"), Num(e, "WIDTH"), Num(e, "HEIGHT"), cx.scale);
}

void Place(vb::Control& c, const TwipRect& r) {
  ::MoveObject(c, r.left, r.top, r.width, r.height);
}

// Bold and italic of an EMPH value (exact comparison).
void Emphasis(const QString& emph, bool& bold, bool& italic) {
  // The comparison is exact, so "Bold" or an empty EMPH sets neither flag.
  bold = emph == QLatin1String("BOLDITALIC") || emph == QLatin1String("BOLD");
  italic = emph == QLatin1String("BOLDITALIC") || emph == QLatin1String("ITALIC");
}

// "TRUE" or "false" in any case is read directly; otherwise numbers decide, e.g. "-1" gives true
// and "0" gives false, while "yes" raises a type mismatch.
bool Truth(const QString& v) {
  if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  if (!vb::IsNumeric(v)) vb::Raise(vb::ErrTypeMismatch);
  return vb::Val(v) != 0;
}

}  // namespace

// Uses unchecked vb::Val, so no error is raised here. Only a PICTURE with nonzero ROTATION uses
// WIDTH2/HEIGHT2, e.g. WIDTH2 100 at scale 15 gives 1500 twips before PixelSize.
QSize ElementMiniatureSize(const vb::XmlNode& e, float scale) {
  auto v = [&](const char* a) { return vb::Val(e.attr(QString::fromLatin1(a))); };
  const bool turned = e.name() == QLatin1String("PICTURE") && v("ROTATION") != 0;
  const TwipRect r = ThumbRect(v("LEFT"), v("TOP"), v("WIDTH"), v("HEIGHT"), scale);
  return turned ? PixelSize(v("WIDTH2") * scale, v("HEIGHT2") * scale) : PixelSize(r.width, r.height);
}

// Key is path plus pixel size, so one file at two sizes is decoded twice. A null result is stored
// too, so a file that cannot be read is not decoded again by this cache.
QImage PictureCache::Get(const QString& path, QSize px) {
  auto it = images_.constFind(Key(path, px));
  if (it != images_.cend()) return *it;
  const QImage img = MiniatureOf(imaging::LoadPicture(path, px), px);
  images_.insert(Key(path, px), img);
  return img;
}

void ElementContext::PictureLoadFailed(const QString& file) const {
  ShowFailure(Failure::LoadPicture, {album::AlbumFolder() + file});
}

QString AlbumFile(const ElementContext& cx, const QString& file) {
  // An empty folder or a name that is not a plain file name gives "", which callers treat as no
  // file.
  if (cx.albumFolder.isEmpty() || !album::IsPlainFileName(file)) return {};
  return cx.albumFolder + file;
}

// Twips are divided by twips per pixel and rounded, with at least 1 pixel; e.g. 7 twips at 15 per
// pixel rounds to 0 and becomes 1.
QSize PixelSize(double w, double h) {
  return QSize(std::max(1, vb::RoundPx(w / vb::TwipsPerPixelX)),
               std::max(1, vb::RoundPx(h / vb::TwipsPerPixelY)));
}

QString StoredText(const vb::XmlNode& e) {
  return e.text().replace(QLatin1String("<RETURN/>"), QLatin1String("\r\n"));
}

// The unturned frame, its border shape and the PicFiles entry are built first; a nonzero ROTATION
// then adds a turned frame over the same place.
void BuildPictureBox(const ElementContext& cx, vb::XmlNode e, int s) {
  PageModel& m = *cx.model;
  vb::Trap t(kProc);
  t(102, [&] {
    m.frmPicPage.Load(s);
    m.frmPicPage[s].Container(&m.frmPage[cx.page]);
  });
  t(103, [&] {
    m.shpPicPage.Load(s);
    m.shpPicPage[s].Container(&m.frmPicPage[s]);
  });
  const QString file = A(e, "FILE");
  t(104, [&] {
    album::PagePlan& plan = album::Plan();
    // Grows only: a page built again keeps the entries of the pages after it.
    if (size_t(s) >= plan.PicFiles.size()) plan.ReDimPicFiles(s);
    plan.PicFiles.Set(size_t(s), album::PicFilesEntry(file, A(e, "SOURCE")));
  });
  t(105, [&] { Place(m.frmPicPage[s], RectOf(cx, e)); });
  t(106, [&] {
    vb::Frame& f = m.frmPicPage[s];
    m.shpPicPage[s].Move(0, 0, vb::RoundHalfEven(f.Width()), vb::RoundHalfEven(f.Height()));
  });
  t(107, [&] { m.frmPicPage[s].ZOrder(0); });
  // Writes the default into the document, so the BORDERWIDTH read next is never empty.
  ApplyPictureDefaults(e);
  const QString borderWidth = A(e, "BORDERWIDTH");
  t(109, [&] { m.shpPicPage[s].Tag(borderWidth); });
  QString c;
  // Only the exact string "0.0" means no border; "0" still gets a colour. The root border colour
  // is the fallback, and c stays empty when both are empty.
  if (borderWidth != QLatin1String("0.0")) {
    c = A(e, "BORDERCOLOR");
    if (c.isEmpty()) c = cx.rootBorderColor;
  }
  // A PICTURE without any FILE attribute counts as filled with a file that is not there.
  const bool filled = !file.isEmpty() || !e.hasAttr(QStringLiteral("FILE"));
  // FILE is present but empty: only the border shape is shown, in black when there is no colour.
  if (!filled) {
    t(111, [&] {
      vb::Shape& sh = m.shpPicPage[s];
      sh.BorderColor(c.isEmpty() ? 0 : RGB2VB(c));
      sh.BorderWidth(1);
      sh.Visible(true);
      sh.ZOrder(0);
    });
  } else {
    // The image control is loaded even when the file turns out to be missing, so step 207 and the
    // source check in 208 find it.
    t(112, [&] {
      m.picPage.Load(s);
      vb::Image& img = m.picPage[s];
      img.Container(&m.frmPicPage[s]);
      img.Visible(true);
      img.Move(0, 0, m.frmPicPage[s].Width(), m.frmPicPage[s].Height());
    });
    t(113, [&] {
      const QString path = AlbumFile(cx, file);
      // A missing file leaves the image blank without a message; only an existing file that cannot
      // be decoded is reported.
      if (path.isEmpty() || !vb::FileExists(path)) return;
      // A turned box shows its picture at its unturned size.
      const bool turned = vb::Val(A(e, "ROTATION")) != 0;
      const QSize px =
          turned ? PixelSize(vb::Val(A(e, "WIDTH2")) * cx.scale, vb::Val(A(e, "HEIGHT2")) * cx.scale)
                 : PixelSize(m.frmPicPage[s].Width(), m.frmPicPage[s].Height());
      const QImage img = cx.pictures ? cx.pictures->Get(path, px) : imaging::LoadPicture(path, px);
      if (img.isNull())
        cx.PictureLoadFailed(file);
      else
        m.picPage[s].Picture(img);
    });
    t(114, [&] {
      vb::Shape& sh = m.shpPicPage[s];
      // Without a border colour the shape is hidden even though a picture is shown.
      if (c.isEmpty()) {
        sh.Visible(false);
        return;
      }
      sh.BorderColor(RGB2VB(c));
      sh.BorderWidth(1);
      sh.Visible(true);
      sh.ZOrder(0);
    });
  }
  const QString rotation = A(e, "ROTATION");
  // Empty or numeric zero means unturned and the build ends here. A non-numeric ROTATION takes the
  // turned path.
  if (rotation.isEmpty() || (vb::IsNumeric(rotation) && vb::Val(rotation) == 0)) {
    t(115, [&] { m.frmPicPage[s].Visible(true); });
    return;
  }
  // The turned view.
  t(201, [&] {
    m.frmPicPageRot.Load(s);
    m.frmPicPageRot[s].Container(&m.frmPage[cx.page]);
  });
  t(202, [&] {
    m.picPageRot.Load(s);
    m.picPageRot[s].Container(&m.frmPicPageRot[s]);
  });
  t(203, [&] {
    for (auto* a : {&m.linPicPageLeftBorder, &m.linPicPageTopBorder, &m.linPicPageRightBorder,
                    &m.linPicPageBottomBorder}) {
      a->Load(s);
      (*a)[s].Container(&m.frmPicPageRot[s]);
    }
  });
  t(204, [&] {
    const vb::Frame& f = m.frmPicPage[s];
    ::MoveObject(m.frmPicPageRot[s], vb::RoundHalfEven(f.Left()), vb::RoundHalfEven(f.Top()),
                 vb::RoundHalfEven(f.Width()), vb::RoundHalfEven(f.Height()));
  });
  t(205, [&] { ::MoveObject(m.picPageRot[s], 0, 0, m.frmPicPage[s].Width(), m.frmPicPage[s].Height()); });
  t(206, [&] {
    vb::Frame& f = m.frmPicPage[s];
    const float w2 = static_cast<float>(Num(e, "WIDTH2") * cx.scale);
    const float h2 = static_cast<float>(Num(e, "HEIGHT2") * cx.scale);
    f.Move(f.Left(), f.Top(), w2, h2);
    // The border shape covers the unturned frame, as the page view leaves it.
    m.shpPicPage[s].Move(0, 0, vb::RoundHalfEven(f.Width()), vb::RoundHalfEven(f.Height()));
  });
  t(207, [&] {
    // picPage exists only on the filled path, hence the check.
    if (m.picPage.IsLoaded(s)) m.picPage[s].Move(0, 0, m.frmPicPage[s].Width(), m.frmPicPage[s].Height());
  });
  t(208, [&] {
    const int angle = vb::CInt(Num(e, "ROTATION"));
    // The loaded image is passed as source only when this slot's PicFiles entry is non-empty;
    // otherwise nullptr is passed.
    vb::Image* source =
        !album::Plan().PicFiles[size_t(s)].isEmpty() && m.picPage.IsLoaded(s) ? &m.picPage[s] : nullptr;
    DrawRotatedPicture(m.frmPicPage[s], m.shpPicPage[s], m.frmPicPageRot[s], m.picPageRot[s],
                       m.linPicPageLeftBorder[s], m.linPicPageTopBorder[s], m.linPicPageRightBorder[s],
                       m.linPicPageBottomBorder[s], angle, false, source);
  });
  t(209, [&] { m.frmPicPageRot[s].ZOrder(0); });
  t(210, [&] { m.picPageRot[s].Tag(rotation); });
}

// Clears ordinals k+1 through picSlots of this page, e.g. k 0 clears the whole block and k equal
// to picSlots clears nothing.
void ClosePicFiles(const ElementContext& cx, int k) {
  vb::Trap t(kProc);
  for (int n = k + 1; n <= cx.picSlots; ++n) {
    t(120, [&] {
      const int s = album::SlotOf(cx.page, n, cx.picSlots);
      album::PagePlan& plan = album::Plan();
      if (size_t(s) >= plan.PicFiles.size()) plan.ReDimPicFiles(s);
      plan.PicFiles.Set(size_t(s), {});
    });
  }
}

bool BuildTextBox(const ElementContext& cx, vb::XmlNode e, int s) {
  PageModel& m = *cx.model;
  vb::Trap t(kProc);
  const QString text = StoredText(e);
  const QString halign = A(e, "HALIGN"), rotation = A(e, "ROTATION");
  // The tag carries HALIGN and ROTATION; the drawn box appends the text to it, while the empty
  // frame stores it alone.
  const QString tag = album::TextTag{halign, rotation, QString()}.Written();
  if (!text.isEmpty()) {
    // Only this load failure ends the build with false; failures in the later steps go through the
    // trap.
    try {
      m.txtPage.Load(s);
    } catch (...) {
      return false;
    }
    vb::PictureBox& b = m.txtPage[s];
    t(302, [&] { b.Container(&m.frmPage[cx.page]); });
    t(303, [&] { Place(b, RectOf(cx, e)); });
    t(304, [&] { b.Tag(tag + text); });
    t(305, [&] { b.FontUnderline(Truth(A(e, "UNDERLINE"))); });
    // Failures while setting the font name or size are swallowed. When FontSizeAt returns nothing,
    // the control keeps its current size.
    vb::Trap::Quiet([&] { b.FontName(A(e, "FONT")); });
    vb::Trap::Quiet([&] {
      if (auto size =
              FontSizeAt(A(e, "SIZE"), b.Width(), vb::Val(A(e, "WIDTH")), cx.printWidthMM, cx.pageWidthUnits))
        b.FontSize(*size);
    });
    bool bold, italic;
    Emphasis(A(e, "EMPH"), bold, italic);
    b.FontBold(bold);
    b.FontItalic(italic);
    t(308, [&] {
      // A missing COLOR raises; a COLOR that is present but empty is passed on to RGB2VB.
      if (!e.hasAttr(QStringLiteral("COLOR"))) vb::Raise(vb::ErrInvalidUseOfNull);
      b.ForeColor(RGB2VB(A(e, "COLOR")));
    });
    // Pure white text gets a black background and any other colour gets white, so the text never
    // matches its background.
    b.BackColor(b.ForeColor() == 0xFFFFFF ? vb::vbBlack : vb::vbWhite);
    t(309, [&] {
      // A non-numeric ROTATION raises here, before any drawing.
      if (!vb::IsNumeric(rotation)) vb::Raise(vb::ErrTypeMismatch);
      DrawRotatedText(b, text, vb::CInt(vb::Val(rotation)), halign);
    });
    t(310, [&] {
      b.Visible(true);
      b.ZOrder(0);
    });
    return true;
  }
  // An empty text frame with its four border lines.
  t(311, [&] {
    m.frmTxtPage.Load(s);
    m.frmTxtPage[s].Container(&m.frmPage[cx.page]);
  });
  vb::ControlArray<vb::Line>* lines[4] = {&m.linTxtPageLeftBorder, &m.linTxtPageTopBorder,
                                          &m.linTxtPageRightBorder, &m.linTxtPageBottomBorder};
  for (auto* a : lines)
    t(312, [&] {
      a->Load(s);
      (*a)[s].Container(&m.frmTxtPage[s]);
    });
  t(313, [&] { Place(m.frmTxtPage[s], RectOf(cx, e)); });
  t(314, [&] { m.frmTxtPage[s].Tag(tag); });
  t(315, [&] {
    const vb::Frame& f = m.frmTxtPage[s];
    // The i-th segment goes to the i-th array in `lines`, so that array's order must match the
    // order RectOutline returns.
    const auto ends = styles::RectOutline(vb::CLng(f.Width()), vb::CLng(f.Height()), vb::TwipsPerPixelX,
                                          vb::TwipsPerPixelY);
    for (int i = 0; i < 4; ++i)
      (*lines[i])[s].SetEnds(ends[i].x1(), ends[i].y1(), ends[i].x2(), ends[i].y2());
  });
  t(316, [&] {
    for (auto* a : lines) (*a)[s].Visible(true);
    m.frmTxtPage[s].Visible(true);
    m.frmTxtPage[s].ZOrder(0);
  });
  return true;
}

void BuildFixedPicture(const ElementContext& cx, vb::XmlNode e, int k) {
  PageModel& m = *cx.model;
  vb::Trap t(kProc);
  int s = 0;
  // If computing the slot or loading the control fails, nothing else is built for this element.
  if (!t(401, [&] {
        s = album::SlotOf(cx.page, k, album::kFixedPictureSlots);
        m.fpicPage.Load(s);
      }))
    return;
  vb::Image& img = m.fpicPage[s];
  t(402, [&] {
    img.Container(&m.frmPage[cx.page]);
    Place(img, RectOf(cx, e));
    img.Visible(true);
    img.ZOrder(0);
  });
  const auto file = e.getAttr(QStringLiteral("FILE"));
  // FILE present but empty shows an empty image with a border. A missing FILE falls through to
  // step 404, which finds no path, and ends borderless.
  if (file && file->isEmpty()) {
    img.Picture(QImage());
    img.BorderStyle(1);
    return;
  }
  t(404, [&] {
    const QString path = file ? AlbumFile(cx, *file) : QString();
    if (path.isEmpty() || !vb::FileExists(path)) return;
    const QImage pic = cx.pictures ? cx.pictures->Get(path, PixelSize(img.Width(), img.Height()))
                                   : imaging::LoadPicture(path, PixelSize(img.Width(), img.Height()));
    if (pic.isNull())
      cx.PictureLoadFailed(*file);
    else
      img.Picture(pic);
  });
  // Borderless whether or not a picture was loaded.
  img.BorderStyle(0);
}

void BuildFixedText(const ElementContext& cx, vb::XmlNode e, int k) {
  PageModel& m = *cx.model;
  vb::Trap t(kProc);
  int s = 0;
  if (!t(501, [&] {
        s = album::SlotOf(cx.page, k, album::kFixedTextSlots);
        m.ftxtPage.Load(s);
      }))
    return;
  vb::Label& l = m.ftxtPage[s];
  t(502, [&] {
    l.Container(&m.frmPage[cx.page]);
    Place(l, RectOf(cx, e));
    l.Enabled(true);
    l.ZOrder(0);
  });
  const QString text = StoredText(e);
  // The caption is set even when empty, but an empty text returns before the label is made visible
  // or given its font.
  l.Caption(text);
  if (text.isEmpty()) return;
  vb::FontSpec f = l.Font();
  l.Visible(true);
  l.BackStyle(0);
  l.BorderStyle(0);
  // The font starts from the label's current one; only non-empty FONT and UNDERLINE values
  // override it.
  vb::Trap::Quiet([&] {
    if (!A(e, "FONT").isEmpty()) f.Name = A(e, "FONT");
  });
  vb::Trap::Quiet([&] {
    if (!A(e, "UNDERLINE").isEmpty()) f.Underline = Truth(A(e, "UNDERLINE"));
  });
  vb::Trap::Quiet([&] {
    if (auto size =
            FontSizeAt(A(e, "SIZE"), l.Width(), vb::Val(A(e, "WIDTH")), cx.printWidthMM, cx.pageWidthUnits))
      f.Size = *size;
  });
  // EMPH always overrides both flags, so a missing EMPH clears bold and italic.
  Emphasis(A(e, "EMPH"), f.Bold, f.Italic);
  l.SetFont(f);
  const QString align = A(e, "HALIGN");
  // Any other HALIGN value leaves the label's alignment as it was.
  if (align == QLatin1String("LEFT"))
    l.Alignment(vb::vbLeftJustify);
  else if (align == QLatin1String("RIGHT"))
    l.Alignment(vb::vbRightJustify);
  else if (align == QLatin1String("CENTER"))
    l.Alignment(vb::vbCenter);
  // A cell without COLOR is black, as the style library writes the month's own days.
  t(508, [&] { l.ForeColor(RGB2VB(A(e, "COLOR"))); });
}

}  // namespace overview
