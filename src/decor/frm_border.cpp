/*
 * Builds and runs the border dialog for one picture box, the boxes of the current page or every
 * box of the album. The constructor lays out the controls with the two scope check boxes hidden
 * and wires the clicks. Form_Load sets the texts, fills the width list and reads the album root's
 * BORDERWIDTH and BORDERCOLOR. cmdOK_Click sends the chosen colour and width to SetAllBorders or
 * SetBorder and unloads. ShowBorder runs the dialog modally, and ConnectElementMenus joins the
 * element menu commands to ShowBorder and ShowColor for the current picture box or fixed text.
 */
#include "decor/frm_border.h"

#include <QPointer>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "decor/borders.h"
#include "decor/decor_rules.h"
#include "decor/frm_color.h"
#include "mainform/main_form.h"
#include "placement/current_element.h"
#include "platform/vb_error.h"

namespace decor {

frmBorder::frmBorder(bool forAll, int slot)
    : Form(QStringLiteral("frmBorder")), forAll_(forAll), slot_(slot) {
  FixedDialog();
  CenterOnShow(true);
  // Wide enough for the check boxes' longest texts (French) in the desktop font.
  Move(0, 0, 4935, 1815);
  vb::ContainerWidget* c = Client();
  frmBrdr = new vb::Frame("frmBrdr", c);
  frmBrdr->Move(120, 120, 4695, 975);
  cmbWidth = new vb::ComboBox("cmbWidth", frmBrdr);
  // The closed list shows its longest entry ("2.0 mm (épaisseur du cadre)") whole.
  cmbWidth->Move(120, 360, 3615, 315);
  cmdColor = new ColorButton("cmdColor", frmBrdr, 0xFFFFFF);
  cmdColor->Move(3840, 360, 375, 315);
  // The scope boxes start hidden and are shown, with the form enlarged, only by Form_Load in
  // single-box mode. chkAllPage shares cmdOK's top and sits above it only after that enlargement.
  chkAll = new vb::CheckBox("chkAll", frmBrdr);
  chkAll->Move(120, 840, 4455, 375);
  chkAll->Visible(false);
  chkAllPage = new vb::CheckBox("chkAllPage", frmBrdr);
  chkAllPage->Move(120, 1320, 4455, 375);
  chkAllPage->Visible(false);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(120, 1320, 1455, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(3360, 1320, 1455, 375);
  cmdColor->Events().Click = [this](int) { cmdColor_Click(); };
  chkAll->Events().Click = [this](int) { chkAll_Click(); };
  chkAllPage->Events().Click = [this](int) { chkAllPage_Click(); };
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmBorder::Form_Load() {
  vb::Trap t("frmBorder:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    // In album-wide mode the check boxes stay hidden and the form keeps its constructor size.
    if (forAll_) {
      Caption(tt.frmBorder_Me_Caption2);
      return;
    }
    Caption(tt.frmBorder_Me_Caption1);
    // The frame, buttons and form all grow by the height of both check boxes plus a gap: 375 + 375
    // + 120 = 870, so the frame goes from 975 to 1845, OK from 1320 to 2190 and the form from 1815
    // to 2685.
    const double grow = chkAll->Height() + chkAllPage->Height() + 120;
    frmBrdr->Height(frmBrdr->Height() + grow);
    cmdOK->Top(cmdOK->Top() + grow);
    cmdCancel->Top(cmdCancel->Top() + grow);
    Height(Height() + grow);
    chkAll->Visible(true);
    chkAllPage->Visible(true);
  });
  t(3, [&] {
    frmBrdr->Caption(tt.frmBorder_frmBrdr_Caption);
    chkAll->Caption(tt.frmBorder_chkAll_Caption);
    chkAllPage->Caption(tt.frmBorder_chkAllPage_Caption);
    cmdOK->Caption(tt.frmBorder_cmdOK_Caption);
    cmdCancel->Caption(tt.frmBorder_cmdCancel_Caption);
    cmbWidth->ToolTipText(tt.frmBorder_cmbWidth_ToolTipText);
    cmdColor->ToolTipText(tt.frmBorder_cmdColor_ToolTipText);
  });
  t(4, [&] {
    cmbWidth->Clear();
    // Entry 0 is the "none" text, so the widths 0.5, 1.0 and 2.0 mm are entries 1 to 3.
    cmbWidth->AddItem(tt.modGlobal_sNone);
    for (const char* w : {"0.5", "1.0", "2.0"})
      cmbWidth->AddItem(BorderWidthText(QString::fromLatin1(w), tt.modGlobal_sThickness));
  });
  const vb::XmlNode root = album::Album().oDOM.root();
  // A stored width the list does not hold (a file edited by hand) shows no entry; OK then
  // hands over an empty width text.
  t(5, [&] { cmbWidth->ListIndex(BorderWidthEntry(root.attr(QStringLiteral("BORDERWIDTH")))); });
  t(6, [&] {
    const QString c = root.attr(QStringLiteral("BORDERCOLOR"));
    // An empty BORDERCOLOR keeps the button's white from the constructor.
    if (!c.isEmpty()) cmdColor->BackColor(RGB2VB(c));
  });
}

void frmBorder::cmdColor_Click() {
  vb::Trap t("frmBorder:cmdColor_Click");
  t(1, [&] { PickInto(*cmdColor); });
}

void frmBorder::chkAll_Click() {
  // Each scope box unchecks the other when both would be checked, so OK sees at most one scope.
  if (chkAll->Value() == vb::vbChecked && chkAllPage->Value() == vb::vbChecked)
    chkAllPage->Value(vb::vbUnchecked);
}

void frmBorder::chkAllPage_Click() {
  if (chkAllPage->Value() == vb::vbChecked && chkAll->Value() == vb::vbChecked)
    chkAll->Value(vb::vbUnchecked);
}

void frmBorder::cmdOK_Click() {
  vb::Trap t("frmBorder:cmdOK_Click");
  // Both values are read once, so every SetBorder or SetAllBorders call below gets the same colour
  // and width.
  const int32_t colour = cmdColor->BackColor();
  const QString width = cmbWidth->Text();
  t(1, [&] {
    if (forAll_) {
      SetAllBorders(colour, width);
    } else if (chkAll->Value() == vb::vbChecked) {
      // With chkAll checked, every box of the album is set and then the dialog's own slot is set
      // once more.
      SetAllBorders(colour, width);
      SetBorder(colour, width, slot_);
    } else if (chkAllPage->Value() == vb::vbChecked) {
      const int perPage = album::PicSlots(), page = album::Album().CurPage;
      for (int k = 1; k <= perPage; ++k) {
        // Page p with perPage boxes owns slots (p-1)*perPage+1 to p*perPage; with 4 boxes, page 3
        // covers slots 9 to 12.
        const int slot = (page - 1) * perPage + k;
        // Only slots that IndexInArrayFrmPic accepts get a border; the others on the page are
        // skipped.
        if (IndexInArrayFrmPic(int16_t(slot))) SetBorder(colour, width, slot);
      }
    } else {
      SetBorder(colour, width, slot_);
    }
  });
  t(5, [&] { Unload(); });
}

void frmBorder::cmdCancel_Click() {
  vb::Trap t("frmBorder:cmdCancel_Click");
  t(1, [&] { Unload(); });
}

void ShowBorder(bool forAll, int curPicIndex) {
  QPointer<frmBorder> f = new frmBorder(forAll, curPicIndex);
  f->Load();
  f->Show(vb::vbModal);
  // The QPointer turns null if the form is destroyed during the modal show, so Unload is called
  // only on a form that still exists and is not yet unloaded.
  if (f && !f->Unloaded()) f->Unload();
}

void ConnectElementMenus() {
  mainform::ConnectElementCommand("mnuChangeBorder", [] { ShowBorder(false, placement::Cur().CurPicIndex); });
  mainform::ConnectElementCommand("mnuChangeColor", [] { ShowColor(placement::Cur().CurFixTxtIndex); });
}

}  // namespace decor
