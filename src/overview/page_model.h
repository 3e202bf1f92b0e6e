#pragma once
// The page model of the main window: one control array per element kind, element 0
// of each the hidden design-time template (the picture-box table PicFiles is the
// page plan's, album/page_plan.h).
// Page p has its slot optPage(p) and page frame frmPage(p) on the page sheet
// picSlidePage (pixels); every element of the page lies in frmPage(p) (twips) at the
// slot number its kind's block rule gives (see album/page_plan.h).
//
// The arrays belong to the main window: Model() makes them on first use inside the
// window's page area (picPages, picSlidePage) and makes them afresh when the window
// was replaced.

#include <QImage>
#include <QPointer>
#include <QString>

#include <vector>

#include "platform/forms/forms.h"

namespace overview {

// The page slot control (graphical option button).
using SlotButton = vb::OptionButton;

struct PageModel {
  PageModel(vb::ContainerWidget* picPages, vb::ContainerWidget* picSlidePage);
  ~PageModel();

  vb::ContainerWidget* picPages;
  vb::ContainerWidget* picSlidePage;

  vb::ControlArray<SlotButton> optPage;
  vb::ControlArray<vb::PictureBox> frmPage;
  vb::ControlArray<vb::Frame> frmPicPage;
  vb::ControlArray<vb::Image> picPage;
  vb::ControlArray<vb::Shape> shpPicPage;
  vb::ControlArray<vb::Frame> frmPicPageRot;
  vb::ControlArray<vb::PictureBox> picPageRot;
  vb::ControlArray<vb::Line> linPicPageLeftBorder, linPicPageTopBorder, linPicPageRightBorder,
      linPicPageBottomBorder;
  vb::ControlArray<vb::Frame> frmTxtPage;
  vb::ControlArray<vb::Line> linTxtPageLeftBorder, linTxtPageTopBorder, linTxtPageRightBorder,
      linTxtPageBottomBorder;
  vb::ControlArray<vb::PictureBox> txtPage;
  vb::ControlArray<vb::Image> fpicPage;
  vb::ControlArray<vb::Label> ftxtPage;
  vb::ControlArray<vb::Frame> frmHoles;
  vb::ControlArray<vb::Shape> shpHole;

  // Hidden work pictures of the backgrounds: the album-wide one at miniature size
  // and mirrored, and a page's own one likewise.
  QImage picThumbBG, picThumbBG_Flip, picThumbTmpBG, picThumbTmpBG_Flip;

  int PageCount() const { return optPage.Count() - 1; }

  // Where the slots were last placed on the slot sheet (PlaceSlots), and by which controls.
  struct PlacedSlots {
    std::vector<QPoint> slot, picture;
    std::vector<const void*> controls;
  } placed;

  // Unloads every element above the templates, highest index first, each element
  // before its container.
  void UnloadAll();
  // Unloads the element controls of one page (picture boxes, turned boxes, texts);
  // its fixed elements, holes, frame and slot stay.
  void UnloadPageElements(int page, int picSlots, int txtSlots);
  // Unloads the controls of one picture slot / one text slot that exist.
  void UnloadPictureSlot(int slot);
  // Unloads the turned view of a picture slot (its picture, four lines and frame).
  void UnloadTurnedView(int slot);
  void UnloadTextSlot(int slot);
};

// The main window's page model.
PageModel& Model();
// True once the model exists for the current main window.
bool ModelExists();
// Drops the model (the main window is going away).
void DestroyModel();

}  // namespace overview
