/*
 * Owns the main window's overview control arrays. The constructor creates each array inside its
 * container and styles and hides its design template. The unload members remove loaded elements,
 * each child before its container. Model() keeps one PageModel per main window and rebuilds it
 * when the window's page area changes or its frame template is gone. Each rebuild registers five
 * slot arrays with the application layer and then runs the PageModelMade up-call.
 */
#include "overview/page_model.h"

#include <memory>

#include "app/control_helpers.h"
#include "app/upcalls.h"
#include "mainform/main_form.h"

namespace overview {
namespace {

// Unloads every loaded element above the template, highest index first.
template <class T>
void Empty(vb::ControlArray<T>& a) {
  // Index 0 is the template and is never unloaded. Walking down from UBound skips gaps left by
  // elements unloaded earlier.
  for (int i = a.UBound(); i >= 1; --i)
    if (a.IsLoaded(i)) a.Unload(i);
}

template <class T>
void UnloadIf(vb::ControlArray<T>& a, int i) {
  // A slot that was never loaded is ignored, so an unload can be repeated safely.
  if (a.IsLoaded(i)) a.Unload(i);
}

}  // namespace

// Members are initialised in declaration order. Each child array takes its container array's
// Template() as parent, so frmPicPage, frmPicPageRot, frmTxtPage and frmHoles must stay declared
// before the arrays placed in them.
PageModel::PageModel(vb::ContainerWidget* pages, vb::ContainerWidget* sheet)
    : picPages(pages),
      picSlidePage(sheet),
      optPage("optPage", sheet),
      frmPage("frmPage", sheet),
      frmPicPage("frmPicPage", pages),
      picPage("picPage", frmPicPage.Template()),
      shpPicPage("shpPicPage", frmPicPage.Template()),
      frmPicPageRot("frmPicPageRot", pages),
      picPageRot("picPageRot", frmPicPageRot.Template()),
      linPicPageLeftBorder("linPicPageLeftBorder", frmPicPageRot.Template()),
      linPicPageTopBorder("linPicPageTopBorder", frmPicPageRot.Template()),
      linPicPageRightBorder("linPicPageRightBorder", frmPicPageRot.Template()),
      linPicPageBottomBorder("linPicPageBottomBorder", frmPicPageRot.Template()),
      frmTxtPage("frmTxtPage", pages),
      linTxtPageLeftBorder("linTxtPageLeftBorder", frmTxtPage.Template()),
      linTxtPageTopBorder("linTxtPageTopBorder", frmTxtPage.Template()),
      linTxtPageRightBorder("linTxtPageRightBorder", frmTxtPage.Template()),
      linTxtPageBottomBorder("linTxtPageBottomBorder", frmTxtPage.Template()),
      txtPage("txtPage", pages),
      fpicPage("fpicPage", pages),
      ftxtPage("ftxtPage", pages),
      frmHoles("frmHoles", pages),
      shpHole("shpHole", frmHoles.Template()) {
  // The designed templates, all hidden.
  SlotButton& o = *optPage.Template();
  o.Style(1);  // graphical
  // Sizes are given in twips and divided by twips per pixel: 1620 x 1440 twips is 108 x 96 px at
  // 15 twips per pixel.
  o.Move(0, 0, 1620.0 / vb::TwipsPerPixelX, 1440.0 / vb::TwipsPerPixelY);

  vb::PictureBox& f = *frmPage.Template();
  f.BorderStyle(0);
  f.ScaleMode(vb::vbTwips);
  f.BackColor(0xC0C0C0);
  f.AutoRedraw(true);
  f.Enabled(false);
  // At 15 twips per pixel the frame template is 96 x 68 px.
  f.Move(0, 0, 1440.0 / vb::TwipsPerPixelX, 1020.0 / vb::TwipsPerPixelY);

  // The normal and the turned picture frames share one borderless, light-gray look.
  for (vb::Frame* fr : {frmPicPage.Template(), frmPicPageRot.Template()}) {
    fr->BorderStyle(0);
    fr->BackColor(0xE0E0E0);
  }
  picPage.Template()->Stretch(true);
  picPage.Template()->Enabled(false);
  shpPicPage.Template()->ShapeKind(vb::vbShapeRectangle);

  vb::PictureBox& r = *picPageRot.Template();
  r.BackColor(0xE0E0E0);
  r.ScaleMode(vb::vbPixels);
  r.AutoRedraw(true);
  // DrawRotatedPicture switches AutoSize off again before it sizes the turned box itself.
  r.AutoSize(true);
  r.BorderStyle(0);
  for (auto* a :
       {&linPicPageLeftBorder, &linPicPageTopBorder, &linPicPageRightBorder, &linPicPageBottomBorder})
    a->Template()->BorderWidth(2);

  frmTxtPage.Template()->BorderStyle(0);
  frmTxtPage.Template()->BackColor(vb::vbWhite);

  vb::PictureBox& t = *txtPage.Template();
  t.BackColor(vb::vbWindowBackground);
  t.BorderStyle(1);
  t.ScaleMode(vb::vbPixels);
  t.AutoRedraw(true);

  vb::Image& fp = *fpicPage.Template();
  fp.Stretch(true);
  fp.BorderStyle(1);
  fp.Enabled(false);

  vb::Label& fl = *ftxtPage.Template();
  fl.BackColor(vb::vbWindowBackground);
  fl.ForeColor(vb::vbBlack);
  fl.BorderStyle(1);
  fl.Alignment(vb::vbCenter);
  fl.WordWrap(true);
  fl.UseMnemonic(false);
  fl.Enabled(false);

  frmHoles.Template()->BorderStyle(0);
  frmHoles.Template()->BackColor(vb::vbWindowBackground);
  vb::Shape& h = *shpHole.Template();
  h.ShapeKind(vb::vbShapeOval);
  h.BorderWidth(2);
  h.BackStyle(1);
  h.Tag(QStringLiteral("0"));

  // Every template stays hidden, so only loaded elements (index 1 and up) ever show.
  for (vb::Control* c : std::initializer_list<vb::Control*>{&o,
                                                            &f,
                                                            frmPicPage.Template(),
                                                            picPage.Template(),
                                                            shpPicPage.Template(),
                                                            frmPicPageRot.Template(),
                                                            &r,
                                                            linPicPageLeftBorder.Template(),
                                                            linPicPageTopBorder.Template(),
                                                            linPicPageRightBorder.Template(),
                                                            linPicPageBottomBorder.Template(),
                                                            frmTxtPage.Template(),
                                                            linTxtPageLeftBorder.Template(),
                                                            linTxtPageTopBorder.Template(),
                                                            linTxtPageRightBorder.Template(),
                                                            linTxtPageBottomBorder.Template(),
                                                            &t,
                                                            &fp,
                                                            &fl,
                                                            frmHoles.Template(),
                                                            &h})
    c->Visible(false);
}

PageModel::~PageModel() = default;

// The order keeps each child before its container: holes before frmHoles, text boxes and their
// lines before frmTxtPage, pictures and shapes before frmPicPage, the turned picture and its lines
// before frmPicPageRot. frmPage goes last.
void PageModel::UnloadAll() {
  Empty(shpHole);
  Empty(frmHoles);
  Empty(optPage);
  Empty(txtPage);
  Empty(linTxtPageLeftBorder);
  Empty(linTxtPageTopBorder);
  Empty(linTxtPageRightBorder);
  Empty(linTxtPageBottomBorder);
  Empty(frmTxtPage);
  Empty(ftxtPage);
  Empty(picPage);
  Empty(shpPicPage);
  Empty(frmPicPage);
  Empty(picPageRot);
  Empty(linPicPageLeftBorder);
  Empty(linPicPageTopBorder);
  Empty(linPicPageRightBorder);
  Empty(linPicPageBottomBorder);
  Empty(frmPicPageRot);
  Empty(fpicPage);
  Empty(frmPage);
}

// The turned picture and its four border lines go before frmPicPageRot, which holds them.
void PageModel::UnloadTurnedView(int s) {
  UnloadIf(picPageRot, s);
  UnloadIf(linPicPageLeftBorder, s);
  UnloadIf(linPicPageTopBorder, s);
  UnloadIf(linPicPageRightBorder, s);
  UnloadIf(linPicPageBottomBorder, s);
  UnloadIf(frmPicPageRot, s);
}

// The turned view goes first, then the picture and shape, then their frame.
void PageModel::UnloadPictureSlot(int s) {
  UnloadTurnedView(s);
  UnloadIf(picPage, s);
  UnloadIf(shpPicPage, s);
  UnloadIf(frmPicPage, s);
}

// The text box and its four lines go before frmTxtPage.
void PageModel::UnloadTextSlot(int s) {
  UnloadIf(txtPage, s);
  UnloadIf(linTxtPageLeftBorder, s);
  UnloadIf(linTxtPageTopBorder, s);
  UnloadIf(linTxtPageRightBorder, s);
  UnloadIf(linTxtPageBottomBorder, s);
  UnloadIf(frmTxtPage, s);
}

void PageModel::UnloadPageElements(int page, int picSlots, int txtSlots) {
  // Page 3 with 10 picture slots unloads slots 30 down to 21. A slot count of 0 unloads nothing.
  for (int s = page * picSlots; s > (page - 1) * picSlots; --s) UnloadPictureSlot(s);
  for (int s = page * txtSlots; s > (page - 1) * txtSlots; --s) UnloadTextSlot(s);
}

namespace {

// A function-local static is created on first call, so its construction order does not depend on
// other files.
std::unique_ptr<PageModel>& Holder() {
  static std::unique_ptr<PageModel> model;
  return model;
}
// A QPointer turns null when the widget it watches is destroyed, so ModelExists() becomes false
// once the window's page area is gone.
QPointer<vb::ContainerWidget>& BoundTo() {
  static QPointer<vb::ContainerWidget> pages;
  return pages;
}

}  // namespace

PageModel& Model() {
  mainform::MainForm& w = mainform::Form();
  auto& m = Holder();
  // The model is rebuilt when there is none, when the window's picPages differs from the one it
  // was built in, or when the frmPage template is no longer loaded.
  if (!m || BoundTo() != w.picPages || !m->frmPage.IsLoaded(0)) {
    // Controls that died with an old window have been forgotten by their arrays.
    m.reset();
    // reset() runs first, so the old arrays are destroyed before the new ones are built.
    m = std::make_unique<PageModel>(w.picPages, w.picSlidePage);
    BoundTo() = w.picPages;
    // The slot tests of the application layer look into these arrays.
    RegisterSlotArray(SlotArray::FrmPag, &m->frmPage);
    RegisterSlotArray(SlotArray::FrmPic, &m->frmPicPage);
    RegisterSlotArray(SlotArray::PicRot, &m->picPageRot);
    RegisterSlotArray(SlotArray::FrmTxt, &m->frmTxtPage);
    RegisterSlotArray(SlotArray::Txt, &m->txtPage);
    // This runs after registration, so the up-call already sees the new arrays.
    CallUp(Up().PageModelMade);
  }
  return *m;
}

bool ModelExists() {
  return Holder() && BoundTo();
}

// After this call, the next Model() builds a fresh model.
void DestroyModel() {
  Holder().reset();
  BoundTo() = nullptr;
}

}  // namespace overview
