#include "album/upcalls.h"

#include "album/album_state.h"
#include "album/product_table.h"

namespace album {

namespace {

int PageElements() {
  const vb::XmlNode root = Album().oDOM.root();
  return root ? int(root.children(QStringLiteral("PAGE")).size()) : 0;
}

UpCalls Defaults() {
  UpCalls h;
  // Without the overview the page slots are the document's pages.
  h.PageSlotCount = [] { return PageElements(); };
  h.CreatePageThumbs = [] {
    Product().PageCount = PageElements();
    return true;
  };
  // No style library: no styles, new pages stay without boxes.
  h.StyleCount = [] { return 0; };
  // Calls into areas without the procedure: nothing happens, nothing is held.
  h.TabStrip1_Click = h.ResizePage = h.ClearGrid = [] {};
  h.DrawGrid = [](int) {};
  h.picDynTag = [] { return QString(); };
  h.TP_Update = [](const QString&) {};
  h.ParkEditFrame = h.StartKeepRatio = h.StopKeepRatio = h.GetWidthHeight = [] {};
  h.NudgeEditFrame = [](int, int) {};
  h.CoordText = [](const QString&) { return QString(); };
  h.SetCoordText = [](const QString&, const QString&) {};
  h.SetHeldTextVisible = h.SetRatioRowVisible = [](bool) {};
  h.ShowCoordPanel = h.HideCoordPanel = h.picDyn_DblClick = [] {};
  h.picPageRot_DblClick = h.frmPicPage_DblClick = h.txtPage_DblClick = h.frmTxtPage_DblClick = [](int) {};
  h.ShowBackground = h.ShowBorder = [](bool) {};
  h.ShowPages = h.ShowNew1 = h.ShowWizard = h.ShowSample = h.ShowOrderInternet = h.ShowOrderCD = [] {};
  h.Batch1 = h.Batch2 = [] {};
  // Everything else is window work with no document side: left empty.
  return h;
}

}  // namespace

UpCalls& Up() {
  static UpCalls calls = Defaults();
  return calls;
}

void ResetUpCalls() {
  Up() = Defaults();
}

bool BuildPageThumbs() {
  return !Up().CreatePageThumbs || Up().CreatePageThumbs();
}

}  // namespace album
