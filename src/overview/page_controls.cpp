// The page controls of the album overview as the album document and the styles change
// them: slots and frames of added and removed pages, the boxes of an applied style.
#include <QImage>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "mainform/main_form.h"
#include "mainform/page_arrays.h"
#include "overview/overview.h"
#include "overview/overview_doc.h"
#include "overview/overview_elements.h"
#include "overview/page_model.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace overview {

namespace {

// Collects in one value, for one page, what BuildPictureBox and BuildTextBox read from the album
// state, the product and the page plan. It is built afresh on each call, so it reflects the
// current album. BORDERCOLOR stays at its default when the document has no root.
ElementContext CurrentContext(int page) {
  const album::AlbumState& st = album::Album();
  const album::ProductSpecs& pr = album::Product();
  ElementContext cx;
  cx.model = &Model();
  cx.page = page;
  cx.scale = album::Plan().ThumbScale;
  cx.picSlots = album::PicSlots();
  cx.txtSlots = album::TxtSlots();
  cx.albumFolder = album::AlbumFolder();
  const vb::XmlNode root = st.oDOM.root();
  if (root) cx.rootBorderColor = root.attr(QStringLiteral("BORDERCOLOR"));
  cx.printWidthMM = pr.PrintWidthMM;
  cx.pageWidthUnits = pr.PageWidthUnits;
  return cx;
}

}  // namespace

void LoadPageSlot(int q, const QString& caption, bool mirrored) {
  // Each block below is passed to the trap with its step number, which tells which part of the
  // slot loading ran.
  vb::Trap t(QStringLiteral("frmBrenvix:AddPages"));
  PageModel& m = Model();
  mainform::MainForm& w = mainform::Form();
  t(1, [&] {
    // Load(q) creates element q from the hidden template. Slot q belongs to page q, and its Tag
    // holds that index as text.
    m.optPage.Load(q);
    m.optPage[q].Container(w.picSlidePage);
    m.optPage[q].Tag(QString::number(q));
    m.optPage[q].ToolTipText(Texts().frmBrenvix_optPage_ToolTipText2);
    m.optPage[q].Picture(QImage(vb::ProgramFile(QStringLiteral("dummy.bmp"))));
    m.optPage[q].Caption(caption);
  });
  t(2, [&] {
    m.frmPage.Load(q);
    m.frmPage[q].Container(w.picSlidePage);
    m.frmPage[q].Tag(QString::number(q));
    // Only mirrored frames get the flipped album background; the others keep the template's gray
    // BackColor, which is set in the PageModel constructor.
    if (mirrored) m.frmPage[q].Picture(m.picThumbBG_Flip);
  });
}

void ShowPageSlot(int q) {
  PageModel& m = Model();
  // Indexes that are not loaded are skipped, so showing a half-built slot does not fail.
  if (m.frmPage.IsLoaded(q)) m.frmPage[q].Visible(true);
  if (m.optPage.IsLoaded(q)) m.optPage[q].Visible(true);
}

// Runs two passes, each from the last page down to the first. The first pass removes the page
// elements and the fixed grid elements; the second removes the slot, the holes and the frame.
// Because of this order, every element is unloaded before the page frame that contains it.
void UnloadPageControls(int first, int last) {
  vb::Trap t(QStringLiteral("frmBrenvix:DeletePages"));
  PageModel& m = Model();
  for (int p = last; p >= first; --p) {
    t(1, [&] { m.UnloadPageElements(p, album::PicSlots(), album::TxtSlots()); });
    t(2, [&] {
      // Page p owns fixed text slots (p - 1) * 45 + 1 to p * 45, so page 2 unloads 90 down to 46.
      // The picture loop does the same in blocks of 37.
      for (int s = p * album::kFixedTextSlots; s > (p - 1) * album::kFixedTextSlots; --s)
        if (m.ftxtPage.IsLoaded(s)) m.ftxtPage.Unload(s);
      for (int s = p * album::kFixedPictureSlots; s > (p - 1) * album::kFixedPictureSlots; --s)
        if (m.fpicPage.IsLoaded(s)) m.fpicPage.Unload(s);
    });
  }
  const album::AlbumState& st = album::Album();
  // The hole count depends on the product; when it is 0, the hole loop below runs no times.
  const int holes = album::HolesPerPage({st.PageType, album::Product().AlbumFormat, st.CoverType});
  for (int p = last; p >= first; --p) {
    t(3, [&] {
      if (m.optPage.IsLoaded(p)) m.optPage.Unload(p);
    });
    t(4, [&] {
      for (int i = p * holes; i > (p - 1) * holes; --i)
        if (m.shpHole.IsLoaded(i)) m.shpHole.Unload(i);
      // The holes go before frmHoles, which contains them.
      if (m.frmHoles.IsLoaded(p)) m.frmHoles.Unload(p);
    });
    t(5, [&] {
      if (m.frmPage.IsLoaded(p)) m.frmPage.Unload(p);
    });
  }
}

