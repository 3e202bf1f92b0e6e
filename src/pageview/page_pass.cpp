#include "pageview/page_pass.h"

#include <algorithm>
#include <vector>

#include "album/album_doc.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/upcalls.h"
#include "overview/miniatures.h"
#include "overview/overview.h"
#include "overview/overview_elements.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "overview/rotated_picture.h"
#include "overview/rotated_text.h"
#include "pageview/display_scale.h"
#include "platform/imaging/picture_cache.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace pageview {

namespace {

constexpr int kFixedPictures = 37;  // fixed pictures per calendar page
constexpr int kFixedTexts = 45;     // fixed texts per calendar page

int32_t R(double v) {
  return int32_t(vb::RoundHalfEven(v));
}

// Moves a control to its own rectangle times r.
void Rescale(vb::Control& c, double r) {
  MoveObject(c, R(c.Left() * r), R(c.Top() * r), R(c.Width() * r), R(c.Height() * r));
}

// The box's album picture file, "" when its name is not a plain file name.
QString PictureFile(int slot) {
  const QString file = album::PicFilesPair::Read(album::Plan().PicFiles[size_t(slot)]).file;
  if (!album::IsPlainFileName(file)) return {};
  return album::AlbumFolder() + file;
}

// The overview's miniature of box i as its album entry is now, from the miniature store;
// with `shown`, only where a box of that many pixels shows it no larger.
QImage MiniatureOfBox(int slot, QSize shown = {}) {
  const QString path = PictureFile(slot);
  const vb::XmlNode e = album::SlotElement(QStringLiteral("PICTURE"), slot, album::PicSlots());
  if (path.isEmpty() || !e) return {};
  const QSize box = overview::ElementMiniatureSize(e, album::Plan().ThumbScale);
  if (shown.isValid() && (shown.width() > box.width() || shown.height() > box.height())) return {};
  return overview::CurrentMiniature(path, box);
}

void ShowPicture(vb::Image& img, const QImage& pic) {
  const double l = img.Left(), t = img.Top(), w = img.Width(), h = img.Height();
  img.Picture(pic);
  img.Move(l, t, w, h);
}

// A side of a picture box's frame as it enters the page view at `ratio`, with a border's
// strip of `inset` pixels around its old side; twips.
int32_t EnteringSide(double side, double ratio, int inset, int twipsPerPixel) {
  return R(side * ratio + 2.0 * inset * twipsPerPixel);
}

// A side of the picture inside a frame's side, inside the border's strip; twips.
int32_t PictureSide(double frameSide, int inset, int twipsPerPixel) {
  return R(frameSide - 2.0 * inset * twipsPerPixel);
}

// The pixels a picture control of w x h twips shows.
QSize ShownPixels(double w, double h) {
  return {std::max(1, R(w / vb::TwipsPerPixelX)), std::max(1, R(h / vb::TwipsPerPixelY))};
}

// The pictures of the filled boxes at the sizes they are shown, taken from those decoded
// ahead where they are, else decoded side by side (decoding is most of the time a page
// takes), never larger than shown.
class PictureLoads {
 public:
  void Add(vb::Image& img, int slot, const QImage& miniature) {
    const QString path = PictureFile(slot);
    if (path.isEmpty()) return;
    boxes_.push_back(&img);
    requests_.push_back({path, ShownPixels(img.Width(), img.Height()), miniature});
  }
  void Show() {
    const std::vector<QImage> pictures = imaging::Shown().Take(requests_);
    for (size_t k = 0; k < boxes_.size(); ++k)
      if (!pictures[k].isNull()) ShowPicture(*boxes_[k], pictures[k]);
    boxes_.clear();
  }
  // The requests of the last pass, kept while the page is shown.
  std::vector<imaging::ShownRequest> Requests() const { return requests_; }

