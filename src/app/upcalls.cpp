#include "app/upcalls.h"

namespace {

UpCalls Defaults() {
  UpCalls h;
  // Calls into areas without the procedure: nothing happens, nothing is held.
  h.TabStrip1_Click = [] {};
  h.picDynTag = [] { return QString(); };
  h.TP_Update = [](const QString&) {};
  h.ParkEditFrame = h.StartKeepRatio = h.StopKeepRatio = h.GetWidthHeight = [] {};
  h.NudgeEditFrame = [](int, int) {};
  h.CoordText = [](const QString&) { return QString(); };
  h.SetCoordText = [](const QString&, const QString&) {};
  h.SetHeldTextVisible = h.SetRatioRowVisible = [](bool) {};
  h.ShowCoordPanel = h.HideCoordPanel = h.picDyn_DblClick = [] {};
  h.picPageCopy = [](int, int, int, bool) {};
  h.ReadImageSize = [](const QString&) { return QSize(); };
  h.picPageRot_DblClick = h.frmPicPage_DblClick = h.txtPage_DblClick = h.frmTxtPage_DblClick = [](int) {};
  h.ShowBackground = h.ShowBorder = [](bool) {};
  h.ShowPages = h.ShowNew1 = h.ShowWizard = h.ShowSample = h.ShowOrderInternet = h.ShowOrderCD = [] {};
  h.Batch1 = h.Batch2 = [] {};
  auto& m = h.Menus;
  for (auto* c :
       {&m.mnuEdtFigure_Click, &m.mnuDelFigure_Click, &m.mnuDelPicturebox_Click, &m.mnuCopyPictureBox_Click,
        &m.mnuRotFig_Click, &m.mnuFig2Front_Click, &m.mnuFig2Back_Click, &m.mnuChangeBorder_Click,
        &m.mnuDelFixedFigure_Click, &m.mnuEditText_Click, &m.mnuDeleteText_Click, &m.mnuDeleteTextbox_Click,
        &m.mnuCopyTextBox_Click, &m.mnuRotTextBox1_Click, &m.mnuRotTextBox2_Click, &m.mnuImportText_Click,
        &m.mnuChangeColor_Click})
    *c = [] {};
  h.PickColor = [](int initialColor, QWidget*) { return initialColor; };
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