namespace {

template <class T>
void Register(const QString& name, vb::ControlArray<T> PageModel::*array) {
  // The three callbacks call Model() on every use instead of keeping a reference, so they act on
  // the current arrays even after the model has been rebuilt for a new window.
  mainform::RegisterPageArray({name, [array] { return (Model().*array).UBound(); },
                               [array](int i) { return (Model().*array).IsLoaded(i); },
                               [array](int i) { (Model().*array).Unload(i); }});
}

}  // namespace

// Registers each page array under its own name, so other code can walk, test and unload it by
// name.
void RegisterPageArrays() {
  Register("optPage", &PageModel::optPage);
  Register("frmPage", &PageModel::frmPage);
  Register("frmPicPage", &PageModel::frmPicPage);
  Register("picPage", &PageModel::picPage);
  Register("shpPicPage", &PageModel::shpPicPage);
  Register("frmPicPageRot", &PageModel::frmPicPageRot);
  Register("picPageRot", &PageModel::picPageRot);
  Register("linPicPageLeftBorder", &PageModel::linPicPageLeftBorder);
  Register("linPicPageTopBorder", &PageModel::linPicPageTopBorder);
  Register("linPicPageRightBorder", &PageModel::linPicPageRightBorder);
  Register("linPicPageBottomBorder", &PageModel::linPicPageBottomBorder);
  Register("frmTxtPage", &PageModel::frmTxtPage);
  Register("linTxtPageLeftBorder", &PageModel::linTxtPageLeftBorder);
  Register("linTxtPageTopBorder", &PageModel::linTxtPageTopBorder);
  Register("linTxtPageRightBorder", &PageModel::linTxtPageRightBorder);
  Register("linTxtPageBottomBorder", &PageModel::linTxtPageBottomBorder);
  Register("txtPage", &PageModel::txtPage);
  Register("fpicPage", &PageModel::fpicPage);
  Register("ftxtPage", &PageModel::ftxtPage);
  Register("frmHoles", &PageModel::frmHoles);
  Register("shpHole", &PageModel::shpHole);
}

void PlaceSlots(const std::vector<QPoint>& slot, const std::vector<QPoint>& picture, int moved) {
  PageModel& m = Model();
  // Only the first n pages are placed, n being the shorter of the two lists; entry p - 1 belongs
  // to page p.
  const int n = int(std::min(slot.size(), picture.size()));
  // The addresses of the loaded controls (null where nothing is loaded) identify the exact
  // controls that were placed. Rebuilt controls get new addresses and so force a full placing.
  std::vector<const void*> controls;
  controls.reserve(2 * size_t(n));
  for (int p = 1; p <= n; ++p) {
    controls.push_back(m.optPage.IsLoaded(p) ? &m.optPage[p] : nullptr);
    controls.push_back(m.frmPage.IsLoaded(p) ? &m.frmPage[p] : nullptr);
  }
  auto place = [&](int p) {
    if (m.optPage.IsLoaded(p)) m.optPage[p].Move(slot[size_t(p - 1)].x(), slot[size_t(p - 1)].y());
    if (m.frmPage.IsLoaded(p)) m.frmPage[p].Move(picture[size_t(p - 1)].x(), picture[size_t(p - 1)].y());
  };
  PageModel::PlacedSlots& last = m.placed;
  // This is the fast path: when the positions and the controls equal those of the last call, only
  // page moved is moved. A moved value of 0 or above n always places every page.
  if (moved >= 1 && moved <= n && last.slot == slot && last.picture == picture && last.controls == controls) {
    place(moved);
    return;
  }
  // Forgotten first: a failed move leaves the next placing whole.
  last = {};
  for (int p = 1; p <= n; ++p) place(p);
  // The placing is remembered only after every page was placed.
  last = {slot, picture, std::move(controls)};
}

// The slot maxima of the page type and album format bound the shape check of the document.
album::AlbumRefusal CheckAlbumShape(const vb::XmlDoc& doc, const QString& pageType,
                                    const QString& albumFormat) {
  const album::SlotMaxima m = album::SlotsFor(pageType, albumFormat);
  return CheckAlbumShape(ShapeOfDocument(doc), m.pic, m.txt);
}

// Uses the album's current numbers of picture slots and text slots per page.
void UnloadPageElements(int page) {
  Model().UnloadPageElements(page, album::PicSlots(), album::TxtSlots());
}

// slot is the picture slot number; the context is gathered fresh for the given page.
void BuildStylePictureBox(int slot, const vb::XmlNode& picture, int page) {
  BuildPictureBox(CurrentContext(page), picture, slot);
}

void BuildStyleTextBox(int slot, const vb::XmlNode& text, int page) {
  BuildTextBox(CurrentContext(page), text, slot);
}

}  // namespace overview