 private:
  std::vector<vb::Image*> boxes_;
  std::vector<imaging::ShownRequest> requests_;
};

// The requests of the page shown large, as its last pass made them.
std::vector<imaging::ShownRequest> g_shownRequests;
// The page last shown large and the direction of travel (+1 forward, -1 back).
int g_lastPage = 0, g_step = 1;
// Pages decoded ahead in the direction of travel (presses in quick succession find
// their pages ready), besides the one behind.
constexpr int kPagesAhead = 3;

bool HasPicture(int slot) {
  const auto& files = album::Plan().PicFiles;
  return slot >= 0 && size_t(slot) < files.size() && !files[size_t(slot)].isEmpty();
}

template <class Array, class F>
void ForRange(Array& a, int first, int last, F f) {
  for (int i = first; i <= last; ++i)
    if (i > 0 && a.IsLoaded(i)) f(i);
}

void RelayTextOutline(overview::PageModel& m, int i) {
  const vb::Frame& f = m.frmTxtPage(i);
  const double w = f.Width() - vb::TwipsPerPixelX, h = f.Height() - vb::TwipsPerPixelY;
  if (m.linTxtPageLeftBorder.IsLoaded(i)) m.linTxtPageLeftBorder(i).SetEnds(0, 0, 0, h);
  if (m.linTxtPageTopBorder.IsLoaded(i)) m.linTxtPageTopBorder(i).SetEnds(0, 0, w, 0);
  if (m.linTxtPageRightBorder.IsLoaded(i)) m.linTxtPageRightBorder(i).SetEnds(w, 0, w, h);
  if (m.linTxtPageBottomBorder.IsLoaded(i)) m.linTxtPageBottomBorder(i).SetEnds(0, h, w, h);
}

void RedrawRotated(overview::PageModel& m, int i) {
  if (!m.frmPicPage.IsLoaded(i) || !m.shpPicPage.IsLoaded(i)) return;
  if (!m.linPicPageLeftBorder.IsLoaded(i)) return;
  vb::Image* source = HasPicture(i) && m.picPage.IsLoaded(i) ? &m.picPage(i) : nullptr;
  overview::DrawRotatedPicture(m.frmPicPage(i), m.shpPicPage(i), m.frmPicPageRot(i), m.picPageRot(i),
                               m.linPicPageLeftBorder(i), m.linPicPageTopBorder(i),
                               m.linPicPageRightBorder(i), m.linPicPageBottomBorder(i),
                               vb::CInt(vb::Val(m.picPageRot(i).Tag())), false, source);
}

// The page's element by position, and its n-th child named `name` (from 1).
vb::XmlNode NthChild(int page, const QString& name, int n) {
  const vb::XmlNode pageEl = album::Album().oDOM.root().child(page - 1);
  if (!pageEl) return {};
  int k = 0;
  for (const vb::XmlNode& e : pageEl.children(name))
    if (++k == n) return e;
  return {};
}

std::optional<float> FontSizeFor(const vb::XmlNode& e, double widthTw) {
  const album::ProductSpecs& pr = album::Product();
  return overview::FontSizeAt(e.attr("SIZE"), widthTw, vb::Val(e.attr("WIDTH")), pr.PrintWidthMM,
                              pr.PageWidthUnits);
}

// The text box's text drawn again at its new size.
void RedrawText(vb::PictureBox& box, int slot, int page) {
  const vb::XmlNode e = NthChild(page, "TEXT", (slot - 1) % album::TxtSlots() + 1);
  if (!e) return;
  const QString text = overview::StoredText(e);
  if (text.isEmpty()) return;
  box.Cls();
  if (auto size = FontSizeFor(e, box.Width())) box.FontSize(*size);
  overview::DrawRotatedText(box, text, int(vb::CInt(vb::Val(e.attr("ROTATION")))), e.attr("HALIGN"));
}

// The width of the page's frame, as the borders' strips are measured against it.
int PageWidth(int page) {
  const double w = overview::Model().frmPage(page).Width();
  return w > 0 ? int(w) : 0;
}

bool Bordered(overview::PageModel& m, int i) {
  return m.shpPicPage.IsLoaded(i) && m.shpPicPage(i).Tag() != "0.0";
}

// The pictures of `page`, in its overview slot, as it will show them when it enters the
// page view at `ratio` on a page frame `pageWidth` wide (the Enter pass's geometry).
std::vector<imaging::ShownRequest> EnteringRequests(int page, double ratio, int pageWidth) {
  overview::PageModel& m = overview::Model();
  std::vector<imaging::ShownRequest> out;
  if (page < 1 || !m.frmPage.IsLoaded(page)) return out;
  const int tppx = vb::TwipsPerPixelX, tppy = vb::TwipsPerPixelY;
  ForRange(m.frmPicPage, (page - 1) * album::PicSlots() + 1, page * album::PicSlots(), [&](int i) {
    const QString path = HasPicture(i) && m.picPage.IsLoaded(i) ? PictureFile(i) : QString();
    if (path.isEmpty()) return;
    const vb::Frame& f = m.frmPicPage(i);
    const int inset =
        Bordered(m, i) ? BorderPixels(m.shpPicPage(i).Tag(), pageWidth, album::Product().PrintWidthMM) : 0;
    const int32_t w = EnteringSide(f.Width(), ratio, inset, tppx),
                  h = EnteringSide(f.Height(), ratio, inset, tppy);
    out.push_back({path, ShownPixels(PictureSide(w, inset, tppx), PictureSide(h, inset, tppy)),
                   m.picPage(i).Picture()});
  });
  return out;
}

// The passes share everything but the picture boxes' borders and the enabling.
enum class Pass { Enter, InPlace, Return };

void RunPass(int page, float ratio, Pass pass) {
  vb::Trap t(pass == Pass::Return ? "frmBrenvix:SetTab1" : "frmBrenvix:RescalePage");
  overview::PageModel& m = overview::Model();
  const double r = ratio;
  const int picFirst = (page - 1) * album::PicSlots() + 1, picLast = page * album::PicSlots();
  const int txtFirst = (page - 1) * album::TxtSlots() + 1, txtLast = page * album::TxtSlots();
  const int tppx = vb::TwipsPerPixelX, tppy = vb::TwipsPerPixelY;

  PictureLoads loads;
  ForRange(m.frmPicPage, picFirst, picLast, [&](int i) {
    t(3, [&] {
      vb::Frame& f = m.frmPicPage(i);
      const bool bordered = Bordered(m, i);
      int inset = 0;  // the border's strip inside the frame, pixels
      if (pass == Pass::Enter && bordered) {
        inset = BorderPixels(m.shpPicPage(i).Tag(), PageWidth(page), album::Product().PrintWidthMM);
        MoveObject(f, R(f.Left() * r - inset * tppx), R(f.Top() * r - inset * tppy),
                   EnteringSide(f.Width(), r, inset, tppx), EnteringSide(f.Height(), r, inset, tppy));
      } else if (pass == Pass::Return && bordered) {
        const int b = m.shpPicPage(i).BorderWidth();
        MoveObject(f, R((f.Left() + b * tppx) * r), R((f.Top() + b * tppy) * r),
                   R((f.Width() - 2.0 * b * tppx) * r), R((f.Height() - 2.0 * b * tppy) * r));
      } else {
        Rescale(f, r);
      }
      // Entering, a bordered box shows its picture inside the border's strip and its
      // outline along the middle of that strip.
      const double ix = inset * tppx, iy = inset * tppy;
      if (HasPicture(i) && m.picPage.IsLoaded(i)) {
        MoveObject(m.picPage(i), R(ix), R(iy), PictureSide(f.Width(), inset, tppx),
                   PictureSide(f.Height(), inset, tppy));
        vb::Image& img = m.picPage(i);
        // Entering, the box still shows the overview's miniature; otherwise the store
        // holds it, for the box's picture as it is now.
        if (pass == Pass::Return)
          ShowPicture(img, MiniatureOfBox(i));
        else
          loads.Add(img, i,
                    pass == Pass::Enter ? img.Picture()
                                        : MiniatureOfBox(i, ShownPixels(img.Width(), img.Height())));
      }
      if (m.shpPicPage.IsLoaded(i)) {
        vb::Shape& s = m.shpPicPage(i);
        if (inset > 0)
          MoveObject(s, R(ix / 2), R(iy / 2), R(f.Width() - (inset - 1) * tppx),
                     R(f.Height() - (inset - 1) * tppy));
        else
          MoveObject(s, 0, 0, R(f.Width()), R(f.Height()));
        if (pass == Pass::InPlace)
          s.BorderWidth(ScaledBorderPixels(s.BorderWidth(), r));
        else
          s.BorderWidth(inset > 0 ? inset : 1);
      }
      f.Enabled(pass == Pass::Enter ? true : pass == Pass::Return ? false : f.Enabled());
    });
  });

  t(3, [&] { loads.Show(); });  // the turned boxes are drawn from these pictures
  if (pass != Pass::Return) g_shownRequests = loads.Requests();

  ForRange(m.frmPicPageRot, picFirst, picLast, [&](int i) {
    t(4, [&] {
      vb::Frame& f = m.frmPicPageRot(i);
      vb::PictureBox& p = m.picPageRot(i);
      const double pl = p.Left(), pt = p.Top();
      MoveObject(f, R((f.Left() + pl) * r), R((f.Top() + pt) * r), R((f.Width() - 2 * pl) * r),
                 R((f.Height() - 2 * pt) * r));
      MoveObject(p, 0, 0, R(f.Width()), R(f.Height()));
      RedrawRotated(m, i);
    });
  });

  ForRange(m.frmTxtPage, txtFirst, txtLast, [&](int i) {
    t(5, [&] {
      Rescale(m.frmTxtPage(i), r);
      RelayTextOutline(m, i);
    });
  });

  ForRange(m.txtPage, txtFirst, txtLast, [&](int i) {
    t(6, [&] {
      Rescale(m.txtPage(i), r);
      if (pass == Pass::Enter) m.txtPage(i).Enabled(true);
    });
    t(6, [&] { RedrawText(m.txtPage(i), i, page); });
  });

  if (album::Album().PageType == "KALP") {
    ForRange(m.fpicPage, (page - 1) * kFixedPictures + 1, page * kFixedPictures, [&](int i) {
      t(7, [&] {
        Rescale(m.fpicPage(i), r);
        if (pass != Pass::InPlace) m.fpicPage(i).Enabled(pass == Pass::Enter);
      });
    });
    // Every fixed text of the page, hidden or without caption too, in every pass: a
    // label left out of one pass would come back at the wrong scale.
    ForRange(m.ftxtPage, (page - 1) * kFixedTexts + 1, page * kFixedTexts, [&](int i) {
      t(7, [&] {
        vb::Label& l = m.ftxtPage(i);
        Rescale(l, r);
        if (pass == Pass::Enter && (l.Visible() || !l.Caption().isEmpty())) l.Enabled(true);
      });
    });
    for (int n = 1; n <= kFixedTexts; ++n) {
      const int i = (page - 1) * kFixedTexts + n;
      const vb::XmlNode e = NthChild(page, "FIXED_TEXT", n);
      if (!e) break;
      if (!m.ftxtPage.IsLoaded(i)) continue;
      t(7, [&] {
        vb::Label& l = m.ftxtPage(i);
        if (auto size = FontSizeFor(e, l.Width())) {
          vb::FontSpec f = l.Font();
          f.Size = *size;
          l.SetFont(f);
        }
      });
    }
  }

  for (vb::Shape* hole : overview::HolesOf(page)) t(8, [&] { Rescale(*hole, r); });
}

}  // namespace

