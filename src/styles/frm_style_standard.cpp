/*
 * Builds the standard-style dialog with positions in twips, fills it on load with the text table's
 * captions and a StyleStrip of style thumbnails beside a right-aligned scroll bar, and applies the
 * chosen style through SetStandardStyle before unloading. OK takes the first selected option,
 * while a double-click applies that option's style at once. A single FormRef holds the instance,
 * and ShowStyleStandard unloads any earlier one so each showing builds a new form.
 */
#include "styles/frm_style_standard.h"

#include "app/text_table.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "styles/standard_styles.h"
#include "styles/style_library.h"

namespace styles {

frmStyleStandard::frmStyleStandard() : Form("frmStyleStandard") {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 3750, 5415);
  vb::ContainerWidget* c = Client();

  lblStyle = new vb::Label("lblStyle", c);
  lblStyle->Move(120, 120, 3495, 405);
  lblStyle->WordWrap(true);

  picStyles = new vb::PictureBox("picStyles", c);
  picStyles->Move(120, 600, 3510, 4050);
  picStyles->ScaleMode(vb::vbPixels);
  picSlideStyle = new vb::ContainerWidget(picStyles);
  picSlideStyle->setObjectName("picSlideStyle");
  picSlideStyle->ScaleMode(vb::vbPixels);
  vsbStyle = new QScrollBar(Qt::Vertical, picStyles);
  vsbStyle->setObjectName("vsbStyle");
  // The bar's size is given in twips turned into pixels; Form_Load later moves it to the right
  // edge of the picture box.
  vsbStyle->setGeometry(0, 0, 210 / vb::TwipsPerPixelX, 4050 / vb::TwipsPerPixelY);

  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(480, 4920, 1215, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Move(2040, 4920, 1215, 375);
  cmdCancel->Cancel(true);
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };

  // The strip works on the picture box, its sliding container and the scroll bar created above, so
  // it must be made after them.
  strip = std::make_unique<StyleStrip>(picStyles, picSlideStyle, vsbStyle);
  strip->optStyle.Events().DblClick = [this](int Index) { optStyle_DblClick(Index); };
}

frmStyleStandard::~frmStyleStandard() = default;

void frmStyleStandard::Form_Load() {
  vb::Trap t("frmStyleStandard:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] { Icon("icon32.ico"); });
  t(2, [&] {
    Caption(tt.frmStyleStandard_Me_Caption);
    lblStyle->Caption(tt.frmStyleStandard_lblStyle_Caption);
    cmdOK->Caption(tt.frmStyleStandard_cmdOK_Caption);
    cmdCancel->Caption(tt.frmStyleStandard_cmdCancel_Caption);
  });
  // The thumbnails must exist before ArrangeStyles lays them out and before their tooltips are set
  // in the steps after.
  t(3, [&] { CreateStyleThumbs(*strip); });
  t(4, [&] {
    // free is the scale width left of the bar; the bar is moved only when the picture box is wider
    // than the bar itself.
    const double free = picStyles->ScaleWidth() - vsbStyle->width();
    if (free > 0)
      vsbStyle->setGeometry(picStyles->ClientOffset().x() + vb::CLng(free), picStyles->ClientOffset().y(),
                            vsbStyle->width(), vb::CLng(picStyles->ScaleHeight()));
  });
  t(5, [&] { ArrangeStyles(*strip); });
  t(6, [&] {
    // Option indices run from 1 to StyleCount, and indices that were never loaded are skipped.
    for (int i = 1; i <= Styles().StyleCount; ++i)
      if (strip->optStyle.IsLoaded(i))
        strip->optStyle[i].ToolTipText(tt.frmStyleStandard_optStyle_ToolTipText);
  });
}

void frmStyleStandard::Form_Unload(int& Cancel) {
  (void)Cancel;
  vb::Trap t("frmStyleStandard:Form_Unload");
  t(1, [&] { UnloadStyles(*strip); });
}

void frmStyleStandard::cmdOK_Click() {
  vb::Trap t("frmStyleStandard:cmdOK_Click");
  // chosen stays -1 when no option is selected, so OK then only closes the dialog.
  int chosen = -1;
  t(1, [&] {
    for (const vb::OptionButton& o : strip->optStyle)
      if (o.Value()) {
        chosen = o.Index();
        break;
      }
  });
  if (chosen >= 0) t(2, [&] { SetStandardStyle(chosen); });
  t(3, [&] { Unload(); });
}

void frmStyleStandard::cmdCancel_Click() {
  vb::Trap t("frmStyleStandard:cmdCancel_Click");
  t(1, [&] { Unload(); });
}

void frmStyleStandard::optStyle_DblClick(int Index) {
  vb::Trap t("frmStyleStandard:optStyle_DblClick");
  t(1, [&] { SetStandardStyle(Index); });
  t(2, [&] { Unload(); });
}

namespace {
vb::FormRef<frmStyleStandard>& Ref() {
  static vb::FormRef<frmStyleStandard> ref;
  return ref;
}
}  // namespace

void ShowStyleStandard() {
  // Unloading first discards any previous instance, so the modal showing always starts from a
  // newly built form.
  Ref().Unload();
  Ref()->Show(vb::vbModal);
}

bool StyleStandardLoaded() {
  return Ref().IsLoaded();
}
void UnloadStyleStandard() {
  Ref().Unload();
}

}  // namespace styles