void RescaleElements(int page, float ratio, bool entering) {
  if (page < 1) return;
  RunPass(page, ratio, entering ? Pass::Enter : Pass::InPlace);
}

void ReturnElements(int page, float ratio) {
  if (page < 1) return;
  RunPass(page, ratio, Pass::Return);
}

void DecodeAhead(int page, float ratio) {
  // The direction of travel: forward until the user goes back; showing the same page
  // again keeps it.
  if (g_lastPage != 0 && page != g_lastPage) g_step = page < g_lastPage ? -1 : 1;
  g_lastPage = page;
  const int step = g_step;
  vb::Trap::Quiet([&] {
    const int width = PageWidth(page);
    // The pages ahead, nearest first, then the one behind.
    std::vector<imaging::ShownRequest> ahead;
    for (int k = 1; k <= kPagesAhead + 1; ++k) {
      const int p = k <= kPagesAhead ? page + k * step : page - step;
      const std::vector<imaging::ShownRequest> r = EnteringRequests(p, ratio, width);
      ahead.insert(ahead.end(), r.begin(), r.end());
    }
    std::vector<imaging::ShownRequest> keep = g_shownRequests;
    keep.insert(keep.end(), ahead.begin(), ahead.end());
    imaging::Shown().KeepOnly(keep);
    imaging::Shown().Prefetch(ahead);
  });
}

void ForgetDecodedAhead() {
  g_shownRequests.clear();
  g_lastPage = 0;
  g_step = 1;
}

}  // namespace pageview
